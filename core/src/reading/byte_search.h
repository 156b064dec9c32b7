#pragma once
// Finding one byte in the bytes of the log: the line feeds, carriage returns and end-of-file mark that
// cut it into lines, looked for at every line. Where the C runtime is glibc, its memchr, which picks
// the widest vector steps the processor has. Elsewhere the core's own search, sixteen bytes a step with
// SSE2: on Windows memchr is msvcrt's, a loop over single bytes behind a call into a DLL, and a run of
// the Windows build took about a third more processor time with it (a generated log of 300 MB, one
// thread). On Linux the own search took 1.9 million instructions more than glibc's AVX2 memchr
// (callgrind, an analysis of a generated log of 2 MiB).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "phrases/sse2.h"

namespace tally {

// The first byte equal to a or to b in [from, end), or nullptr: sixty-four and then sixteen bytes a step
// with SSE2.
inline const char* FindEitherByte(const char* from, const char* end, char a, char b) {
#if defined(TALLYSCOPE_SSE2)
    if (end - from >= 16) {
        const __m128i repeatedA = _mm_set1_epi8(a);
        const __m128i repeatedB = _mm_set1_epi8(b);
        const auto bytesAt = [](const char* at) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        };
        const auto hitsIn = [&](__m128i bytes) {
            return _mm_or_si128(_mm_cmpeq_epi8(bytes, repeatedA), _mm_cmpeq_epi8(bytes, repeatedB));
        };
        const auto hitsAt = [&](const char* at) {
            return static_cast<unsigned>(_mm_movemask_epi8(hitsIn(bytesAt(at))));
        };
        // Sixty-four bytes a step while the range lasts: a search through a whole block of the log (for
        // the end-of-file mark) then takes one test and one branch for four of the sixteen-byte steps.
        for (; end - from >= 64; from += 64) {
            const __m128i hits0 = hitsIn(bytesAt(from));
            const __m128i hits1 = hitsIn(bytesAt(from + 16));
            const __m128i hits2 = hitsIn(bytesAt(from + 32));
            const __m128i hits3 = hitsIn(bytesAt(from + 48));
            if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(hits0, hits1), _mm_or_si128(hits2, hits3))) == 0)
                continue;
            const auto low = static_cast<std::uint64_t>(_mm_movemask_epi8(hits0)) |
                             static_cast<std::uint64_t>(_mm_movemask_epi8(hits1)) << 16;
            const auto high = static_cast<std::uint64_t>(_mm_movemask_epi8(hits2)) |
                              static_cast<std::uint64_t>(_mm_movemask_epi8(hits3)) << 16;
            return from + std::countr_zero(low | high << 32);
        }
        for (; end - from >= 16; from += 16)
            if (const unsigned hits = hitsAt(from); hits != 0)
                return from + std::countr_zero(hits);
        if (from == end)
            return nullptr;
        // The bytes left, fewer than sixteen: the last sixteen of the range, without those tested.
        const char* const last = end - 16;
        const unsigned hits = hitsAt(last) >> (from - last);
        return hits != 0 ? from + std::countr_zero(hits) : nullptr;
    }
#endif
    for (; from < end; ++from)
        if (*from == a || *from == b)
            return from;
    return nullptr;
}

// The first byte equal to wanted in [from, end), or nullptr.
inline const char* FindByte(const char* from, const char* end, char wanted) {
#if defined(__GLIBC__)
    return static_cast<const char*>(std::memchr(from, wanted, static_cast<std::size_t>(end - from)));
#else
    return FindEitherByte(from, end, wanted, wanted);
#endif
}

// The first line feed or carriage return in [from, end), or nullptr: the end of a line and any carriage
// return before it, in one pass over its bytes.
inline const char* FindLineFeedOrReturn(const char* from, const char* end) {
    return FindEitherByte(from, end, '\n', '\r');
}

}  // namespace tally

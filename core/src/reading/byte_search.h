#pragma once
// Finding one byte in the bytes of the log: the line feeds, carriage returns and end-of-file mark that
// cut it into lines, looked for at every line. The core's own search, sixteen bytes a step with SSE2,
// rather than the C runtime's memchr: on Windows that one is msvcrt's, a loop over single bytes behind a
// call into a DLL, and a run of the Windows build took about a third more processor time with it (a
// generated log of 300 MB, one thread). On Linux it is as fast as glibc's for lines of chat-log length.

#include <bit>
#include <cstddef>

#include "phrases/sse2.h"

namespace tally {

// The first byte equal to wanted in [from, end), or nullptr.
inline const char* FindByte(const char* from, const char* end, char wanted) {
#ifdef TALLYSCOPE_SSE2
    if (end - from >= 16) {
        const __m128i repeated = _mm_set1_epi8(wanted);
        const auto hitsAt = [&](const char* at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, repeated)));
        };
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
        if (*from == wanted)
            return from;
    return nullptr;
}

}  // namespace tally

#pragma once
// Bytes read as machine words, for the short texts the core compares and hashes at every line (phrases,
// names, skill keys): a call to memcmp or a byte loop costs more than a few word loads there.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tally::bytes {

// sizeof(Word) bytes from memory, in the machine's order.
template <class Word>
inline Word Load(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Eight bytes from memory as a word whose lowest byte is the first, as on a little-endian machine.
inline std::uint64_t LoadLittleEndian(const char* at) {
    const auto word = Load<std::uint64_t>(at);
    if constexpr (std::endian::native == std::endian::big)
        return __builtin_bswap64(word);
    return word;
}

// Whether the n bytes at a and b are equal: a word at a time, then byte by byte. Kept this small on
// purpose for the phrase search: with SameWords in its place it grew too large to be inlined where a
// line is cut into fields, about 7 % more instructions for a whole run (callgrind, an analysis of a
// generated log of 2 MiB).
inline bool Same(const char* a, const char* b, std::size_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8)
        if (Load<std::uint64_t>(a) != Load<std::uint64_t>(b))
            return false;
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b)
            return false;
    return true;
}

// The same answer as Same, for the names and keys the reference and result tables look up at every
// line: the last word is compared overlapping the one before it, and four bytes at once below eight, so
// that a key of any length takes a few loads and no byte loop. Against Same, 2.2 million instructions
// fewer in those lookups (callgrind, the same analysis).
inline bool SameWords(const char* a, const char* b, std::size_t n) {
    if (n >= 8) {
        for (; n > 8; a += 8, b += 8, n -= 8)
            if (Load<std::uint64_t>(a) != Load<std::uint64_t>(b))
                return false;
        return Load<std::uint64_t>(a + n - 8) == Load<std::uint64_t>(b + n - 8);
    }
    if (n >= 4)
        return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
               Load<std::uint32_t>(a + n - 4) == Load<std::uint32_t>(b + n - 4);
    for (; n > 0; ++a, ++b, --n)
        if (*a != *b)
            return false;
    return true;
}

}  // namespace tally::bytes

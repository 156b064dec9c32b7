#pragma once
// Where the phrase of every base mark stands in a line of up to kMaxLength bytes, found in one pass.
// Each phrase has a trigger: a byte of it that is rare in chat logs, or two neighbouring bytes of it that
// rarely stand together. The pass marks every position of the line where any trigger stands, sixteen
// positions at a time, and compares a phrase only where its trigger stands. A phrase the line
// lacks then costs next to nothing, where a search of its own would read the whole line; most phrases asked
// of a line are ones it lacks.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "phrases/line_marks.h"

namespace tally {

class PhraseIndex {
  public:
    static constexpr std::size_t kMaxLength = 256;

    // How the triggers are looked for: the widest way the processor has (thirty-two positions a step
    // with AVX2, sixteen with SSE2), or one of the narrower ways, which a test compares with it.
    enum class Scan { Widest, Sse2, ByteByByte };

    // An index of no line: it finds nothing. Only the set of marks present is cleared: the bit sets of
    // absent marks are never read.
    PhraseIndex() {}

    // Indexes line, of at most kMaxLength bytes.
    explicit PhraseIndex(std::string_view line, Scan scan = Scan::Widest);

    // The first occurrence of a base mark's phrase, or npos.
    std::size_t First(Mark mark) const {
        const std::size_t m = IndexOf(mark);
        return (present_ >> m) & 1u ? first_[m] : std::string_view::npos;
    }
    // The first occurrence of a base mark's phrase at or after from, or npos.
    std::size_t Next(Mark mark, std::size_t from) const {
        const std::size_t m = IndexOf(mark);
        if (!((present_ >> m) & 1u))
            return std::string_view::npos;
        if (from <= first_[m])
            return first_[m];
        if (from >= kMaxLength)
            return std::string_view::npos;
        std::size_t word = from / 64;
        std::uint64_t bits = starts_[m][word] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++word == kWords)
                return std::string_view::npos;
            bits = starts_[m][word];
        }
        return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }

  private:
    static constexpr std::size_t kWords = kMaxLength / 64;
    void Add(std::size_t mark, std::size_t start);

    // Bit m: the phrase of mark m occurs; only then are its first_ and starts_ set.
    std::uint32_t present_ = 0;
    std::array<std::uint8_t, kBaseMarkCount> first_;
    // Bit i of the bit set of mark m: the phrase of mark m starts at position i.
    std::array<std::array<std::uint64_t, kWords>, kBaseMarkCount> starts_;
};

}  // namespace tally

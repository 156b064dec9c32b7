#pragma once
// Which of the line-shape phrases a line contains, and where. The accounting rules and the line fields
// ask the same dozen "does the line contain ...?" questions several times per line. A line of ordinary
// length is indexed once for all of them (PhraseIndex); in a longer one each phrase is looked for when
// first asked. Either way the first occurrence of each is kept for the line.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "phrases/line_marks.h"
#include "phrases/phrase_index.h"
#include "phrases/phrase_search.h"

namespace tally {

class LineScan {
  public:
    // How the phrases are found: all at once for the many questions of the accounting, or one by one as
    // they are asked, for the few questions of the fight splitter.
    enum class Lookup { Indexed, OnDemand };

    explicit LineScan(std::string_view line, Lookup lookup = Lookup::Indexed)
        : line_(line),
          indexed_(lookup == Lookup::Indexed && line.size() <= PhraseIndex::kMaxLength),
          index_(indexed_ ? PhraseIndex(line) : PhraseIndex()) {
        first_.fill(kNotLookedFor);
    }

    std::string_view Line() const { return line_; }
    bool Has(Mark mark) const { return First(mark) != std::string_view::npos; }
    // The position of the first occurrence, or npos.
    std::size_t First(Mark mark) const {
        if (indexed_ && IsBase(mark))
            return index_.First(mark);
        // A longer phrase is missing where the phrase it begins with is, as it mostly is.
        if (indexed_ && index_.First(InnerOf(mark)) == std::string_view::npos)
            return std::string_view::npos;
        // Asked many times a line: the kept answer is given without a call.
        const std::size_t first = first_[IndexOf(mark)];
        return first != kNotLookedFor ? first : LookFor(mark);
    }
    // The position of the first occurrence at or after from, or npos.
    std::size_t Next(Mark mark, std::size_t from) const {
        if (indexed_ && IsBase(mark))
            return index_.Next(mark, from);
        const std::size_t first = First(mark);
        return from <= first ? first : Search(mark, from);
    }
    __attribute__((always_inline)) std::size_t Next(const MarkedPhrase& phrase, std::size_t from) const {
        // An occurrence of the whole at s is one of the mark's phrase at s plus the text before it.
        const std::size_t before = phrase.before.size();
        const std::size_t markSize = PhraseOf(phrase.mark).size();
        for (std::size_t at = Next(phrase.mark, from + before); at != std::string_view::npos;
             at = Next(phrase.mark, at + 1)) {
            if (SameBytesAt(at - before, phrase.before) && SameBytesAt(at + markSize, phrase.after))
                return at - before;
        }
        return std::string_view::npos;
    }

    // The text between an occurrence of start and the end phrase that follows it; with several such
    // segments the last one; empty when a start has no end after it. The same as ExtractBetween over
    // the line, with the occurrences of marks taken from the scan.
    // Start is a Mark or a MarkedPhrase, end any of those or a Phrase. Written here, so that the fixed
    // phrases of each call are known where it is compiled.
    template <class Start, class End>
    __attribute__((always_inline)) std::string_view Between(const Start& start, const End& end) const {
        std::size_t at = Find(start, 0);
        if (at == std::string_view::npos)
            return {};
        for (;;) {
            const std::size_t from = at + SizeOf(start);
            const std::size_t endAt = Find(end, from);
            if (endAt == std::string_view::npos)
                return {};
            at = Find(start, endAt + SizeOf(end));
            if (at == std::string_view::npos)
                return line_.substr(from, endAt - from);
        }
    }

  private:
    static constexpr std::size_t kNotLookedFor = static_cast<std::size_t>(-2);
    static constexpr bool IsBase(Mark mark) { return IndexOf(mark) < kBaseMarkCount; }
    // Whether the line holds text at position at. The texts beside a mark's phrase are a byte or two:
    // compared in place, not through a call.
    bool SameBytesAt(std::size_t at, std::string_view text) const {
        return text.size() <= line_.size() - at && bytes::Same(line_.data() + at, text.data(), text.size());
    }
    std::size_t Search(Mark mark, std::size_t from) const;
    std::size_t SearchLonger(Mark mark, std::size_t from) const;
    std::size_t LookFor(Mark mark) const;
    std::size_t Find(Mark mark, std::size_t from) const { return Next(mark, from); }
    std::size_t Find(const MarkedPhrase& phrase, std::size_t from) const { return Next(phrase, from); }
    std::size_t Find(const Phrase& phrase, std::size_t from) const {
        return detail::FindPhrase(line_, phrase, from);
    }
    static std::size_t SizeOf(Mark mark) { return PhraseOf(mark).size(); }
    static std::size_t SizeOf(const MarkedPhrase& phrase) { return phrase.size(); }
    static std::size_t SizeOf(const Phrase& phrase) { return phrase.size(); }

    std::string_view line_;
    bool indexed_;
    PhraseIndex index_;
    // For the marks the index does not answer.
    mutable std::array<std::size_t, kMarkCount> first_;
};

}  // namespace tally

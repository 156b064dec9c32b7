#include "phrases/line_scan.h"

#include "phrases/phrase_search.h"

namespace tally {

std::size_t LineScan::Search(Mark mark, std::size_t from) const {
    if (IsBase(mark))
        return indexed_ ? index_.Next(mark, from) : detail::FindPhrase(line_, PhraseOf(mark), from);
    return SearchLonger(mark, from);
}

// Kept out of Search, which the questions of every line go through: this one asks for more registers.
__attribute__((noinline)) std::size_t LineScan::SearchLonger(Mark mark, std::size_t from) const {
    // A phrase that begins with another mark's phrase can only stand where that one does: it is looked
    // for from there, and not at all when the shorter one is missing.
    const Mark inner = InnerOf(mark);
    const std::size_t innerSize = PhraseOf(inner).size();
    const std::string_view rest = PhraseOf(mark).text.substr(innerSize);
    if (!indexed_) {
        const std::size_t innerFirst = First(inner);
        if (innerFirst == std::string_view::npos)
            return innerFirst;
        return detail::FindPhrase(line_, PhraseOf(mark), from > innerFirst ? from : innerFirst);
    }
    for (std::size_t at = Next(inner, from); at != std::string_view::npos; at = Next(inner, at + 1))
        if (SameBytesAt(at + innerSize, rest))
            return at;
    return std::string_view::npos;
}

std::size_t LineScan::LookFor(Mark mark) const {
    return first_[IndexOf(mark)] = Search(mark, 0);
}

}  // namespace tally

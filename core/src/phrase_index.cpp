#include "phrase_index.h"

#include <cstring>
#include <utility>

#include "phrase_search.h"

namespace tally {
namespace {

// Where in its mark's phrase a trigger's first byte stands; the second byte follows it.
struct Trigger {
    Mark mark;
    std::size_t offset;
};

// Pairs of bytes that stand together in their phrase and seldom elsewhere in a chat log. Single rare
// bytes would not do: every line has colons in its time, and "у", "д" and "с" in many words besides the
// phrases'. Phrases may share a pair.
constexpr std::array<Trigger, kBaseMarkCount> kTriggers = {{
    {Mark::Units, 1},           // "ед. ": "д."
    {Mark::OfDamage, 0},        // "урона": "ур"
    {Mark::Uses, 6},            // "использует": "зу"
    {Mark::Hits, 4},            // "наносит": "си"
    {Mark::Receives, 4},        // "получает": "ча"
    {Mark::ShowsUp, 3},         // "появляется": "вл"
    {Mark::OfCharacter, 7},     // "персонажа": "жа"
    {Mark::Reflects, 4},        // "отражает атаку": "жа"
    {Mark::MagicDamage, 0},     // "Магический урон": "Ма"
    {Mark::OwnerHit, 0},        // "Вы нанесли": "Вы"
    {Mark::Decomposition, 14},  // "Команда: Разложение": "же"
    {Mark::Critical, 15},       // "Критический удар!": "р!"
    {Mark::Elemental, 0},       // "Элементаль": "Эл"
    {Mark::Holy, 0},            // "Святая": "Св"
    {Mark::Separator, 0},       // " : ": " :"
}};

struct BytePair {
    char first;
    char second;
};

constexpr BytePair PairOf(const Trigger& trigger) {
    const std::string_view text = PhraseOf(trigger.mark).text;
    return {text[trigger.offset], text[trigger.offset + 1]};
}

constexpr bool TriggersAreInMarkOrder() {
    for (std::size_t m = 0; m < kTriggers.size(); ++m)
        if (IndexOf(kTriggers[m].mark) != m || kTriggers[m].offset + 1 >= PhraseOf(kTriggers[m].mark).size())
            return false;
    return true;
}
static_assert(TriggersAreInMarkOrder());
static_assert(kBaseMarkCount <= 16, "the marks a byte may begin the trigger of are a 16-bit set");

// For each byte, the set of marks whose trigger begins with it.
constexpr std::array<std::uint16_t, 256> MakeMarksOfFirstByte() {
    std::array<std::uint16_t, 256> marks{};
    for (std::size_t m = 0; m < kTriggers.size(); ++m)
        marks[static_cast<unsigned char>(PairOf(kTriggers[m]).first)] |= static_cast<std::uint16_t>(1u << m);
    return marks;
}
constexpr std::array<std::uint16_t, 256> kMarksOfFirstByte = MakeMarksOfFirstByte();

// Where each mark's phrase is, for the comparison at a trigger.
struct Candidate {
    const char* text;
    std::uint8_t size;
    std::uint8_t offset;
};
constexpr std::array<Candidate, kBaseMarkCount> MakeCandidates() {
    std::array<Candidate, kBaseMarkCount> candidates{};
    for (std::size_t m = 0; m < kTriggers.size(); ++m) {
        const std::string_view text = PhraseOf(kTriggers[m].mark).text;
        candidates[m] = {text.data(), static_cast<std::uint8_t>(text.size()),
                         static_cast<std::uint8_t>(kTriggers[m].offset)};
    }
    return candidates;
}
constexpr std::array<Candidate, kBaseMarkCount> kCandidates = MakeCandidates();

// The distinct pairs, each tested once.
constexpr std::size_t CountDistinctPairs() {
    std::size_t count = 0;
    for (std::size_t m = 0; m < kTriggers.size(); ++m) {
        bool seen = false;
        for (std::size_t k = 0; k < m; ++k)
            seen = seen || (PairOf(kTriggers[k]).first == PairOf(kTriggers[m]).first &&
                            PairOf(kTriggers[k]).second == PairOf(kTriggers[m]).second);
        count += seen ? 0 : 1;
    }
    return count;
}
constexpr std::array<BytePair, CountDistinctPairs()> MakeDistinctPairs() {
    std::array<BytePair, CountDistinctPairs()> pairs{};
    std::size_t count = 0;
    for (const Trigger& trigger : kTriggers) {
        bool seen = false;
        for (std::size_t k = 0; k < count; ++k)
            seen = seen ||
                   (pairs[k].first == PairOf(trigger).first && pairs[k].second == PairOf(trigger).second);
        if (!seen)
            pairs[count++] = PairOf(trigger);
    }
    return pairs;
}
constexpr std::array<BytePair, CountDistinctPairs()> kPairs = MakeDistinctPairs();

constexpr bool NoPairHasAZeroByte() {
    for (const BytePair& pair : kPairs)
        if (pair.first == 0 || pair.second == 0)
            return false;
    return true;
}
// Zero bytes pad a short line, so that no trigger may be found in the padding.
static_assert(NoPairHasAZeroByte());

#ifdef TALLYSCOPE_PHRASE_SEARCH_SSE2
// Bit i: a trigger stands at position i of the sixteen at, whose seventeen bytes are all read. The tests
// are spelled out, one per pair.
template <std::size_t... I>
inline __attribute__((always_inline)) unsigned TriggersAt(const char* at, std::index_sequence<I...>) {
    const __m128i firsts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i seconds = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, _mm_and_si128(_mm_cmpeq_epi8(firsts, _mm_set1_epi8(kPairs[I].first)),
                                            _mm_cmpeq_epi8(seconds, _mm_set1_epi8(kPairs[I].second))))),
     ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
}
inline __attribute__((always_inline)) unsigned TriggersAt(const char* at) {
    return TriggersAt(at, std::make_index_sequence<kPairs.size()>());
}
#endif

}  // namespace

PhraseIndex::PhraseIndex(std::string_view line) {
    const char* const data = line.data();
    const std::size_t size = line.size();
    // Bit i: a trigger stands at position i.
    std::array<std::uint64_t, kWords> triggers{};
#ifdef TALLYSCOPE_PHRASE_SEARCH_SSE2
    std::size_t at = 0;
    for (; at + 17 <= size; at += 16)
        triggers[at / 64] |= std::uint64_t{TriggersAt(data + at)} << (at % 64);
    if (at + 1 < size) {
        // The positions left, fewer than sixteen: tested from the line's last seventeen bytes, or from a
        // copy padded with zero bytes when the line is shorter. Their bits stay within one word, as at
        // is a multiple of sixteen.
        unsigned bits;
        if (size >= 17) {
            bits = TriggersAt(data + size - 17) >> (at - (size - 17));
        } else {
            char padded[32] = {};
            std::memcpy(padded, data, size);
            bits = TriggersAt(padded);
        }
        triggers[at / 64] |= std::uint64_t{bits} << (at % 64);
    }
#else
    for (std::size_t i = 0; i + 1 < size; ++i)
        for (const BytePair& pair : kPairs)
            if (data[i] == pair.first && data[i + 1] == pair.second)
                triggers[i / 64] |= std::uint64_t{1} << (i % 64);
#endif
    for (std::size_t word = 0; word < kWords; ++word) {
        for (std::uint64_t bits = triggers[word]; bits != 0; bits &= bits - 1) {
            const std::size_t position = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            for (unsigned marks = kMarksOfFirstByte[static_cast<unsigned char>(data[position])]; marks != 0;
                 marks &= marks - 1) {
                const auto m = static_cast<std::size_t>(std::countr_zero(marks));
                const Candidate& candidate = kCandidates[m];
                const std::size_t start = position - candidate.offset;
                if (position >= candidate.offset && candidate.size <= size - start &&
                    detail::SameBytes(data + start, candidate.text, candidate.size))
                    Add(m, start);
            }
        }
    }
}

void PhraseIndex::Add(std::size_t mark, std::size_t start) {
    if (!((present_ >> mark) & 1u)) {
        present_ |= 1u << mark;
        first_[mark] = static_cast<std::uint8_t>(start);
        starts_[mark] = {};
    }
    starts_[mark][start / 64] |= std::uint64_t{1} << (start % 64);
}

}  // namespace tally

#include "phrases/phrase_index.h"

#include <bit>
#include <cstring>

#include "phrases/sse2.h"
#include "tallyscope/byte_words.h"

// AVX2 is used where the processor has it, chosen at run time. On Windows GCC may keep 32-byte values on
// a stack it aligns to 16 bytes only, with moves that require 32: this file is assembled there with those
// moves made ones that do not (core/CMakeLists.txt), which TALLYSCOPE_UNALIGNED_VECTOR_MOVES says.
#if defined(TALLYSCOPE_SSE2) && (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && \
    (!defined(_WIN32) || defined(TALLYSCOPE_UNALIGNED_VECTOR_MOVES))
#define TALLYSCOPE_PHRASE_INDEX_AVX2 1
#include <immintrin.h>
#endif

namespace tally {
namespace {

// The bytes a phrase is found by: the byte at offset in its phrase, and with a pair the byte after it.
struct Trigger {
    Mark mark;
    std::size_t offset;
    bool pair;
};

// Bytes that stand in their phrase and seldom elsewhere in a chat log: a byte that is rare by itself (a
// capital, "ж"), or two neighbours that seldom stand together where each alone is common (every line has
// colons in its time, and "у", "д" and "с" in many words besides the phrases'). A single byte costs the
// pass half what a pair does. No trigger is its phrase's last byte, so that every trigger stands before
// the line's last byte. Phrases may share a trigger.
constexpr std::array<Trigger, kBaseMarkCount> kTriggers = {{
    {Mark::Units, 1, true},            // "ед. ": "д."
    {Mark::OfDamage, 0, true},         // "урона": "ур"
    {Mark::Uses, 6, true},             // "использует": "зу"
    {Mark::Hits, 4, true},             // "наносит": "си"
    {Mark::Receives, 4, true},         // "получает": "ча"
    {Mark::ShowsUp, 3, true},          // "появляется": "вл"
    {Mark::OfCharacter, 7, false},     // "персонажа": "ж"
    {Mark::Reflects, 4, false},        // "отражает атаку": "ж"
    {Mark::MagicDamage, 0, false},     // "Магический урон": "М"
    {Mark::OwnerHit, 0, false},        // "Вы нанесли": "В"
    {Mark::Decomposition, 14, false},  // "Команда: Разложение": "ж"
    {Mark::Critical, 15, true},        // "Критический удар!": "р!"
    {Mark::Elemental, 0, false},       // "Элементаль": "Э"
    {Mark::Holy, 0, false},            // "Святая": "С"
    {Mark::Separator, 0, true},        // " : ": " :"
}};

struct BytePair {
    char first;
    char second;  // 0 for a single byte
};

constexpr BytePair BytesOf(const Trigger& trigger) {
    const std::string_view text = PhraseOf(trigger.mark).text;
    return {text[trigger.offset], trigger.pair ? text[trigger.offset + 1] : '\0'};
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
        marks[static_cast<unsigned char>(BytesOf(kTriggers[m]).first)] |= static_cast<std::uint16_t>(1u << m);
    return marks;
}
constexpr std::array<std::uint16_t, 256> kMarksOfFirstByte = MakeMarksOfFirstByte();

// Each mark's phrase, for the comparison at a trigger: its first eight bytes (all of a shorter phrase)
// as a word with the bits that count, and its last eight (a shorter phrase in the high bytes), so that
// a phrase is compared in one to three loads instead of byte by byte: the index of a line took 5 to 15 %
// less time than with a plain comparison of the bytes (BM_PhraseIndex, three runs each way).
struct Candidate {
    const char* text;
    std::uint8_t size;
    std::uint8_t offset;
    std::uint64_t head;
    std::uint64_t headMask;
    std::uint64_t tail;
    std::uint64_t tailMask;

    // Whether the phrase starts at start of the line of size bytes, which it fits in.
    bool StandsAt(const char* data, std::size_t lineSize, std::size_t start) const {
        const std::size_t end = start + size;
        if (lineSize - start >= 8) {
            if (((bytes::LoadLittleEndian(data + start) ^ head) & headMask) != 0)
                return false;
            if (size <= 8)
                return true;
            if (((bytes::LoadLittleEndian(data + end - 8) ^ tail) & tailMask) != 0)
                return false;
            return size <= 16 || bytes::Same(data + start + 8, text + 8, size - 16u);
        }
        // Fewer than eight bytes from start to the line's end, so the phrase is shorter than eight.
        if (end >= 8)
            return ((bytes::LoadLittleEndian(data + end - 8) ^ tail) & tailMask) == 0;
        return bytes::Same(data + start, text, size);
    }
};
constexpr std::array<Candidate, kBaseMarkCount> MakeCandidates() {
    std::array<Candidate, kBaseMarkCount> candidates{};
    for (std::size_t m = 0; m < kTriggers.size(); ++m) {
        const std::string_view text = PhraseOf(kTriggers[m].mark).text;
        Candidate& candidate = candidates[m];
        candidate.text = text.data();
        candidate.size = static_cast<std::uint8_t>(text.size());
        candidate.offset = static_cast<std::uint8_t>(kTriggers[m].offset);
        const std::size_t kept = text.size() < 8 ? text.size() : 8;
        for (std::size_t i = 0; i < kept; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            candidate.head |= std::uint64_t{byte} << (8 * i);
            candidate.headMask |= std::uint64_t{0xFF} << (8 * i);
            const auto last = static_cast<unsigned char>(text[text.size() - kept + i]);
            candidate.tail |= std::uint64_t{last} << (8 * (8 - kept + i));
            candidate.tailMask |= std::uint64_t{0xFF} << (8 * (8 - kept + i));
        }
    }
    return candidates;
}
constexpr std::array<Candidate, kBaseMarkCount> kCandidates = MakeCandidates();

// The distinct triggers, each tested once: pairs, then single bytes.
constexpr bool SameTrigger(BytePair a, BytePair b) {
    return a.first == b.first && a.second == b.second;
}
constexpr std::size_t CountDistinct(bool pairs) {
    std::size_t count = 0;
    for (std::size_t m = 0; m < kTriggers.size(); ++m) {
        bool seen = false;
        for (std::size_t k = 0; k < m; ++k)
            seen = seen || SameTrigger(BytesOf(kTriggers[k]), BytesOf(kTriggers[m]));
        count += !seen && kTriggers[m].pair == pairs ? 1 : 0;
    }
    return count;
}
template <std::size_t N>
constexpr std::array<BytePair, N> MakeDistinct(bool pairs) {
    std::array<BytePair, N> distinct{};
    std::size_t count = 0;
    for (const Trigger& trigger : kTriggers) {
        if (trigger.pair != pairs)
            continue;
        bool seen = false;
        for (std::size_t k = 0; k < count; ++k)
            seen = seen || SameTrigger(distinct[k], BytesOf(trigger));
        if (!seen)
            distinct[count++] = BytesOf(trigger);
    }
    return distinct;
}
constexpr auto kPairs = MakeDistinct<CountDistinct(true)>(true);
constexpr auto kSingles = MakeDistinct<CountDistinct(false)>(false);

constexpr bool NoTriggerHasAZeroByte() {
    for (const BytePair& pair : kPairs)
        if (pair.first == 0 || pair.second == 0)
            return false;
    for (const BytePair& single : kSingles)
        if (single.first == 0)
            return false;
    return true;
}
// Zero bytes pad a short line, so that no trigger may be found in the padding.
static_assert(NoTriggerHasAZeroByte());

using MarkTriggers = void (*)(const char*, std::size_t, std::uint64_t*);

// Each way of marking the triggers sets bit i of triggers where a trigger stands at position i. It
// tests every position but the line's last, where no trigger stands, reading no byte past the line.

void MarkTriggersByteByByte(const char* data, std::size_t size, std::uint64_t* triggers) {
    for (std::size_t i = 0; i + 1 < size; ++i) {
        bool any = false;
        for (const BytePair& pair : kPairs)
            any = any || (data[i] == pair.first && data[i + 1] == pair.second);
        for (const BytePair& single : kSingles)
            any = any || data[i] == single.first;
        if (any)
            triggers[i / 64] |= std::uint64_t{1} << (i % 64);
    }
}

#ifdef TALLYSCOPE_SSE2
// Each trigger byte repeated as many times as a vector has bytes: the pairs' first bytes, their second
// bytes, then the single bytes.
template <std::size_t Width>
struct alignas(Width) Repeated {
    char bytes[Width];
};
constexpr std::size_t kSecondsAt = kPairs.size();
constexpr std::size_t kSinglesAt = 2 * kPairs.size();
template <std::size_t Width>
constexpr std::array<Repeated<Width>, kSinglesAt + kSingles.size()> MakeRepeated() {
    std::array<Repeated<Width>, kSinglesAt + kSingles.size()> repeated{};
    for (std::size_t i = 0; i < kPairs.size(); ++i)
        for (std::size_t b = 0; b < Width; ++b) {
            repeated[i].bytes[b] = kPairs[i].first;
            repeated[kSecondsAt + i].bytes[b] = kPairs[i].second;
        }
    for (std::size_t i = 0; i < kSingles.size(); ++i)
        for (char& byte : repeated[kSinglesAt + i].bytes)
            byte = kSingles[i].first;
    return repeated;
}

// The table's address passed through an empty asm statement, so that the compiler no longer knows its
// bytes: it then reads them as memory operands of the comparisons, instead of loading each repeated
// byte into a register at every line and copying the register before each comparison (an SSE2
// comparison overwrites its operand). About as many instructions, but the index of a line took
// 4 to 12 % less time with it (bench/line_bench BM_PhraseIndex, three runs each way).
template <class Table>
const typename Table::value_type* Unfolded(const Table& table) {
    const typename Table::value_type* at = table.data();
    asm("" : "+r"(at));
    return at;
}

constexpr auto kRepeated16 = MakeRepeated<16>();

// The marking is written once, over the lanes of a vector, and compiled for each instruction set in a
// namespace of its own.
namespace sse2 {
struct Lanes {
    static constexpr std::size_t kWidth = 16;
    using Vector = __m128i;
    [[gnu::always_inline]] static const Repeated<16>* Table() { return Unfolded(kRepeated16); }
    [[gnu::always_inline]] static Vector Load(const char* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    }
    [[gnu::always_inline]] static Vector Row(const Repeated<16>* table, std::size_t i) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(table[i].bytes));
    }
    [[gnu::always_inline]] static Vector Zero() { return _mm_setzero_si128(); }
    [[gnu::always_inline]] static Vector Equal(Vector a, Vector b) { return _mm_cmpeq_epi8(a, b); }
    [[gnu::always_inline]] static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
    [[gnu::always_inline]] static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
    [[gnu::always_inline]] static std::uint32_t Bits(Vector v) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(v));
    }
};
#include "phrases/trigger_marking.h"
}  // namespace sse2

// Where the processor has AVX2, thirty-two positions a step.
#ifdef TALLYSCOPE_PHRASE_INDEX_AVX2
constexpr auto kRepeated32 = MakeRepeated<32>();

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace avx2 {
struct Lanes {
    static constexpr std::size_t kWidth = 32;
    using Vector = __m256i;
    [[gnu::always_inline]] static const Repeated<32>* Table() { return Unfolded(kRepeated32); }
    [[gnu::always_inline]] static Vector Load(const char* at) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    }
    [[gnu::always_inline]] static Vector Row(const Repeated<32>* table, std::size_t i) {
        return _mm256_load_si256(reinterpret_cast<const __m256i*>(table[i].bytes));
    }
    [[gnu::always_inline]] static Vector Zero() { return _mm256_setzero_si256(); }
    [[gnu::always_inline]] static Vector Equal(Vector a, Vector b) { return _mm256_cmpeq_epi8(a, b); }
    [[gnu::always_inline]] static Vector And(Vector a, Vector b) { return _mm256_and_si256(a, b); }
    [[gnu::always_inline]] static Vector Or(Vector a, Vector b) { return _mm256_or_si256(a, b); }
    [[gnu::always_inline]] static std::uint32_t Bits(Vector v) {
        return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
    }
};
#include "phrases/trigger_marking.h"
}  // namespace avx2
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

bool HasAvx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
#endif
#endif

// The widest way this processor has.
MarkTriggers WidestMarking() {
#ifdef TALLYSCOPE_PHRASE_INDEX_AVX2
    if (HasAvx2())
        return avx2::MarkTriggers;
#endif
#ifdef TALLYSCOPE_SSE2
    return sse2::MarkTriggers;
#else
    return MarkTriggersByteByByte;
#endif
}

MarkTriggers MarkingOf(PhraseIndex::Scan scan) {
    // Chosen once, at the first line.
    static const MarkTriggers widest = WidestMarking();
    switch (scan) {
        case PhraseIndex::Scan::Widest:
            return widest;
        case PhraseIndex::Scan::Sse2:
#ifdef TALLYSCOPE_SSE2
            return sse2::MarkTriggers;
#else
            return MarkTriggersByteByByte;
#endif
        case PhraseIndex::Scan::ByteByByte:
            break;
    }
    return MarkTriggersByteByByte;
}

}  // namespace

PhraseIndex::PhraseIndex(std::string_view line, Scan scan) {
    const char* const data = line.data();
    const std::size_t size = line.size();
    // Bit i: a trigger stands at position i.
    std::array<std::uint64_t, kWords> triggers{};
    MarkingOf(scan)(data, size, triggers.data());
    const std::size_t words = (size + 63) / 64;
    for (std::size_t word = 0; word < words; ++word) {
        for (std::uint64_t bits = triggers[word]; bits != 0; bits &= bits - 1) {
            const std::size_t position = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            for (unsigned marks = kMarksOfFirstByte[static_cast<unsigned char>(data[position])]; marks != 0;
                 marks &= marks - 1) {
                const auto m = static_cast<std::size_t>(std::countr_zero(marks));
                const Candidate& candidate = kCandidates[m];
                const std::size_t start = position - candidate.offset;
                if (position >= candidate.offset && candidate.size <= size - start &&
                    candidate.StandsAt(data, size, start))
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

#include "tallyscope/line_fields.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fields/line_scan_fields.h"
#include "phrases/line_scan.h"
#include "phrases/phrase_search.h"
#include "phrases/sse2.h"
#include "tallyscope/byte_words.h"
#include "tallyscope/errors.h"
#include "tallyscope/text_index.h"
#include "tallyscope/vocabulary.h"

namespace tally {

namespace {

template <class Marker>
std::string_view CutBetween(std::string_view text, const Marker& start, const Marker& end) {
    std::string_view result;
    std::string_view remaining = text;
    for (;;) {
        const std::size_t startAt = detail::FindPhrase(remaining, start);
        if (startAt == std::string_view::npos)
            return result;
        remaining.remove_prefix(startAt + start.size());
        const std::size_t endAt = detail::FindPhrase(remaining, end);
        if (endAt == std::string_view::npos)
            return {};
        result = remaining.substr(0, endAt);
        remaining.remove_prefix(endAt + end.size());
    }
}

}  // namespace

std::string_view ExtractBetween(std::string_view text, std::string_view start, std::string_view end) {
    return CutBetween(text, start, end);
}

std::string_view ExtractBetween(std::string_view text, const Phrase& start, const Phrase& end) {
    return CutBetween(text, start, end);
}

bool Contains(std::string_view text, std::string_view phrase) {
    return detail::FindPhrase(text, phrase) != std::string_view::npos;
}

bool Contains(std::string_view text, const Phrase& phrase) {
    return detail::FindPhrase(text, phrase) != std::string_view::npos;
}

std::string_view TrimControlAndBlanks(std::string_view text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {
bool IsRankNumeral(char c) {
    return c == 'I' || c == 'V' || c == 'X';
}

#ifdef TALLYSCOPE_SSE2
// Bit i: byte i of the sixteen at is a numeral letter.
int RankNumeralsIn16(const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('I')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('V'))),
        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('X'))));
}
#endif
}  // namespace

void StripRankNumeralsInto(std::string_view text, std::string& out) {
    // Kept bytes are copied in place, and the trimming cuts the same buffer: no allocation once out has
    // grown to the longest key.
    out.resize(text.size());
    char* const to = out.data();
    std::size_t kept = 0;
    const auto copy = [&](std::size_t from, std::size_t end) {
        for (std::size_t i = from; i < end; ++i) {
            to[kept] = text[i];
            kept += IsRankNumeral(text[i]) ? 0 : 1;
        }
    };
    std::size_t at = 0;
#ifdef TALLYSCOPE_SSE2
    // Sixteen bytes without a numeral letter are copied at once; the store stays inside out, as kept
    // never passes at.
    for (; text.size() - at >= 16; at += 16) {
        if (RankNumeralsIn16(text.data() + at) != 0) {
            copy(at, at + 16);
            continue;
        }
        std::memcpy(to + kept, text.data() + at, 16);
        kept += 16;
    }
#endif
    copy(at, text.size());
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (kept > 0 && isBlank(out[kept - 1]))
        --kept;
    std::size_t first = 0;
    while (first < kept && isBlank(out[first]))
        ++first;
    out.resize(kept);
    if (first > 0)
        out.erase(0, first);
}

namespace {
// Whether any of the eight bytes of word is a numeral letter: a byte equal to c leaves a zero byte in
// word ^ c..c, and a word has a zero byte exactly when (w - 0x01..01) & ~w & 0x80..80 is not zero.
bool HasRankNumeralIn(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const auto hasZeroByte = [](std::uint64_t w) { return ((w - kOnes) & ~w & kHighs) != 0; };
    return hasZeroByte(word ^ (kOnes * 'I')) || hasZeroByte(word ^ (kOnes * 'V')) ||
           hasZeroByte(word ^ (kOnes * 'X'));
}

}  // namespace

bool HasRankNumeral(std::string_view text) {
    const char* const data = text.data();
    const std::size_t size = text.size();
#ifdef TALLYSCOPE_SSE2
    if (size >= 16) {
        // Sixteen bytes at a time, the last sixteen overlapping those before them.
        std::size_t at = 0;
        for (; at + 16 <= size; at += 16)
            if (RankNumeralsIn16(data + at) != 0)
                return true;
        return at < size && RankNumeralsIn16(data + size - 16) != 0;
    }
#endif
    // Names are mostly shorter: eight bytes at a time, the last eight overlapping.
    std::size_t at = 0;
    for (; at + 8 <= size; at += 8)
        if (HasRankNumeralIn(bytes::Load<std::uint64_t>(data + at)))
            return true;
    if (at < size && size >= 8)
        return HasRankNumeralIn(bytes::Load<std::uint64_t>(data + size - 8));
    for (; at < size; ++at)
        if (IsRankNumeral(data[at]))
            return true;
    return false;
}

std::string_view StripRankNumeralsView(std::string_view text, std::string& out, bool* hadNumeral) {
    // Where the text is a name followed by numerals and blanks only, stripping takes the numerals out of
    // the end and trimming takes what is left of it: the result is the name, trimmed.
    std::size_t end = text.size();
    bool numeralAtEnd = false;
    for (; end > 0; --end) {
        const char c = text[end - 1];
        if (IsRankNumeral(c))
            numeralAtEnd = true;
        else if (static_cast<unsigned char>(c) > 32)
            break;
    }
    if (!HasRankNumeral(text.substr(0, end))) {
        if (hadNumeral)
            *hadNumeral = numeralAtEnd;
        return TrimControlAndBlanks(text.substr(0, end));
    }
    if (hadNumeral)
        *hadNumeral = true;
    StripRankNumeralsInto(text, out);
    return out;
}

bool StripsTo(std::string_view text, std::string_view key, std::string& out) {
    if (text.size() < key.size())
        return false;
    // Compared a word at a time: the Windows build's memcmp is the C runtime's, a call into a DLL that
    // compares a byte at a time under Wine.
    return TextIndex::SameText(StripRankNumeralsView(text, out), key);
}

std::string StripRankNumerals(std::string_view text) {
    std::string out;
    StripRankNumeralsInto(text, out);
    return out;
}

std::int32_t ParseDamageAmount(std::string_view line) {
    return ParseDamageAmount(LineScan(line));
}

std::int32_t ParseDamageAmount(const LineScan& scan) {
    const std::string_view segment = scan.Between(Mark::Separator, marked::kUnitsAmountEnd);
    // The digits of the segment's last word: a backward scan that skips anything but digits and stops at
    // a blank, or at the segment's first character.
    const std::size_t blank = segment.rfind(' ');
    const std::string_view word = blank == std::string_view::npos ? segment : segment.substr(blank + 1);
    // The digits are read in place; the text of the error is made only when there is one.
    const auto digitsOf = [word] {
        std::string digits;
        for (const char c : word)
            if (c >= '0' && c <= '9')
                digits += c;
        return digits;
    };
    std::int64_t value = 0;
    bool anyDigit = false;
    for (const char c : word) {
        if (c < '0' || c > '9')
            continue;
        anyDigit = true;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            throw ConversionError(digitsOf());
    }
    if (!anyDigit)
        throw ConversionError("");
    return static_cast<std::int32_t>(value);
}

namespace {

// Where the name before a line's end stands: just after the last ": " or ". " whose blank is before end,
// or 0 when there is none. Sixteen places a step with SSE2, back from end; a general reverse search
// would compare the two bytes through a call at every place.
std::size_t AfterLastStop(std::string_view line, std::size_t end) {
#if defined(TALLYSCOPE_SSE2)
    // The highest place the stop's first byte may take; the step reads one byte past the sixteen.
    const std::ptrdiff_t top = static_cast<std::ptrdiff_t>(end) - 2;
    if (top >= 15) {
        const char* const text = line.data();
        const __m128i colon = _mm_set1_epi8(':');
        const __m128i fullStop = _mm_set1_epi8('.');
        const __m128i blank = _mm_set1_epi8(' ');
        // Bit i: the stop's first byte at at[i] and its blank at at[i + 1].
        const auto stopsAt = [&](const char* at) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
            const __m128i stop = _mm_or_si128(_mm_cmpeq_epi8(first, colon), _mm_cmpeq_epi8(first, fullStop));
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(stop, _mm_cmpeq_epi8(second, blank))));
        };
        const auto after = [](std::ptrdiff_t at, unsigned stops) {
            return static_cast<std::size_t>(at + std::bit_width(stops) - 1 + 2);
        };
        std::ptrdiff_t from = top - 15;
        for (; from >= 0; from -= 16)
            if (const unsigned stops = stopsAt(text + from); stops != 0)
                return after(from, stops);
        // Fewer than sixteen places left, from 0: the first sixteen, without those tested.
        const std::ptrdiff_t left = from + 16;
        const unsigned stops = stopsAt(text) & ((1u << left) - 1);
        return stops != 0 ? after(0, stops) : 0;
    }
#endif
    std::size_t from = end;
    while (from >= 2 && !(line[from - 1] == ' ' && (line[from - 2] == ':' || line[from - 2] == '.')))
        --from;
    return from < 2 ? 0 : from;
}

}  // namespace

std::string_view ReceiverName(const LineScan& scan) {
    // The first " получает" is the first "получает" with a blank before it.
    const std::string_view line = scan.Line();
    std::size_t at = scan.First(Mark::Receives);
    while (at != std::string_view::npos && (at == 0 || line[at - 1] != ' '))
        at = scan.Next(Mark::Receives, at + 1);
    if (at == std::string_view::npos)
        return {};
    const std::size_t end = at - 1;
    const std::size_t from = AfterLastStop(line, end);
    return line.substr(from, end - from);
}

std::string_view ExtractActorName(const LineScan& scan) {
    std::string_view name;
    const Mark start = scan.Has(Mark::CriticalActorStart) ? Mark::CriticalActorStart : Mark::Separator;
    if (scan.Has(Mark::Uses)) {
        name = scan.Between(start, marked::kUsesActorEnd);
    } else if (scan.Has(Mark::Hits)) {
        name = scan.Between(start, marked::kHitsActorEnd);
    }
    if (scan.Has(Mark::ShowsUp) && scan.Has(Mark::OfCharacter))
        name = scan.Between(marked::kOfCharacterNameStart, phrase::kFullStop);
    if (scan.Has(Mark::Reflects))
        name = scan.Between(Mark::Separator, phrase::kReflectsActorEnd);
    return name;
}

std::string_view ExtractActorName(std::string_view line) {
    return ExtractActorName(LineScan(line));
}

bool IsCriticalHit(const LineScan& scan) {
    return scan.Has(Mark::Critical) && scan.Has(Mark::Units) && scan.Has(Mark::OfDamage);
}

bool IsCriticalHit(std::string_view line) {
    return IsCriticalHit(LineScan(line));
}

std::string_view ExtractSkillName(const LineScan& scan) {
    const std::string_view line = scan.Line();
    std::string_view skill;
    if (scan.Has(Mark::Uses)) {
        const std::string_view probe = scan.Between(Mark::Uses, phrase::kFullStop);
        skill = Contains(probe, phrase::kColon) ? scan.Between(marked::kUsesColon, phrase::kFullStop)
                                                : scan.Between(marked::kUsesSpace, phrase::kFullStop);
    } else if (scan.Has(Mark::Critical)) {
        skill = ExtractBetween(line, phrase::kCriticalSkillStart, phrase::kColon);
    } else {
        skill = scan.Between(Mark::Separator, phrase::kColon);
    }
    return TrimControlAndBlanks(skill);
}

std::string_view ExtractSkillName(std::string_view line) {
    return ExtractSkillName(LineScan(line));
}

std::string_view ElementalName(std::string_view line) {
    const std::string_view element = ExtractBetween(line, phrase::kElementStart, phrase::kElementEnd);
    if (element == phrase::kFire)
        return phrase::kFireElemental;
    if (element == phrase::kEarth)
        return phrase::kEarthElemental;
    if (element == phrase::kWater)
        return phrase::kWaterElemental;
    if (element == phrase::kAir)
        return phrase::kAirElemental;
    return phrase::kUnknownElemental;
}

}  // namespace tally

// One line of arbitrary bytes, as the analysis asks it about its phrases: where each phrase stands, found
// by the one-pass index in each of its ways and by searching each phrase when asked, must be where a
// plain search of the whole text finds it, from every starting point; the fields cut from the line must
// be the same by both roads; and the rank numerals of any text go as a plain copy drops them.

#include <cstdint>

#include "fields/line_scan_fields.h"
#include "fuzz_support.h"
#include "phrases/line_scan.h"
#include "tallyscope/errors.h"
#include "tallyscope/line_fields.h"

namespace tally::fuzz {
namespace {

constexpr auto npos = std::string_view::npos;

// The last segment between a start and the end after it, by plain searches: what Between must give.
std::string_view PlainBetween(std::string_view text, std::string_view start, std::string_view end) {
    std::string_view result;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(start, from);
        if (at == npos)
            return result;
        const std::size_t endAt = text.find(end, at + start.size());
        if (endAt == npos)
            return {};
        result = text.substr(at + start.size(), endAt - at - start.size());
        from = endAt + end.size();
    }
}

std::string Spelled(const MarkedPhrase& phrase) {
    return std::string(phrase.before) + std::string(PhraseOf(phrase.mark).text) + std::string(phrase.after);
}

void CheckWhereThePhrasesStand(std::string_view line) {
    const LineScan indexed(line);
    const LineScan searched(line, LineScan::Lookup::OnDemand);
    for (std::size_t m = 0; m < kMarkCount; ++m) {
        const Mark mark = static_cast<Mark>(m);
        const std::string_view phrase = PhraseOf(mark).text;
        FUZZ_CHECK_EQ(indexed.First(mark), line.find(phrase));
        FUZZ_CHECK_EQ(searched.First(mark), line.find(phrase));
        for (std::size_t from = 0; from <= line.size() + 1; ++from) {
            FUZZ_CHECK_EQ(indexed.Next(mark, from), line.find(phrase, from));
            FUZZ_CHECK_EQ(searched.Next(mark, from), line.find(phrase, from));
        }
    }
    if (line.size() <= PhraseIndex::kMaxLength) {
        for (const PhraseIndex::Scan way :
             {PhraseIndex::Scan::Widest, PhraseIndex::Scan::Sse2, PhraseIndex::Scan::ByteByByte}) {
            const PhraseIndex index(line, way);
            for (std::size_t m = 0; m < kBaseMarkCount; ++m) {
                const Mark mark = static_cast<Mark>(m);
                for (std::size_t from = 0; from <= line.size() + 1; ++from)
                    FUZZ_CHECK_EQ(index.Next(mark, from), line.find(PhraseOf(mark).text, from));
            }
        }
    }
    for (const MarkedPhrase& phrase :
         {marked::kUsesActorEnd, marked::kHitsActorEnd, marked::kUnitsAmountEnd, marked::kUsesColon,
          marked::kUsesSpace, marked::kOfCharacterNameStart}) {
        const std::string whole = Spelled(phrase);
        for (std::size_t from = 0; from <= line.size() + 1; ++from) {
            FUZZ_CHECK_EQ(indexed.Next(phrase, from), line.find(whole, from));
            FUZZ_CHECK_EQ(searched.Next(phrase, from), line.find(whole, from));
        }
    }
    for (const LineScan* scan : {&indexed, &searched}) {
        FUZZ_CHECK_EQ(scan->Between(Mark::Separator, marked::kUnitsAmountEnd),
                      PlainBetween(line, phrase::kSeparator, phrase::kUnitsAmountEnd));
        FUZZ_CHECK_EQ(scan->Between(Mark::CriticalActorStart, marked::kHitsActorEnd),
                      PlainBetween(line, phrase::kCriticalActorStart, phrase::kHitsActorEnd));
        FUZZ_CHECK_EQ(scan->Between(Mark::Uses, phrase::kFullStop),
                      PlainBetween(line, phrase::kUses, phrase::kFullStop));
        FUZZ_CHECK_EQ(scan->Between(marked::kUsesSpace, phrase::kFullStop),
                      PlainBetween(line, phrase::kUsesSpace, phrase::kFullStop));
    }
}

// The amount, or the text of the error that parsing it raised.
std::string AmountOf(const LineScan& scan) {
    try {
        return std::to_string(ParseDamageAmount(scan));
    } catch (const ConversionError& error) {
        return std::string("error: ") + error.what();
    }
}

void CheckTheFieldsByBothRoads(std::string_view line) {
    const LineScan indexed(line);
    const LineScan searched(line, LineScan::Lookup::OnDemand);
    FUZZ_CHECK_EQ(ExtractActorName(indexed), ExtractActorName(searched));
    FUZZ_CHECK_EQ(ExtractSkillName(indexed), ExtractSkillName(searched));
    FUZZ_CHECK_EQ(ReceiverName(indexed), ReceiverName(searched));
    FUZZ_CHECK_EQ(IsCriticalHit(indexed), IsCriticalHit(searched));
    FUZZ_CHECK_EQ(AmountOf(indexed), AmountOf(searched));
}

void CheckTheRankNumerals(std::string_view text) {
    std::string plain;
    bool any = false;
    for (const char c : text) {
        if (c == 'I' || c == 'V' || c == 'X')
            any = true;
        else
            plain += c;
    }
    FUZZ_CHECK_EQ(HasRankNumeral(text), any);
    const std::string stripped = StripRankNumerals(text);
    FUZZ_CHECK_EQ(stripped, std::string(TrimControlAndBlanks(plain)));
    std::string room = "left from another text";
    bool hadNumeral = false;
    FUZZ_CHECK_EQ(std::string(StripRankNumeralsView(text, room, &hadNumeral)), stripped);
    FUZZ_CHECK_EQ(hadNumeral, any);
}

}  // namespace
}  // namespace tally::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tally::fuzz;
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    CheckWhereThePhrasesStand(line);
    CheckTheFieldsByBothRoads(line);
    CheckTheRankNumerals(line);
    return 0;
}

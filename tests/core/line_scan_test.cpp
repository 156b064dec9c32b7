#include "phrases/line_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tallyscope/line_fields.h"
#include "test_support.h"

namespace tally {
namespace {

using test::Cp;

constexpr auto npos = std::string_view::npos;

std::string Spelled(const MarkedPhrase& phrase) {
    return std::string(phrase.before) + std::string(PhraseOf(phrase.mark).text) + std::string(phrase.after);
}

const MarkedPhrase kMarkedPhrases[] = {marked::kUsesActorEnd,   marked::kHitsActorEnd,
                                       marked::kUnitsAmountEnd, marked::kUsesColon,
                                       marked::kUsesSpace,      marked::kOfCharacterNameStart};

// Every question a line may be asked, answered by the index, by searching on demand and by a plain search
// of the whole text, for every starting point up to past the line's end.
void ExpectPlainAnswers(const std::string& line) {
    const LineScan indexed(line);
    const LineScan searched(line, LineScan::Lookup::OnDemand);
    const std::string_view text(line);
    for (std::size_t m = 0; m < kMarkCount; ++m) {
        const Mark mark = static_cast<Mark>(m);
        const std::string_view phrase = PhraseOf(mark).text;
        ASSERT_EQ(indexed.First(mark), text.find(phrase))
            << "mark " << m << " in " << line.size() << " bytes";
        ASSERT_EQ(searched.First(mark), text.find(phrase)) << "mark " << m;
        for (std::size_t from = 0; from <= line.size() + 1; ++from) {
            ASSERT_EQ(indexed.Next(mark, from), text.find(phrase, from)) << "mark " << m << " from " << from;
            ASSERT_EQ(searched.Next(mark, from), text.find(phrase, from)) << "mark " << m << " from " << from;
        }
    }
    // Each way of looking for the phrases' bytes: sixteen at a step where the build has SSE2, and byte by
    // byte.
    if (line.size() <= PhraseIndex::kMaxLength) {
        for (const PhraseIndex::Scan way :
             {PhraseIndex::Scan::Widest, PhraseIndex::Scan::Sse2, PhraseIndex::Scan::ByteByByte}) {
            const PhraseIndex index(line, way);
            for (std::size_t m = 0; m < kBaseMarkCount; ++m) {
                const Mark mark = static_cast<Mark>(m);
                const std::string_view phrase = PhraseOf(mark).text;
                ASSERT_EQ(index.First(mark), text.find(phrase)) << "mark " << m << ", way " << int(way);
                for (std::size_t from = 0; from <= line.size() + 1; ++from)
                    ASSERT_EQ(index.Next(mark, from), text.find(phrase, from))
                        << "mark " << m << " from " << from << ", way " << int(way);
            }
        }
    }
    for (const MarkedPhrase& phrase : kMarkedPhrases) {
        const std::string whole = Spelled(phrase);
        for (std::size_t from = 0; from <= line.size() + 1; ++from) {
            ASSERT_EQ(indexed.Next(phrase, from), text.find(whole, from)) << whole.size() << " from " << from;
            ASSERT_EQ(searched.Next(phrase, from), text.find(whole, from))
                << whole.size() << " from " << from;
        }
    }
    for (const LineScan* scan : {&indexed, &searched}) {
        ASSERT_EQ(scan->Between(Mark::Separator, marked::kUnitsAmountEnd),
                  ExtractBetween(text, phrase::kSeparator, phrase::kUnitsAmountEnd));
        ASSERT_EQ(scan->Between(Mark::CriticalActorStart, marked::kUsesActorEnd),
                  ExtractBetween(text, phrase::kCriticalActorStart, phrase::kUsesActorEnd));
        ASSERT_EQ(scan->Between(Mark::Uses, phrase::kFullStop),
                  ExtractBetween(text, phrase::kUses, phrase::kFullStop));
        ASSERT_EQ(scan->Between(Mark::Separator, phrase::kColon),
                  ExtractBetween(text, phrase::kSeparator, phrase::kColon));
        ASSERT_EQ(scan->Between(marked::kUsesColon, phrase::kFullStop),
                  ExtractBetween(text, phrase::kUsesColon, phrase::kFullStop));
    }
}

// The index finds each phrase by one or two of its bytes, sixteen or thirty-two positions at a time, the
// last ones from an overlapping block or a padded copy, and keeps starts as bits of 64-bit words. Every
// phrase at the start and at the end of lines of the lengths around those steps, and at the index's length
// limit and past it, must be found where a plain search finds it.
TEST(LineScan, FindsEveryPhraseAtTheEdgesOfBlocksAndWords) {
    const std::string filler = Cp("а");
    for (const std::size_t length :
         {3, 15, 16, 17, 18, 31, 32, 33, 34, 63, 64, 65, 66, 80, 96, 97, 127, 128, 129, 255, 256, 257}) {
        for (std::size_t m = 0; m < kMarkCount; ++m) {
            const std::string phrase(PhraseOf(static_cast<Mark>(m)).text);
            if (phrase.size() > length)
                continue;
            std::string atEnd(length - phrase.size(), filler[0]);
            atEnd += phrase;
            ExpectPlainAnswers(atEnd);
            std::string atStart = phrase;
            atStart.resize(length, filler[0]);
            ExpectPlainAnswers(atStart);
        }
    }
}

// A phrase is compared by its first and last eight bytes and what lies between: a phrase with any one
// byte changed, at the start, in the middle or at the end of a line, is not that phrase.
TEST(LineScan, TellsAPhraseFromOneWithAnyByteChanged) {
    const std::string filler = Cp("а");
    for (std::size_t m = 0; m < kMarkCount; ++m) {
        const std::string phrase(PhraseOf(static_cast<Mark>(m)).text);
        for (std::size_t changed = 0; changed < phrase.size(); ++changed) {
            std::string nearMiss = phrase;
            nearMiss[changed] = static_cast<char>(nearMiss[changed] ^ 1);
            for (const std::size_t before : {0, 5, 40})
                for (const std::size_t after : {0, 5, 40}) {
                    std::string line(before, filler[0]);
                    line += nearMiss + phrase.substr(0, changed) + nearMiss;
                    line.append(after, filler[0]);
                    ExpectPlainAnswers(line);
                }
        }
    }
}

// Lines made of the phrases, pieces of them and the byte pairs they are found by, with blanks, digits and
// rank numerals between: overlapping phrases (" : : "), near misses ("получаеТ") and repeated phrases,
// on lines up to past the index's length limit.
TEST(LineScan, AnswersAsAPlainSearchOnLinesOfPiecesOfPhrases) {
    std::vector<std::string> pieces;
    for (std::size_t m = 0; m < kMarkCount; ++m) {
        const std::string phrase(PhraseOf(static_cast<Mark>(m)).text);
        pieces.push_back(phrase);
        pieces.push_back(phrase.substr(0, phrase.size() / 2));
        pieces.push_back(phrase.substr(phrase.size() / 2));
    }
    for (const char* piece : {" ",  " : ", ": ", ":",  ".",  " ед. ",    "д.",
                              "ур", "зу",  "си", "ча", "вл", "жа",       "Ма",
                              "Вы", "же",  "р!", "Эл", "Св", "получаеТ", "Святая энергия",
                              "IV", "123"})
        pieces.push_back(Cp(piece));
    std::mt19937 random(20261213);
    for (int line = 0; line < 400; ++line) {
        const std::size_t target = std::uniform_int_distribution<std::size_t>(0, 300)(random);
        std::string text;
        while (text.size() < target)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, pieces.size() - 1)(random)];
        ExpectPlainAnswers(text);
    }
}

}  // namespace
}  // namespace tally

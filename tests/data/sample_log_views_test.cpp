// The shipped sample log as a player meets it: a fight and a new measurement know who is who from the
// log before them. In fight 4 Алрик's only skill line has no rank numeral; in the middle of fight 3 a
// DoT ticks on from before the press of «Новый замер».

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tallyscope/analysis_run.h"
#include "tallyscope/line_fields.h"
#include "tallyscope/live_analysis.h"
#include "tallyscope/reference_tables.h"
#include "test_support.h"

namespace tally {
namespace {

using test::Cp;
using test::RecordingFeedback;
using test::U8;

const std::filesystem::path kSample = TALLYSCOPE_RESOURCES "/samples/Chat.log";

AnalysisTables Loaded() {
    AnalysisTables t;
    LoadReferenceTables(t.mtDots, t.mtSkills, TALLYSCOPE_RESOURCES "/dots.txt",
                        TALLYSCOPE_RESOURCES "/skills.txt");
    return t;
}

const CharacterRow* Row(const AnalysisTables& t, std::string_view utf8Name) {
    for (const CharacterRow& row : t.mtList.Rows())
        if (row.charName == Cp(utf8Name))
            return &row;
    return nullptr;
}

TEST(SampleLog, AFightKnowsTheClassesTheLogShowedBeforeIt) {
    for (const int calcType : {0, 1}) {
        AppSettings settings;
        settings.calcType = calcType;
        AnalysisTables whole = Loaded();
        const FightsOfLog read = ReadFightsOfLog(kSample, kDefaultFightGap, whole, settings);
        ASSERT_EQ(read.fights.size(), 4u);
        const PriorKnowledge prior = read.notes.Before(3);
        AnalysisTables fight = Loaded();
        RecordingFeedback feedback;
        FightAnalysisRun(kSample, read.fights[3], &prior, fight, settings, feedback);
        const CharacterRow* alrik = Row(fight, "Алрик");
        ASSERT_NE(alrik, nullptr) << "method " << calcType;
        EXPECT_EQ(U8(ClassNames[static_cast<std::size_t>(alrik->charClass)]), "Волшебник")
            << "method " << calcType;
    }
}

TEST(SampleLog, ANewMeasurementInTheMiddleOfAFightBooksNoDotAsACharacter) {
    std::ifstream in(kSample, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<LogLine> lines;
    for (std::size_t begin = 0; begin < bytes.size();) {
        const std::size_t end = bytes.find('\n', begin);
        const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
        std::string_view text(bytes.data() + begin, next - begin);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.remove_suffix(1);
        lines.push_back({text, lines.size() + 1, begin, next});
        begin = next;
    }
    const auto fights = SplitLogIntoFights(kSample, kDefaultFightGap);
    ASSERT_EQ(fights.size(), 4u);
    const Fight& third = fights[2];
    const AnalysisTables lists = Loaded();
    // Pressed anywhere in the fight: before the DoT's caster is seen again, or just before it acts in
    // its own name.
    for (std::uint64_t press = third.firstLine + 1; press <= third.lastLine; press += 3) {
        LiveAnalysis live(lists.mtDots, lists.mtSkills, {});
        AnalysisTables shown = Loaded();
        for (const LogLine& line : lines) {
            if (line.number > third.lastLine)
                break;
            if (line.number == press)
                live.StartNewMeasurement();
            live.Line(line);
            if (line.number < press)
                continue;
            live.ShowCurrentFight(shown);
            for (const CharacterRow& row : shown.mtList.Rows()) {
                std::string key;
                ASSERT_FALSE(shown.mtDots.Lists(StripRankNumeralsView(row.charName, key)))
                    << "a DoT booked as a character: " << U8(row.charName) << ", pressed at line " << press;
            }
            for (const char* player : {"Ратибор", "Злата", "Мира"}) {
                if (const CharacterRow* row = Row(shown, player)) {
                    ASSERT_NE(row->charClass, 0) << player << ", pressed at line " << press;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tally

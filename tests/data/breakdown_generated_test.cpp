// The breakdown of generated logs agrees with the character table of the same run: per character the
// targets add up to DmgAll, and in a fight the seconds to DmgAll less the share of a class's DoT pool.
// Both methods, with and without the statistics and the mob filter, on one thread and pipelined; a
// fight is run as `analyze --fight N` runs it, from who was who before it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "tallyscope/analysis_run.h"
#include "tallyscope/damage_breakdown.h"
#include "tallyscope/reference_tables.h"
#include "test_support.h"

namespace tally {
namespace {

using test::ScratchDir;

struct Switches {
    std::int32_t calcType;
    std::int32_t showAdvanced;
    bool hideMobs;
};

class BreakdownReconciles : public ::testing::TestWithParam<Switches> {
  protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchDir;
        log_ = dir_->path() / "Chat.log";
        ASSERT_EQ(std::system(("'" TALLYSCOPE_LOGGEN
                               "' --size 300K --seed 11 --fight-lines 20:400 --rest 10:60 -o '" +
                               log_.string() + "' 2>/dev/null")
                                  .c_str()),
                  0);
    }
    static void TearDownTestSuite() { delete dir_; }

    void SetUp() override {
        LoadReferenceTables(tables.mtDots, tables.mtSkills, TALLYSCOPE_RESOURCES "/dots.txt",
                            TALLYSCOPE_RESOURCES "/skills.txt");
        settings.calcType = GetParam().calcType;
        settings.showAdvanced = GetParam().showAdvanced;
    }

    // Runs the view into tables and breakdown; the mob filter is switched on afterwards, as the
    // front ends show it.
    void Run(const Fight* fight, const PriorKnowledge* prior, unsigned threads, DamageBreakdown& breakdown) {
        tables.mtList.SetFiltered(false);
        RunScope scope;
        scope.fight = fight;
        scope.prior = prior;
        scope.threads = threads;
        scope.breakdown = &breakdown;
        test::RecordingFeedback feedback;
        AnalysisRun(log_, tables, settings, feedback, scope);
        tables.mtList.SetFiltered(GetParam().hideMobs);
    }

    // Checks the sums of every character the table shows; timeline: also the seconds'.
    void ExpectReconciled(const DamageBreakdown& breakdown, bool timeline, const std::string& where) {
        std::int64_t shownCharacters = 0;
        for (const ShownBreakdown& shown : InTableOrder(breakdown, tables.mtList)) {
            ++shownCharacters;
            if (GetParam().hideMobs) {
                EXPECT_NE(shown.charClass, 0) << where;
            }
            ASSERT_NE(shown.damage, nullptr) << where << ": " << test::U8(shown.name);
            std::int64_t targets = 0;
            for (const auto& target : shown.damage->targets)
                targets += target.damage;
            EXPECT_EQ(targets, shown.dmgAll) << where << ": " << test::U8(shown.name);
            if (!timeline)
                continue;
            std::int64_t seconds = 0;
            for (const std::int64_t damage : shown.damage->seconds)
                seconds += damage;
            std::int64_t share = 0;
            for (std::size_t pos = 0; pos < tables.mtList.RowCount(); ++pos)
                if (tables.mtList.At(pos).charName == shown.name && settings.calcType != 0)
                    share += tables.mtList.At(pos).charDots;
            EXPECT_EQ(seconds, shown.dmgAll - share) << where << ": " << test::U8(shown.name);
            EXPECT_LE(DamageBreakdown::ActiveSecondsOf(*shown.damage), breakdown.Points()) << where;
        }
        EXPECT_GT(shownCharacters, 0) << where;
    }

    // Every character and target of two breakdowns.
    static std::map<std::string, std::int64_t> Pairs(const DamageBreakdown& breakdown) {
        std::map<std::string, std::int64_t> pairs;
        for (const auto& character : breakdown.Characters())
            for (const auto& target : character.targets)
                pairs[character.name + '\t' + target.target] += target.damage;
        return pairs;
    }

    AnalysisTables tables;
    AppSettings settings;
    static ScratchDir* dir_;
    static std::filesystem::path log_;
};

ScratchDir* BreakdownReconciles::dir_ = nullptr;
std::filesystem::path BreakdownReconciles::log_;

TEST_P(BreakdownReconciles, OverTheWholeLog) {
    DamageBreakdown single;
    Run(nullptr, nullptr, 1, single);
    ExpectReconciled(single, false, "whole log, one thread");
    DamageBreakdown pipelined;
    Run(nullptr, nullptr, 2, pipelined);
    ExpectReconciled(pipelined, false, "whole log, pipelined");
    EXPECT_EQ(Pairs(single), Pairs(pipelined));
}

TEST_P(BreakdownReconciles, OverEveryFight) {
    AppSettings noStatistics = settings;
    noStatistics.showAdvanced = 0;
    const FightsOfLog read = ReadFightsOfLog(log_, kDefaultFightGap, tables, noStatistics);
    ASSERT_GE(read.fights.size(), 4u);
    for (std::size_t index = 0; index < read.fights.size(); ++index) {
        const Fight& fight = read.fights[index];
        const PriorKnowledge prior = read.notes.Before(index);
        const std::string where = "fight " + std::to_string(fight.number);
        DamageBreakdown single;
        Run(&fight, &prior, 1, single);
        ASSERT_TRUE(single.HasTimeline()) << where;
        EXPECT_EQ(single.Points(), *fight.Duration() + 1) << where;
        ExpectReconciled(single, true, where);
        DamageBreakdown pipelined;
        Run(&fight, &prior, 2, pipelined);
        EXPECT_EQ(Pairs(single), Pairs(pipelined)) << where;
        for (const auto& character : single.Characters())
            EXPECT_EQ(character.seconds, pipelined.Find(character.name)->seconds) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(MethodsStatisticsAndMobFilter, BreakdownReconciles,
                         ::testing::Values(Switches{0, 0, false}, Switches{0, 1, true}, Switches{1, 0, true},
                                           Switches{1, 1, false}));

}  // namespace
}  // namespace tally

// Where the damage went: the target a line names, the active time, and what a run books into the
// breakdown of a fight, line by line and second by second.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tallyscope/analysis_run.h"
#include "tallyscope/damage_breakdown.h"
#include "tallyscope/reference_tables.h"
#include "test_support.h"

namespace tally {
namespace {

using test::Cp;
using test::LogText;
using test::ScratchDir;
using test::U8;

TEST(LineTarget, NamesWhoTheLineHits) {
    struct Case {
        const char* line;
        const char* target;
    };
    const Case cases[] = {
        // The receiver, as the fight's main target counts it.
        {"21:14:07 : Тлеющая метка II: Манекен получает 45 ед. урона.", "Манекен"},
        {"21:14:07 : Кара. Страж крепости получает 45 ед. урона.", "Страж крепости"},
        {"Волк получает 5 ед. урона.", "Волк"},
        // The receiver comes first even when "цели " stands before it.
        {"21:14:07 : Удар по цели Волк: Манекен получает 45 ед. урона.", "Манекен"},
        // A line with " получает" and no name before it names nobody.
        {" получает 5 ед. урона цели Волк.", ""},
        // The text after the first "цели " up to the line's last full stop, or its end.
        {"21:14:12 : Лиса наносит 562 ед. урона цели Страж крепости.", "Страж крепости"},
        {"21:14:12 : Лиса наносит 562 ед. урона цели Ст. Волк. Ещё.", "Ст. Волк. Ещё"},
        {"21:14:12 : Лиса наносит 562 ед. урона цели Волк", "Волк"},
        {"21:14:12 : Вы нанесли 1 ед. урона цели Волк. цели Лис.", "Волк. цели Лис"},
        {"21:14:12 : Лиса наносит 562 ед. урона цели .", ""},
        // Neither.
        {"21:14:22 : Страж крепости наносит вам 388 ед. урона.", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(U8(LineTarget(Cp(c.line))), c.target) << c.line;
    // Not cut to any width.
    const std::string longName(300, 'a');
    EXPECT_EQ(LineTarget(Cp("Лиса наносит 1 ед. урона цели ") + longName + "."), longName);
}

TEST(ActiveSeconds, CoversFiveSecondsFromEachBookedSecond) {
    struct Case {
        std::vector<std::uint8_t> booked;
        std::int64_t active;
    };
    const Case cases[] = {
        {{}, 0},
        {{0, 0, 0}, 0},
        {{1, 0, 0, 0, 0, 0, 0, 0}, 5},
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}, 10},
        // Overlapping windows count once.
        {{1, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 8},
        // Cut after the fight's last second.
        {{0, 0, 0, 1, 0}, 2},
        {{1, 0}, 2},
        {{1}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActiveSeconds(c.booked), c.active) << testing::PrintToString(c.booked);
}

// A fight of a few lines: one without a valid time before the first timed line, one later,
// and a DoT of a class (booked under Method 2 as a share).
class FightBreakdown : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        LoadReferenceTables(tables.mtDots, tables.mtSkills,
                            dir.Write("dots.txt", LogText({"[Волшебник]", "Тлеющая метка"})),
                            dir.Write("skills.txt", LogText({"[Волшебник]", "Ледяной шип"})));
        log =
            dir.Write("Chat.log",
                      LogText({
                          "2026.12.09 21:14:00 : Мира использует Тлеющая метка II.",
                          "99:99:99 : Мира наносит 7 ед. урона цели Волк.",
                          "2026.12.09 21:14:03 : Мира использует Ледяной шип IV. Волк получает 10 ед. урона.",
                          "99:99:99 : Мира наносит 20 ед. урона цели Манекен.",
                          "2026.12.09 21:14:06 : Тлеющая метка II: Волк получает 45 ед. урона.",
                          "2026.12.09 21:14:02 : Лис наносит 0 ед. урона цели Волк.",
                          "2026.12.09 21:14:13 : Мира наносит вам 5 ед. урона.",
                      }));
        fights = SplitLogIntoFights(log, kDefaultFightGap);
    }
    DamageBreakdown Run(std::int32_t calcType) {
        AppSettings settings;
        settings.calcType = calcType;
        DamageBreakdown breakdown;
        RunScope scope;
        scope.fight = &fights.at(0);
        scope.threads = GetParam();
        scope.breakdown = &breakdown;
        test::RecordingFeedback feedback;
        AnalysisRun(log, tables, settings, feedback, scope);
        return breakdown;
    }
    ScratchDir dir;
    std::filesystem::path log;
    AnalysisTables tables;
    std::vector<Fight> fights;
};

TEST_P(FightBreakdown, BooksEachLineAtItsSecondAndTheDotTicksWithTheirCaster) {
    const DamageBreakdown breakdown = Run(0);
    ASSERT_TRUE(breakdown.HasTimeline());
    EXPECT_EQ(breakdown.Start(), fights[0].start);
    EXPECT_EQ(breakdown.Points(), 11) << "10 seconds from the first to the last timed damage line";
    const auto* mira = breakdown.Find(Cp("Мира"));
    ASSERT_NE(mira, nullptr);
    ASSERT_EQ(mira->targets.size(), 3u);
    EXPECT_EQ(U8(mira->targets[0].target), "Волк");
    EXPECT_EQ(mira->targets[0].damage, 7 + 10 + 45);
    EXPECT_EQ(U8(mira->targets[1].target), "Манекен");
    EXPECT_EQ(mira->targets[2].target, "");
    EXPECT_EQ(mira->targets[2].damage, 5);
    // Before the first timed damage line the fight's start; a step back stays where the clock stood.
    std::vector<std::int64_t> seconds(11, 0);
    seconds[0] = 7 + 10 + 20;  // 21:14:00 and 21:14:03 are before the start or at it
    seconds[6 - 3] = 45;
    seconds[10] = 5;
    EXPECT_EQ(mira->seconds, seconds);
    EXPECT_EQ(DamageBreakdown::ActiveSecondsOf(*mira), 5 + 3 + 1);
    const auto* fox = breakdown.Find(Cp("Лис"));
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(DamageBreakdown::ActiveSecondsOf(*fox), 0) << "a line of no damage makes no second active";
}

TEST_P(FightBreakdown, TheClassesDotSharesHaveNoTargetAndNoSecond) {
    const DamageBreakdown breakdown = Run(1);
    const auto* mira = breakdown.Find(Cp("Мира"));
    ASSERT_NE(mira, nullptr);
    ASSERT_EQ(mira->targets.size(), 3u);
    EXPECT_EQ(mira->targets[0].damage, 7 + 10);
    EXPECT_EQ(mira->targets[2].target, "");
    EXPECT_EQ(mira->targets[2].damage, 5 + 45) << "the class's pool comes after the lines";
    std::int64_t timeline = 0;
    for (const std::int64_t damage : mira->seconds)
        timeline += damage;
    EXPECT_EQ(timeline, 7 + 10 + 20 + 5);
}

TEST_P(FightBreakdown, TheWholeLogHasTargetsOnly) {
    AppSettings settings;
    DamageBreakdown breakdown;
    RunScope scope;
    scope.threads = GetParam();
    scope.breakdown = &breakdown;
    test::RecordingFeedback feedback;
    AnalysisRun(log, tables, settings, feedback, scope);
    EXPECT_FALSE(breakdown.HasTimeline());
    const auto* mira = breakdown.Find(Cp("Мира"));
    ASSERT_NE(mira, nullptr);
    EXPECT_TRUE(mira->seconds.empty());
    EXPECT_EQ(mira->targets.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(OneThreadAndPipelined, FightBreakdown, ::testing::Values(1u, 3u));

TEST(FightBreakdownTimeline, OnlyAFightOfAtMostADayGetsOne) {
    struct Case {
        std::optional<std::int64_t> start, end;
        std::int64_t points;  // 0: no timeline
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0},
        {100, 100, 2},  // a fight lasts at least a second
        {100, 160, 61},
        {0, kMaxTimelineSeconds, kMaxTimelineSeconds + 1},
        {0, kMaxTimelineSeconds + 1, 0},
        {0, 3LL * 365 * 24 * 60 * 60, 0},
    };
    for (const Case& c : cases) {
        Fight fight;
        fight.start = c.start;
        fight.end = c.end;
        DamageBreakdown breakdown;
        breakdown.Reset(&fight);
        EXPECT_EQ(breakdown.HasTimeline(), c.points > 0) << c.end.value_or(-1);
        EXPECT_EQ(breakdown.Points(), c.points) << c.end.value_or(-1);
    }
}

TEST(FightBreakdownClock, AnUndatedFightAfterMidnightGoesOnFromTheLogsDay) {
    ScratchDir dir;
    AnalysisTables tables;
    const auto log = dir.Write("Chat.log", LogText({
                                               "23:59:50 : Лиса наносит 1 ед. урона цели Волк.",
                                               "00:01:00 : Лиса наносит 2 ед. урона цели Волк.",
                                               "99:99:99 : Лиса наносит 3 ед. урона цели Волк.",
                                               "00:01:02 : Лиса наносит 4 ед. урона цели Волк.",
                                           }));
    const auto fights = SplitLogIntoFights(log, kDefaultFightGap);
    ASSERT_EQ(fights.size(), 2u);
    DamageBreakdown breakdown;
    RunScope scope;
    scope.fight = &fights[1];
    scope.threads = 1;
    scope.breakdown = &breakdown;
    test::RecordingFeedback feedback;
    AnalysisRun(log, tables, AppSettings{}, feedback, scope);
    ASSERT_EQ(breakdown.Points(), 3);
    EXPECT_EQ(breakdown.Start(), fights[1].start);
    EXPECT_EQ(breakdown.Find(Cp("Лиса"))->seconds, (std::vector<std::int64_t>{5, 0, 4}));
}

// A breakdown made again from a copy: it reads as the one kept, and a copy whose seconds do not fit its
// timeline (a damaged file) is fitted to it, so that nothing reads past the timeline.
TEST(RestoredBreakdown, ReadsAsKeptAndFitsTheSecondsToTheTimeline) {
    struct Case {
        const char* what;
        std::optional<std::int64_t> start;
        std::int64_t points;
        std::vector<std::int64_t> seconds;
        bool timeline;
        std::vector<std::int64_t> read;
    };
    const Case cases[] = {
        {"as kept", 100, 3, {5, 0, 7}, true, {5, 0, 7}},
        {"too few seconds", 100, 4, {5}, true, {5, 0, 0, 0}},
        {"too many seconds", 100, 2, {5, 0, 7}, true, {5, 0}},
        {"targets only", std::nullopt, 0, {}, false, {}},
        {"targets only, seconds left over", std::nullopt, 3, {1, 2, 3}, false, {}},
        {"a timeline longer than a day", 100, kMaxTimelineSeconds + 2, {1}, false, {}},
    };
    for (const Case& c : cases) {
        DamageBreakdown::CharacterDamage character;
        character.name = Cp("Лиса");
        character.targets = {{Cp("Волк"), 12}};
        character.seconds = c.seconds;
        character.booked.assign(c.seconds.size(), 1);
        const DamageBreakdown restored = DamageBreakdown::Restore({character}, c.start, c.points);
        EXPECT_EQ(restored.HasTimeline(), c.timeline) << c.what;
        const DamageBreakdown::CharacterDamage* found = restored.Find(Cp("Лиса"));
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_EQ(found->seconds, c.read) << c.what;
        EXPECT_EQ(found->booked.size(), c.read.size()) << c.what;
        EXPECT_EQ(static_cast<std::int64_t>(found->seconds.size()), restored.Points()) << c.what;
        EXPECT_EQ(found->targets.size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace tally

// Fights: the time at the head of a line, the clock across midnight, where fights start and end,
// which lines each holds, the main target, the damage per second, and a fight's own run.

#include "tallyscope/fights.h"

#include <gtest/gtest.h>

#include <tuple>

#include "tallyscope/analysis_run.h"
#include "tallyscope/damage_report.h"
#include "test_support.h"

namespace tally {
namespace {

using test::Cp;
using test::DescribeTables;
using test::LogText;
using test::RecordingFeedback;
using test::ScratchDir;
using test::U8;

// The time must come first and end exactly where " : " starts. A valid date is checked against the
// calendar: 2024.02.29 passes because 2024 is a leap year, while 2026.02.29 and 2026.04.31 fail.
TEST(LineTimes, OnlyAValidTimeRightBeforeTheFirstSeparatorCounts) {
    struct Case {
        const char* line;
        bool hasTime;
        const char* text;
    };
    const Case cases[] = {
        {"2026.12.09 21:14:03 : Моб получает 5 ед. урона.", true, "2026.12.09 21:14:03"},
        {"21:14:03 : Моб получает 5 ед. урона.", true, "21:14:03"},
        {"00:00:00 : x", true, "00:00:00"},
        {"2024.02.29 23:59:59 : leap day", true, "2024.02.29 23:59:59"},
        {"2026.02.29 10:00:00 : no such day", false, ""},
        {"2026.13.01 10:00:00 : no such month", false, ""},
        {"2026.00.10 10:00:00 : no month 0", false, ""},
        {"2026.04.31 10:00:00 : April has 30 days", false, ""},
        {"24:00:00 : no hour 24", false, ""},
        {"21:60:00 : no minute 60", false, ""},
        {"21:14:60 : no second 60", false, ""},
        {"21:14:03: no separator", false, ""},
        {" 21:14:03 : a leading blank", false, ""},
        {"21:14:03x : more before the separator", false, ""},
        {"21:14 : too short", false, ""},
        {"2026-12-09 21:14:03 : other separators", false, ""},
        {"2026.12.09 21:14:03", false, ""},
        {"21:1a:03 : a letter", false, ""},
        {"", false, ""},
    };
    // Each line is passed through Cp first, as the tool reads code-page bytes.
    for (const Case& c : cases) {
        const std::string line = Cp(c.line);
        const auto time = ParseLineTime(line);
        EXPECT_EQ(time.has_value(), c.hasTime) << c.line;
        // The text is compared only when both sides expect a time, so a wrong verdict is reported
        // once, by the check above.
        if (time && c.hasTime) {
            EXPECT_EQ(std::string(time->text), c.text);
        }
    }
    const auto dated = ParseLineTime("2026.12.09 21:14:03 : x");
    ASSERT_TRUE(dated);
    // Packs each triple into one number: 2026, 12, 9 becomes 20261209 and 21, 14, 3 becomes
    // 211403, so one comparison checks all three fields.
    EXPECT_EQ(dated->year * 10000 + dated->month * 100 + dated->day, 20261209);
    EXPECT_EQ(dated->hour * 10000 + dated->minute * 100 + dated->second, 211403);
}

// Each byte of the time checked on its own: a byte other than a digit where a digit stands, or other
// than the separator where one stands, leaves the line without a time, also next to '0' and '9' in
// the code page, or with the high bit set.
TEST(LineTimes, EveryByteOfTheTimeIsChecked) {
    const char* const kTimes[] = {"2026.12.09 21:14:03", "21:14:03"};
    // Covers plain separators, a letter, a zero byte and bytes with the high bit set.
    const char kBytes[] = {'/', ':', ';', '.', ' ', 'a', '\x00', '\xB0', '\xB9', '\xC0', '\xFA', '\xFF'};
    for (const std::string time : kTimes) {
        // The unchanged time must parse, so each failure below comes from the one changed byte
        // alone.
        ASSERT_TRUE(ParseLineTime(time + " : x"));
        for (std::size_t at = 0; at < time.size(); ++at)
            for (const char byte : kBytes) {
                // A byte equal to the one already there would leave the time unchanged, such as
                // ':' in a separator position, so it is skipped.
                if (byte == time[at])
                    continue;
                std::string changed = time;
                changed[at] = byte;
                EXPECT_FALSE(ParseLineTime(changed + " : x")) << time << " with byte " << at << " changed";
            }
    }
}

// Reading lines one after another gives each line the time ParseLineTime gives it, with the text in
// that line, also where a line repeats the last time only in part or without its separator.
TEST(LineTimes, AReaderOfLinesInOrderReadsWhatEachLineSays) {
    const std::vector<std::string> lines = {
        "2026.12.09 21:14:03 : a",
        "2026.12.09 21:14:03 : the same second",
        "2026.12.09 21:14:03: no separator",
        "2026.12.09 21:14:03",
        "2026.12.09 21:14:04 : the next second",
        "2026.12.09 21:14:04 : again",
        "2026.12.10 21:14:04 : another day, the same time",
        "2026.02.30 21:14:04 : no such day",
        "2026.02.30 21:14:04 : still none",
        "21:14:04 : no date",
        "21:14:04 : no date again",
        "21:14:04x : more before the separator",
        "2026.12.10 21:14:04 : the date back",
        "",
        "2026.12.10 21:14:04 : after an empty line",
        "2026.12.10 21:14:59 : only the seconds new",
        "2026.12.10 21:14:60 : seconds out of range",
        "2026.12.10 21:14:5x : seconds not digits",
        "2026.12.10 21:14:x5 : nor here",
        "2026.12.10 21:14:05 : back in range",
        "2026.12.10 21:14:5 : a digit short",
        "2026.12.10 21:15:05 : the next minute",
        "21:15:05 : no date",
        "21:15:17 : no date, only the seconds new",
        "21:15:7: : no date, seconds not digits",
        "21:15:60 : no date, out of range",
        "21:15:00 : no date, back in range",
    };
    // One reader serves the whole sequence, so whatever it keeps from one line is in play for the
    // next. Each result must still match the stateless ParseLineTime of that line alone.
    LineTimeReader reader;
    for (const std::string& line : lines) {
        const auto read = reader.Read(line);
        const auto parsed = ParseLineTime(line);
        ASSERT_EQ(read.has_value(), parsed.has_value()) << line;
        if (!read)
            continue;
        // The view must point into the line just read, not into an earlier line that had the same
        // time.
        EXPECT_EQ(read->text.data(), line.data()) << line;
        EXPECT_EQ(read->text, parsed->text) << line;
        EXPECT_EQ(read->hasDate, parsed->hasDate) << line;
        // std::tie compares all six fields at once and prints the failing line once.
        EXPECT_EQ(
            std::tie(read->year, read->month, read->day, read->hour, read->minute, read->second),
            std::tie(parsed->year, parsed->month, parsed->day, parsed->hour, parsed->minute, parsed->second))
            << line;
    }
}

// Feeds the heads in order to one LineClock and returns the second it gives each. The " : x" makes
// each head a full line, and the unchecked dereference requires every head to be a valid time.
std::vector<std::int64_t> Clock(const std::vector<std::string>& heads) {
    LineClock clock;
    std::vector<std::int64_t> seconds;
    for (const auto& head : heads)
        seconds.push_back(clock.Advance(*ParseLineTime(head + " : x")));
    return seconds;
}

TEST(LineTimes, TheClockCrossesMidnightAndNeverRunsBack) {
    // Seconds at the start of 2026.12.09. A time of day is added to it: 21:14:03 is 21·3600 +
    // 14·60 + 3 = 76443.
    const std::int64_t day = DaysFromCivil(2026, 12, 9) * 86400;
    struct Case {
        std::vector<std::string> heads;
        std::vector<std::int64_t> seconds;
    };
    // First case traced: 23:59:50 is day + 86390. Then 00:00:10 lies more than 12 hours back, so
    // it moves to the next day: day + 86400 + 10 = day + 86410. Undated lines before any date
    // count from day 0, which is why 23:00:00 gives 82800.
    const Case cases[] = {
        // Midnight without a date: more than 12 hours back is the next day.
        {{"2026.12.09 23:59:50", "00:00:10", "00:00:20"}, {day + 86390, day + 86410, day + 86420}},
        // A step back of less than 12 hours is no time passing.
        {{"2026.12.09 21:14:03", "21:10:00", "21:14:05"}, {day + 76443, day + 76443, day + 76445}},
        // Exactly 12 hours back is still a step back, not midnight.
        {{"2026.12.09 22:00:00", "10:00:00"}, {day + 79200, day + 79200}},
        // Two midnights without a date.
        {{"23:00:00", "01:00:00", "23:30:00", "00:30:00"},
         {82800, 86400 + 3600, 86400 + 84600, 2 * 86400 + 1800}},
        // A dated line sets the day; an earlier date counts as no time passing.
        {{"21:00:00", "2026.12.09 21:00:00", "2026.12.08 23:00:00"}, {75600, day + 75600, day + 75600}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Clock(c.heads), c.seconds) << c.heads.front() << " ...";
}

// The fights of a log given as lines of UTF-8, each ended by CR LF.
std::vector<Fight> Split(const std::vector<std::string_view>& lines, std::int64_t gap = 30) {
    // Each line is counted with the two bytes of its CR LF. Its end offset is where the next line
    // begins, and line numbers start at 1, so the byte ranges of consecutive lines join with no
    // gap.
    FightSplitter splitter(gap);
    std::uint64_t offset = 0;
    std::uint64_t number = 0;
    for (const auto line : lines) {
        const std::string text = Cp(line);
        // Passes the line's text, its number, and its first and past-the-end byte offsets.
        splitter.Add({text, ++number, offset, offset + text.size() + 2});
        offset += text.size() + 2;
    }
    return splitter.Fights();
}

// A fight's first and last line numbers. The defaulted == lets EXPECT_EQ compare vectors of them,
// and the << below prints them as "first-last".
struct Span {
    std::uint64_t first, last;
    bool operator==(const Span&) const = default;
};
std::vector<Span> Spans(const std::vector<Fight>& fights) {
    std::vector<Span> spans;
    for (const auto& fight : fights)
        spans.push_back({fight.firstLine, fight.lastLine});
    return spans;
}
std::ostream& operator<<(std::ostream& out, const Span& span) {
    return out << span.first << "-" << span.last;
}

TEST(FightSplitter, StartsAFightAfterMoreThanTheGap) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        std::vector<Span> spans;
    };
    const Case cases[] = {
        {"a gap of exactly 30 s stays one fight",
         {"21:00:00 : Моб получает 1 ед. урона.", "21:00:30 : Моб получает 1 ед. урона."},
         {{1, 2}}},
        {"31 s start a new fight",
         {"21:00:00 : Моб получает 1 ед. урона.", "21:00:31 : Моб получает 1 ед. урона."},
         {{1, 1}, {2, 2}}},
        {"lines before the first damage line belong to fight 1; lines after the last to none",
         {"21:00:00 : [Группа] Злата: готовы?", "21:00:01 : Моб получает 1 ед. урона.",
          "21:00:02 : Вы одержали победу."},
         {{1, 2}}},
        {"the lines between fights go with the next one",
         {"21:00:00 : Моб получает 1 ед. урона.", "21:00:05 : Вы одержали победу.", "21:03:00 : чат",
          "21:03:01 : Мира использует Тлеющая метка II.", "21:03:02 : Моб получает 2 ед. урона."},
         {{1, 1}, {2, 5}}},
        {"a damage line without a time never starts a fight",
         {"21:00:00 : Моб получает 1 ед. урона.", "Моб получает 1 ед. урона.",
          "21:05:00 : Моб получает 1 ед. урона."},
         {{1, 2}, {3, 3}}},
        {"the gap is measured from the last timed damage line, not from chat",
         {"21:00:00 : Моб получает 1 ед. урона.", "21:00:50 : чат", "21:00:51 : Моб получает 1 ед. урона."},
         {{1, 1}, {2, 3}}},
        {"a damage line before any time starts fight 1",
         {"Моб получает 1 ед. урона.", "21:00:00 : Моб получает 1 ед. урона.",
          "21:00:40 : Моб получает 1 ед. урона."},
         {{1, 2}, {3, 3}}},
        {"midnight without a date is 20 s, not a day back",
         {"23:59:50 : Моб получает 1 ед. урона.", "00:00:10 : Моб получает 1 ед. урона."},
         {{1, 2}}},
        {"a step back in time does not start a fight",
         {"21:00:00 : Моб получает 1 ед. урона.", "20:00:00 : Моб получает 1 ед. урона.",
          "21:00:20 : Моб получает 1 ед. урона."},
         {{1, 3}}},
        {"a line with only one of the two phrases is no damage line",
         {"21:00:00 : Моб получает 1 ед. урона.", "21:10:00 : 5 ед. опыта", "21:20:00 : без урона"},
         {{1, 1}}},
        {"no damage line, no fight", {"21:00:00 : чат", "21:00:01 : Вы вступили в бой."}, {}},
        {"an empty log", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Spans(Split(c.lines)), c.spans) << c.name;
    EXPECT_EQ(
        Spans(Split({"21:00:00 : Моб получает 1 ед. урона.", "21:00:10 : Моб получает 1 ед. урона."}, 9)),
        (std::vector<Span>{{1, 1}, {2, 2}}))
        << "the gap is a setting";
}

TEST(FightSplitter, TimesBytesAndDuration) {
    const std::vector<std::string_view> lines = {
        "2026.12.09 21:14:00 : чат",                         // 1
        "Моб получает 1 ед. урона.",                         // 2: no time
        "2026.12.09 21:14:03 : Моб получает 1 ед. урона.",   // 3
        "2026.12.09 21:16:40 : Моб получает 1 ед. урона.",   // 4
        "2026.12.09 21:16:45 : Вы одержали победу.",         // 5
        "2026.12.09 22:00:00 : Моб получает 1 ед. урона.",   // 6
        "2026.12.09 22:00:20 : Волк получает 1 ед. урона.",  // 7
        "2026.12.09 23:00:00 : Волк получает 1 ед. урона.",  // 8
    };
    const auto fights = Split(lines, 200);
    ASSERT_EQ(fights.size(), 3u);
    EXPECT_EQ(Spans(fights), (std::vector<Span>{{1, 4}, {5, 7}, {8, 8}}));
    EXPECT_EQ(fights[0].startText, "2026.12.09 21:14:03");
    EXPECT_EQ(fights[0].endText, "2026.12.09 21:16:40");
    // 21:16:40 − 21:14:03 = 2 min 37 s = 157 s.
    EXPECT_EQ(fights[0].Duration(), 157);
    EXPECT_EQ(fights[0].beginOffset, 0u);
    std::uint64_t fourLines = 0;
    for (int i = 0; i < 4; ++i)
        fourLines += Cp(lines[static_cast<std::size_t>(i)]).size() + 2;
    EXPECT_EQ(fights[0].endOffset, fourLines);
    EXPECT_EQ(fights[1].beginOffset, fourLines);
    EXPECT_EQ(fights[1].Duration(), 20);
    EXPECT_EQ(fights[2].number, 3);
    EXPECT_EQ(fights[2].Duration(), 1) << "a fight of one timed line lasts a second";

    // A fight made only of an untimed damage line has neither a start nor a duration.
    const auto untimed = Split({"Моб получает 1 ед. урона."});
    ASSERT_EQ(untimed.size(), 1u);
    EXPECT_FALSE(untimed[0].start);
    EXPECT_FALSE(untimed[0].Duration());
}

TEST(FightSplitter, MainTargetReceivedTheMostAndTiesGoToTheFirstSeen) {
    struct Case {
        const char* name;
        std::vector<std::string_view> lines;
        const char* target;
    };
    const Case cases[] = {
        {"the most damage",
         {"21:00:00 : Ледяной шип IV: Манекен получает 300 ед. урона.",
          "21:00:01 : Алрик использует: Шаровая молния IV. Тёмный жрец получает 200 ед. урона.",
          "21:00:02 : Мира использует Духовный взрыв. Тёмный жрец получает 150 ед. урона."},
         "Тёмный жрец"},
        {"a tie goes to the name seen first, also after the lead changed hands",
         {"21:00:00 : Яд: Волк получает 10 ед. урона.", "21:00:01 : Яд: Медведь получает 15 ед. урона.",
          "21:00:02 : Яд: Волк получает 5 ед. урона."},
         "Волк"},
        {"lines that name nobody receiving", {"21:00:00 : Алрик наносит 5 ед. урона цели Моб."}, ""},
        {"a line without a separator names what stands before", {"Моб получает 5 ед. урона."}, "Моб"},
    };
    for (const Case& c : cases) {
        const auto fights = Split(c.lines);
        ASSERT_EQ(fights.size(), 1u) << c.name;
        EXPECT_EQ(U8(fights[0].target), c.target) << c.name;
    }
}

TEST(FightSplitter, DamagePerSecondRoundsHalvesUp) {
    struct Case {
        std::int64_t damage, seconds, dps;
    };
    // Traced: 5 / 2 = 2.5 rounds to 3 and 2 / 3 ≈ 0.67 rounds to 1, while −3 / 2 = −1.5 goes up to
    // −1. Zero seconds give 0 instead of dividing.
    for (const Case& c : {Case{15230, 157, 97}, Case{3, 2, 2}, Case{5, 2, 3}, Case{1, 3, 0}, Case{2, 3, 1},
                          Case{0, 10, 0}, Case{-3, 2, -1}, Case{7, 0, 0}})
        EXPECT_EQ(DamagePerSecond(c.damage, c.seconds), c.dps) << c.damage << " / " << c.seconds;
    Fight timed;
    timed.start = 100;
    timed.end = 157;
    Fight untimed;
    // The timed fight lasts 157 − 100 = 57 s and counts twice, giving 114. The untimed fight adds
    // nothing.
    EXPECT_EQ(CombatSeconds({timed, untimed, timed}), 114);
}

// Under an hour the format is m:ss. From 3600 s on it is h:mm:ss, and hours do not wrap at 24, as
// the case of 37 hours shows.
TEST(FightSplitter, DurationsAreWrittenAsMinutesOrHours) {
    EXPECT_EQ(FormatDuration(157), "2:37");
    EXPECT_EQ(FormatDuration(5), "0:05");
    EXPECT_EQ(FormatDuration(3599), "59:59");
    EXPECT_EQ(FormatDuration(3600), "1:00:00");
    EXPECT_EQ(FormatDuration(37 * 3600 + 62), "37:01:02");
    EXPECT_EQ(FormatTimeOfDay(DaysFromCivil(2026, 12, 9) * 86400 + 76443), "21:14:03");
}

// Appends three rows of classes 8, 0 and 12 and checks the report's exact bytes.
TEST(FightReport, NamesTheFightAndAddsTheDamagePerSecond) {
    CharacterTable table;
    auto add = [&table](const char* name, std::int32_t charClass, std::int64_t total, std::int64_t dots) {
        CharacterRow row;
        row.charName = Cp(name);
        row.charClass = charClass;
        row.dmgAll = total;
        row.charDots = dots;
        table.Append(row);
    };
    add("Лиана", 8, 15230, 2100);
    add("Манекен", 0, 4000, 0);
    add("Элементаль огня", 12, 1200, 0);
    Fight fight;
    fight.number = 3;
    fight.start = DaysFromCivil(2026, 12, 9) * 86400 + 76443;
    fight.end = *fight.start + 157;
    // The title carries the fight number, the start and end times and the duration. Лиана's 15230
    // over 157 s gives 97 DPS. The class-0 row does not appear, and the class-12 row is listed
    // under the second heading.
    EXPECT_EQ(BuildFightDamageReport(table, fight),
              "Урон персонажей(в т.ч. доты), бой №3 21:14:03–21:16:40 (2:37):\r\n"
              "Лиана - 15230 (2100) 97 ДПС\r\n\r\r\nУрон от ГС:\r\nЭлементаль огня - 1200\r\n");
    fight.start.reset();
    fight.end.reset();
    // Without times, the title loses its times and duration, and the rows lose their DPS.
    EXPECT_EQ(BuildFightDamageReport(table, fight),
              "Урон персонажей(в т.ч. доты), бой №3:\r\nЛиана - 15230 (2100)\r\n\r\r\nУрон от ГС:\r\n"
              "Элементаль огня - 1200\r\n");
}

// A fight's own run counts only the fight's lines, and starts from who was who in the log before them.
class FightRun : public ::testing::Test {
  protected:
    // The skills of classes 6 and 2 and the one DoT of class 6 that every FightRun test starts
    // from.
    void SetUp() override {
        reference.mtSkills.Append({6, Cp("Ледяной шип")});
        reference.mtSkills.Append({2, Cp("Рассекающий удар")});
        reference.mtDots.Append({6, Cp("Тлеющая метка"), ""});
    }
    // A run writes into its tables, as the DoT's lastUsed shows below, so each run gets its own
    // copy of the reference rows instead of sharing one.
    AnalysisTables Fresh() const {
        AnalysisTables t;
        for (const auto& row : reference.mtSkills.Rows())
            t.mtSkills.Append(row);
        for (const auto& row : reference.mtDots.Rows())
            t.mtDots.Append(row);
        return t;
    }
    AnalysisTables reference;
    ScratchDir dir;
};

TEST_F(FightRun, EqualsTheRunOfItsLinesFromWhoWasWhoBeforeIt) {
    const std::string log = LogText({
        "21:13:50 : Мира использует Тлеющая метка II.",
        "21:14:03 : Алрик использует Рассекающий удар III. Манекен получает 312 ед. урона.",
        "21:14:07 : Тлеющая метка II: Манекен получает 45 ед. урона.",
        "21:14:08 : Ледяной шип IV: Манекен получает 300 ед. урона.",
        "21:14:09 : Вы одержали победу.",
        // The DoT is put on by somebody else just before the second fight: its ticks are theirs there.
        "21:20:00 : Алрик использует Тлеющая метка II.",
        "21:20:01 : Тлеющая метка II: Волк получает 50 ед. урона.",
        "21:20:02 : Критический удар! Ледяной шип IV: Волк получает 600 ед. урона.",
        "21:20:02 : Волк наносит 99 ед. урона цели Алрик.",
    });
    const auto path = dir.Write("Chat.log", log);
    // 2 methods × 2 stats settings × 2 mob filters = 8 combinations, each held against both
    // fights.
    for (int calcType : {0, 1})
        for (int stats : {0, 1})
            for (bool hideMobs : {false, true}) {
                AppSettings settings;
                settings.calcType = calcType;
                settings.showAdvanced = stats;
                AnalysisTables whole = Fresh();
                const FightsOfLog read = ReadFightsOfLog(path, kDefaultFightGap, whole, settings);
                ASSERT_EQ(read.fights.size(), 2u);
                for (const Fight& fight : read.fights) {
                    AnalysisTables alone = Fresh();
                    alone.mtList.SetFiltered(hideMobs);
                    RecordingFeedback feedback;
                    const PriorKnowledge prior =
                        read.notes.Before(static_cast<std::size_t>(fight.number - 1));
                    FightAnalysisRun(path, fight, &prior, alone, settings, feedback);

                    AnalysisTables before = Fresh();
                    // What was known after the lines before the fight, replayed from the log text
                    // alone, is the start given to the cut file below.
                    const PriorKnowledge plain =
                        test::KnowledgeAfterLines(log, fight.firstLine - 1, before, settings);
                    AnalysisTables cut = Fresh();
                    cut.mtList.SetFiltered(hideMobs);
                    RecordingFeedback cutFeedback;
                    // The fight's own byte range, written out as a log of its own and run plainly
                    // with that start, must give the same tables as the fight's run on the whole
                    // log.
                    const auto bytes = log.substr(fight.beginOffset, fight.endOffset - fight.beginOffset);
                    RunScope scope;
                    scope.prior = &plain;
                    AnalysisRun(dir.Write("cut.log", bytes), cut, settings, cutFeedback, scope);
                    EXPECT_EQ(DescribeTables(alone), DescribeTables(cut))
                        << "fight " << fight.number << ", method " << calcType << ", stats " << stats;
                    // Both runs must count the same amount of work, so the fight's run covers only
                    // the fight's bytes.
                    EXPECT_EQ(feedback.progressMax, cutFeedback.progressMax);
                    EXPECT_EQ(alone.mtList.IsFiltered(), hideMobs);
                }
            }
}

// The faults of a fight analysed from nothing: a player whose only line in the fight has no rank
// numeral was a non-player character, and a DoT ticking on from before the fight went to the owner.
TEST_F(FightRun, KnowsWhoIsWhoFromBeforeTheFight) {
    const std::string log = LogText({
        "21:14:03 : Алрик использует Ледяной шип IV. Манекен получает 300 ед. урона.",
        "21:14:04 : Мира использует Тлеющая метка II.",
        "21:14:05 : Тлеющая метка II: Манекен получает 45 ед. урона.",
        "21:20:00 : Тлеющая метка II: Волк получает 50 ед. урона.",
        "21:20:01 : Алрик использует Ледяной шип. Волк получает 100 ед. урона.",
    });
    const auto path = dir.Write("Chat.log", log);
    AnalysisTables whole = Fresh();
    const FightsOfLog read = ReadFightsOfLog(path, kDefaultFightGap, whole, {});
    ASSERT_EQ(read.fights.size(), 2u);
    const PriorKnowledge prior = read.notes.Before(1);
    AnalysisTables second = Fresh();
    RecordingFeedback feedback;
    FightAnalysisRun(path, read.fights[1], &prior, second, {}, feedback);
    const auto rows = [](const AnalysisTables& t) {
        std::vector<std::string> out;
        for (const CharacterRow& row : t.mtList.Rows())
            out.push_back(std::to_string(row.charClass) + " " + U8(row.charName) + " " +
                          std::to_string(row.dmgAll));
        return out;
    };
    // With what came before, Алрик keeps class 6 from his ranked skill in fight 1, and the lone
    // tick goes to Мира, who put the DoT on.
    EXPECT_EQ(rows(second), (std::vector<std::string>{"6 Алрик 100", "6 Мира 50"}));
    EXPECT_EQ(U8(second.mtDots.At(0).lastUsed), "Мира");

    // Without what came before, the fight is as if the log had been cleared just before it.
    AnalysisTables alone = Fresh();
    FightAnalysisRun(path, read.fights[1], nullptr, alone, {}, feedback);
    // Without it, Алрик ends up with class 0 and the tick is booked under "ВЫ" with class 6.
    EXPECT_EQ(rows(alone), (std::vector<std::string>{"0 Алрик 100", "6 ВЫ 50"}));
}

// A DoT put on between two fights belongs to the second: the notes take back what those lines
// changed, so the second fight starts from who was who after the first one's last damage line.
TEST_F(FightRun, TheLinesBetweenTwoFightsAreTheSecondOnes) {
    const std::string log = LogText({
        "21:14:03 : Мира использует Тлеющая метка II.",
        "21:14:05 : Тлеющая метка II: Манекен получает 45 ед. урона.",
        "21:19:00 : Алрик использует Тлеющая метка II.",
        "21:20:00 : Тлеющая метка II: Волк получает 50 ед. урона.",
    });
    const auto path = dir.Write("Chat.log", log);
    // The notes must be the same whether the log is read on one thread or two.
    for (unsigned threads : {1u, 2u}) {
        AnalysisTables whole = Fresh();
        const FightsOfLog read = ReadFightsOfLog(path, kDefaultFightGap, whole, {}, threads);
        ASSERT_EQ(read.fights.size(), 2u);
        // Before fight 1 nobody has used the one DoT. Before fight 2 it is Мира's, because Алрик's
        // line belongs to fight 2 and is taken back out of the notes.
        EXPECT_EQ(read.notes.Before(0).dotLastUsers, std::vector<std::string>{""});
        EXPECT_EQ(read.notes.Before(1).dotLastUsers, std::vector<std::string>{Cp("Мира")});
        AnalysisTables before = Fresh();
        // The notes must equal what replaying the lines before fight 2 yields.
        EXPECT_EQ(test::KnowledgeAfterLines(log, read.fights[1].firstLine - 1, before, {}).dotLastUsers,
                  read.notes.Before(1).dotLastUsers);
    }
}

TEST_F(FightRun, TheWholeLogRunSplitsAsItBooks) {
    std::vector<std::string_view> lines;
    for (int i = 0; i < 30; ++i)
        lines.push_back(i % 10 == 9 ? "22:00:00 : Ледяной шип IV: Манекен получает 3 ед. урона."
                                    : "21:00:00 : Ледяной шип IV: Манекен получает 3 ед. урона.");
    const auto path = dir.Write("Chat.log", LogText(lines));
    AnalysisTables t = Fresh();
    RecordingFeedback feedback;
    FightSplitter splitter;
    // The splitter rides along with the whole-log run and must split exactly as the plain split
    // does. All 30 lines still book 30 × 3 = 90 damage.
    AnalysisRun(path, t, {}, feedback, splitter);
    EXPECT_EQ(Spans(splitter.Fights()), Spans(SplitLogIntoFights(path, kDefaultFightGap)));
    EXPECT_EQ(Spans(splitter.Fights()), (std::vector<Span>{{1, 9}, {10, 30}}));
    EXPECT_EQ(t.mtList.At(0).dmgAll, 90);
}

}  // namespace
}  // namespace tally

// The command-line tool as a user runs it: arguments, exit codes and the four output formats.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>

#include "command_line.h"
#include "run_tool.h"
#include "tallyscope/platform.h"
#include "test_support.h"

namespace tally {
namespace {

using test::Cp;
using test::LogText;
using test::ScratchDir;

using test::Captured;
using test::RunTool;

// Each test gets a scratch directory holding a dots list, a skills list and a five-line Chat.log.
// RunTool is given that directory's path with each command.
class Tool : public ::testing::Test {
  protected:
    void SetUp() override {
        // Тлеющая метка is a dot and Ледяной шип a skill, both under [Волшебник], which is class
        // 6.
        dir.Write("dots.txt", LogText({"[Волшебник]", "Тлеющая метка"}));
        dir.Write("skills.txt", LogText({"[Волшебник]", "Ледяной шип"}));
        // Each line is a different kind: a dot used by Мира and its tick, a critical hit of a
        // listed skill that ends up on ВЫ, a hit booked to Моб, and magic damage from Идол, which
        // lands in the summon class.
        dir.Write("Chat.log",
                  LogText({"21:14:06 : Мира использует Тлеющая метка II.",
                           "21:14:07 : Тлеющая метка II: Манекен получает 45 ед. урона.",
                           "21:14:08 : Критический удар! Ледяной шип IV: Манекен получает 300 ед. урона.",
                           "21:14:09 : Моб наносит 7 ед. урона.",
                           "21:14:10 : Идол: Магический урон. Манекен получает 5 ед. урона."}));
    }
    ScratchDir dir;
};

TEST_F(Tool, JsonHoldsEveryTableAndTheCounters) {
    // --stats fills Critical, and --hide-mobs is echoed back as hide_mobs; Моб still appears in
    // the JSON character list, with class 0 and a null critical rate.
    const auto result = RunTool("analyze Chat.log --format json --stats --hide-mobs", dir.path());
    EXPECT_EQ(result.exitCode, 0);
    // ВЫ's single hit was critical, so its rate is 1 of 1 attempts, 1000000 ten-thousandths,
    // printed as "100.0000". The owner's one vote is for class 6.
    for (const char* expected :
         {"\"error\": null", "\"hide_mobs\": true", "\"progress_max\": ",
          "{\"CharClass\": 6, \"CharName\": \"ВЫ\", \"CharDamage\": 300, \"CharDots\": 0, \"DmgAll\": 300, "
          "\"Critical\": \"100.0000\"}",
          "{\"CharClass\": 0, \"CharName\": \"Моб\", \"CharDamage\": 7, \"CharDots\": 0, \"DmgAll\": 7, "
          "\"Critical\": null}",
          "{\"Char\": \"Мира\", \"Skill\": \"Тлеющая метка\", \"AttCnt\": 1, \"CritCnt\": 0, \"AttDmg\": 45, "
          "\"Class\": 6}",
          "{\"ClassNo\": 6, \"SkillName\": \"Тлеющая метка\", \"LastUsed\": \"Мира\"}",
          "\"owner_class_votes\": [0,0,0,0,0,0,1,0,0,0,0,0,0]", "\"class_dot_pool\": [0,0,0,0,0,0,0,0,0,0,0]",
          "\"status\": \"Готов! Время выполнения: "})
        EXPECT_NE(result.out.find(expected), std::string::npos) << expected << "\n" << result.out;
}

TEST_F(Tool, ReportCsvAndTable) {
    // The report lists ВЫ and Мира. Моб has class 0 and stays out, and Идол appears only under the
    // summon heading; "\r\r\n" is the separator line.
    EXPECT_EQ(RunTool("analyze Chat.log --format report", dir.path()).out,
              "Урон персонажей(в т.ч. доты):\r\nВЫ - 300 (0)\r\nМира - 45 (45)\r\n\r\r\nУрон от ГС:\r\nИдол "
              "- 5\r\n");
    // Without --stats the Critical column is blank, and with --hide-mobs Моб's row is gone. Мира's
    // 45 is all dot damage, so her CharDamage is 0.
    EXPECT_EQ(
        RunTool("analyze Chat.log --format csv --method 1 --hide-mobs", dir.path()).out,
        "CharClass,CharName,CharDamage,CharDots,DmgAll,Critical\r\n6,ВЫ,300,0,300,\r\n6,Мира,0,45,45,\r\n"
        "12,Идол,5,0,5,\r\n");
    // With no --format the tool prints a text table in which the class name comes before the
    // character name.
    const auto table = RunTool("analyze Chat.log", dir.path());
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_NE(table.out.find("Волшебник     ВЫ"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Готов! Время выполнения: "), std::string::npos);
}

TEST_F(Tool, ExitCodes) {
    // The second line has a word where the damage amount goes, so the run fails on it.
    dir.Write("bad.log",
              LogText({"21:14:09 : Моб наносит 7 ед. урона.", "21:14:09 : Моб наносит много ед. урона."}));
    // A failed run exits with 1 but still prints its JSON, carrying the error and the status the
    // run had reached.
    const auto failed = RunTool("analyze bad.log --format json", dir.path());
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.out.find("\"error\": \"'' is not a valid integer value\""), std::string::npos)
        << failed.out;
    EXPECT_NE(failed.out.find("\"status\": \"Анализируем лог...\""), std::string::npos);
    // A missing log exits with 3. A missing log argument or an unknown format exits with 2, and
    // --help exits with 0.
    const auto missing = RunTool("analyze missing.log --format json", dir.path());
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_NE(missing.out.find("\"status\": \"Файла не существует!\""), std::string::npos);
    EXPECT_EQ(RunTool("analyze", dir.path()).exitCode, 2);
    EXPECT_EQ(RunTool("analyze Chat.log --format xml", dir.path()).exitCode, 2);
    EXPECT_EQ(RunTool("--help", dir.path()).exitCode, 0);
}

#ifndef _WIN32
// A pipe made with mkfifo; on Windows a pipe is no path of the file system.
TEST_F(Tool, ANamedPipeIsRefusedAtOnce) {
    ::alarm(60);  // a wait for the pipe's writer fails the suite instead of hanging it
    // The pipe has no writer, so opening it for reading could block. Each command must refuse it
    // by its type and exit with 1.
    ASSERT_EQ(::mkfifo((dir.path() / "pipe.log").c_str(), 0600), 0);
    const auto json = RunTool("analyze pipe.log --format json", dir.path());
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_NE(json.out.find(
                  "\"error\": \"Cannot open file \\\"pipe.log\\\". It is a named pipe, not a file on disk\""),
              std::string::npos)
        << json.out;
    EXPECT_EQ(RunTool("analyze pipe.log --fight 1", dir.path()).exitCode, 1);
    EXPECT_EQ(RunTool("fights pipe.log", dir.path()).exitCode, 1);
    ::alarm(0);
}
#endif

// Without the dots list the dots load fails before the skills list is read, so both lists come out
// empty, yet the analysis still exits with 0.
TEST_F(Tool, MissingDotListLoadsNothingAndTheRunStillCompletes) {
    std::filesystem::remove(dir.path() / "dots.txt");
    const auto result = RunTool("analyze Chat.log --format json", dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("\"dots\": [\n  ]"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("\"skills\": [\n  ]"), std::string::npos);
}

// A log of three fights: two close together, then one after a pause of more than the idle gap.
class Fights : public Tool {
  protected:
    void SetUp() override {
        Tool::SetUp();
        // The pauses between damage lines are 157 s inside the first fight, 200 s before the
        // second, and 591 s before the third, whose only line fails to parse.
        dir.Write("Chat.log",
                  LogText({"2026.12.09 21:14:00 : Мира использует Тлеющая метка II.",
                           "2026.12.09 21:14:03 : Тлеющая метка II: Манекен получает 45 ед. урона.",
                           "2026.12.09 21:16:40 : Ледяной шип IV: Манекен получает 300 ед. урона.",
                           "2026.12.09 21:16:41 : Вы одержали победу.",
                           "2026.12.09 21:20:00 : Ледяной шип IV: Волк получает 100 ед. урона.",
                           "2026.12.09 21:20:09 : Ледяной шип IV: Волк получает 90 ед. урона.",
                           "2026.12.09 21:30:00 : Моб наносит много ед. урона."}));
    }
};

TEST_F(Fights, ListsEveryFightWithItsOwnRun) {
    // With --gap 180 the 157-second pause stays inside fight 1, and the 200-second one starts
    // fight 2.
    const auto json = RunTool("fights Chat.log --gap 180 --format json", dir.path());
    EXPECT_EQ(json.exitCode, 1) << "the third fight's run ends with an error";
    EXPECT_EQ(
        json.out,
        "{\"gap\": 180, \"fights\": [\n"
        "  {\"number\": 1, \"first_line\": 1, \"last_line\": 3, \"start\": \"2026.12.09 21:14:03\", "
        "\"end\": \"2026.12.09 21:16:40\", \"duration\": 157, \"damage\": 345, \"target\": \"Манекен\", "
        "\"error\": null},\n"
        "  {\"number\": 2, \"first_line\": 4, \"last_line\": 6, \"start\": \"2026.12.09 21:20:00\", "
        "\"end\": \"2026.12.09 21:20:09\", \"duration\": 9, \"damage\": 190, \"target\": \"Волк\", "
        "\"error\": null},\n"
        "  {\"number\": 3, \"first_line\": 7, \"last_line\": 7, \"start\": \"2026.12.09 21:30:00\", "
        "\"end\": \"2026.12.09 21:30:00\", \"duration\": 1, \"damage\": 0, \"target\": \"\", "
        "\"error\": \"'' is not a valid integer value\"}\n"
        "]}\n");
    EXPECT_NE(RunTool("fights Chat.log --format json", dir.path()).out.find("\"number\": 4"),
              std::string::npos)
        << "with the default gap of 30 s the first fight splits in two";
    const auto csv = RunTool("fights Chat.log --gap 180 --format csv", dir.path());
    // Only the header and fight 1's row are compared, and the error field is empty for a fight
    // without one.
    EXPECT_EQ(csv.out.substr(0, csv.out.find("\r\n2,")),
              "number,first_line,last_line,start,end,duration,damage,target,error\r\n"
              "1,1,3,2026.12.09 21:14:03,2026.12.09 21:16:40,157,345,Манекен,");
    const auto table = RunTool("fights Chat.log --gap 180", dir.path());
    // 2:37 is the 157-second duration in minutes and seconds.
    EXPECT_NE(table.out.find("№1  1–3     21:14:03  21:16:40    2:37   345  Манекен"), std::string::npos)
        << table.out;
    // The failing fight is reported by its number along with the list.
    EXPECT_NE(table.out.find("Ошибка в бою №3: '' is not a valid integer value"), std::string::npos);
}

TEST_F(Fights, AnalyzesOneFightInEveryFormat) {
    // Fight 2's DPS is 190 over 9 s, which is 21.1 and is shown as 21.
    const auto json = RunTool("analyze Chat.log --fight 2 --gap 180 --format json", dir.path());
    EXPECT_EQ(json.exitCode, 0);
    for (const char* expected :
         {"{\"CharClass\": 6, \"CharName\": \"ВЫ\", \"CharDamage\": 190, \"CharDots\": 0, \"DmgAll\": 190, "
          "\"Critical\": null, \"DPS\": 21}",
          "\"fight\": {\"number\": 2, \"first_line\": 4, \"last_line\": 6, \"start\": \"2026.12.09 "
          "21:20:00\", "
          "\"end\": \"2026.12.09 21:20:09\", \"duration\": 9, \"damage\": 190, \"target\": \"Волк\", "
          "\"error\": null}\n}\n",
          "\"progress_max\": 1,"})
        EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
    // 300 over 157 s shows as 2 ДПС and 45 as 0. The summon section is empty because this log has
    // no Идол line.
    EXPECT_EQ(RunTool("analyze Chat.log --fight 1 --gap 180 --format report", dir.path()).out,
              "Урон персонажей(в т.ч. доты), бой №1 21:14:03–21:16:40 (2:37):\r\nВЫ - 300 (0) 2 ДПС\r\n"
              "Мира - 45 (45) 0 ДПС\r\n\r\r\nУрон от ГС:\r\n");
    // A fight adds the DPS column. Critical stays blank because --stats was not given.
    EXPECT_EQ(RunTool("analyze Chat.log --fight 2 --gap 180 --format csv", dir.path()).out,
              "CharClass,CharName,CharDamage,CharDots,DmgAll,Critical,DPS\r\n6,ВЫ,190,0,190,,21\r\n");
    const auto table = RunTool("analyze Chat.log --fight 2 --gap 180", dir.path());
    // 0:09 is fight 2's nine seconds.
    EXPECT_NE(table.out.find("Бой №2  21:20:00–21:20:09  0:09  Волк"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("ВЫ          190   21"), std::string::npos) << table.out;
}

TEST_F(Fights, FightNumbersAndMissingLogs) {
    struct Case {
        const char* arguments;
        int exitCode;
    };
    // These are usage errors and exit with 2: a fight number outside 1 to the fight count, a
    // non-numeric fight number, a negative gap, --fight on fights and the report format on fights.
    // A missing log exits with 3 for every command.
    for (const Case& c : {Case{"analyze Chat.log --fight 4 --gap 180", 2},
                          Case{"analyze Chat.log --fight 0", 2}, Case{"analyze Chat.log --fight x", 2},
                          Case{"fights Chat.log --gap -1", 2}, Case{"fights Chat.log --fight 1", 2},
                          Case{"fights Chat.log --format report", 2}, Case{"fights missing.log", 3},
                          Case{"analyze missing.log --fight 1", 3}, Case{"follow missing.log", 3}})
        EXPECT_EQ(RunTool(c.arguments, dir.path()).exitCode, c.exitCode) << c.arguments;
    // Captured::Errors collects the error stream, where the message names how many fights the log
    // has.
    const std::string message =
        RunTool("analyze Chat.log --fight 4 --gap 180", dir.path(), Captured::Errors).out;
    EXPECT_NE(message.find("the log has 3 fights"), std::string::npos) << message;
}

// The breakdown of the sample log: the JSON layout outside tools read, its sums against analyze's, and
// the formats and exit codes.
TEST(Breakdown, OfTheSampleLog) {
    // A directory of the test's own, as under Wine a path of the build machine names another place.
    ScratchDir copy;
    const std::filesystem::path& resources = copy.path();
    // Only the file names are kept, so the sample Chat.log lands beside the two lists.
    for (const char* file : {"dots.txt", "skills.txt", "samples/Chat.log"})
        std::filesystem::copy_file(std::filesystem::path(TALLYSCOPE_RESOURCES) / file,
                                   resources / std::filesystem::path(file).filename());
    const auto fight = RunTool("breakdown Chat.log --fight 1 --format json", resources);
    EXPECT_EQ(fight.exitCode, 0);
    for (const char* expected :
         {"{\n  \"fight\": {\"number\": 1, \"first_line\": 1, \"last_line\": 134, ",
          "\n  \"targets\": [\n    {\"character\": \"ВЫ\", \"target\": \"Страж крепости\", \"damage\": "
          "26024},\n",
          "{\"character\": \"Ария\", \"target\": null, \"damage\": 345}",
          "\n  \"active\": [\n    {\"character\": \"ВЫ\", \"seconds\": 42, \"dps\": 620},\n",
          "\n  \"timeline\": {\"start\": \"20:41:10\", \"seconds\": 42, \"series\": [\n    "
          "{\"character\": \"ВЫ\", \"damage\": [",
          "]}\n  ]}\n}\n"})
        EXPECT_NE(fight.out.find(expected), std::string::npos) << expected << "\n" << fight.out;
    // The same run as analyze's: the character's targets add up to its DmgAll there.
    const auto analyzed = RunTool("analyze Chat.log --fight 1 --format json", resources);
    // 23997 skill damage plus 2027 dot damage is the 26024 that breakdown booked against Страж
    // крепости.
    EXPECT_NE(analyzed.out.find(
                  "\"CharName\": \"ВЫ\", \"CharDamage\": 23997, \"CharDots\": 2027, \"DmgAll\": 26024"),
              std::string::npos);

    // For the whole log there is no fight, so active is empty and timeline is null. --hide-mobs
    // removes Страж крепости as a character.
    const auto whole = RunTool("breakdown Chat.log --format json --hide-mobs --method 2", resources);
    EXPECT_EQ(whole.exitCode, 0);
    // The first 33 bytes run from the opening brace through the targets bracket.
    EXPECT_EQ(whole.out.substr(0, 33), "{\n  \"fight\": null,\n  \"targets\": [");
    EXPECT_NE(whole.out.find("\n  ],\n  \"active\": [],\n  \"timeline\": null\n}\n"), std::string::npos)
        << whole.out;
    EXPECT_EQ(whole.out.find("{\"character\": \"Страж крепости\""), std::string::npos) << "a mob, hidden";

    const auto csv = RunTool("breakdown Chat.log --fight 1 --format csv", resources);
    // The CSV starts with its header and ВЫ's row, with the same 26024.
    const std::string csvHead = "character,target,damage\r\nВЫ,Страж крепости,26024\r\n";
    EXPECT_EQ(csv.out.substr(0, csvHead.size()), csvHead);
    const auto table = RunTool("breakdown Chat.log --fight 1", resources);
    // The table output carries an active-DPS column heading.
    EXPECT_NE(table.out.find("Акт. ДПС"), std::string::npos) << table.out;

    struct Case {
        const char* arguments;
        int exitCode;
    };
    // breakdown refuses a fight past the log's count, the report format and --interval with 2, and
    // missing logs give 3.
    for (const Case& c :
         {Case{"breakdown Chat.log --fight 5", 2}, Case{"breakdown Chat.log --format report", 2},
          Case{"breakdown Chat.log --interval 10", 2}, Case{"breakdown missing.log", 3},
          Case{"breakdown missing.log --fight 1", 3}})
        EXPECT_EQ(RunTool(c.arguments, resources).exitCode, c.exitCode) << c.arguments;
}

TEST_F(Fights, BreakdownPrintsWhatWasBookedBeforeAnError) {
    // Fight 3 fails on its only line, yet the JSON is still printed, with the error in it, and the
    // exit code is 1.
    const auto json = RunTool("breakdown Chat.log --fight 3 --gap 180 --format json", dir.path());
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_NE(json.out.find("\"error\": \"'' is not a valid integer value\"}"), std::string::npos)
        << json.out;
}

#ifndef _WIN32
// The follower runs until it is stopped: here by the shell's timeout, which Windows has no match for.
// The reading itself is tested on every platform with the core.
TEST_F(Fights, FollowPrintsTheFightInProgressAsTheLogGrows) {
    dir.Write("Chat.log", LogText({"2026.12.09 21:20:00 : Ледяной шип IV: Волк получает 100 ед. урона."}));
    // timeout stops the follower after 3 seconds, which ends the stream the pipe reads, and error
    // output is discarded.
    const std::string command = "cd '" + dir.path().string() +
                                "' && timeout 3 '" TALLYSCOPE_CLI
                                "' follow Chat.log --interval 20 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    char line[1 << 16];
    // fgets waits until the follower prints its first object, the fight as it stands with one
    // line.
    ASSERT_TRUE(std::fgets(line, sizeof line, pipe));
    const std::string first = line;
    {
        std::ofstream more(dir.path() / "Chat.log", std::ios::app | std::ios::binary);
        // One full line and one line cut off without a line end are appended; only the complete
        // line counts in the next object.
        more << Cp(
            "2026.12.09 21:20:05 : Ледяной шип IV: Волк получает 90 ед. урона.\r\n"
            "2026.12.09 21:20:06 : Ледяной шип IV: Волк получ");  // the game is still writing
    }
    ASSERT_TRUE(std::fgets(line, sizeof line, pipe));
    const std::string second = line;
    ::pclose(pipe);
    EXPECT_NE(first.find("\"DmgAll\": 100, \"Critical\": null, \"DPS\": 100}"), std::string::npos) << first;
    EXPECT_NE(second.find("\"DmgAll\": 190, \"Critical\": null, \"DPS\": 38}"), std::string::npos) << second;
    EXPECT_NE(second.find("\"fight\": {\"number\": 1, \"first_line\": 1, \"last_line\": 2,"),
              std::string::npos);
    EXPECT_EQ(second.find('\n'), second.size() - 1) << "one object a line";
}
#endif

TEST(CommandLine, Options) {
    struct Case {
        std::vector<std::string> arguments;
        bool valid;
        std::int32_t calcType, showAdvanced;
    };
    // --method 2 gives calcType 1 and --stats gives showAdvanced 1, while --calc-type and
    // --show-advanced set their values directly. Options may come before the log path, but a
    // second path, an unknown option or an unknown command is refused. --method 3 is out of range,
    // and fights takes --method too.
    const Case cases[] = {
        {{"analyze", "a.log"}, true, 0, 0},
        {{"analyze", "a.log", "--calc-type", "2", "--show-advanced", "-1"}, true, 2, -1},
        {{"analyze", "--method", "2", "a.log", "--stats"}, true, 1, 1},
        {{"analyze", "a.log", "--calc-type", "x"}, false, 0, 0},
        {{"analyze", "a.log", "--method", "3"}, false, 0, 0},
        {{"analyze", "a.log", "b.log"}, false, 0, 0},
        {{"analyze", "a.log", "--bogus"}, false, 0, 0},
        {{"report", "a.log"}, false, 0, 0},
        {{"fights", "a.log", "--gap", "45", "--method", "2"}, true, 1, 0},
        {{"analyze", "a.log", "--fight", "2", "--gap", "0"}, true, 0, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = cli::ParseCommandLine(c.arguments);
        // A failing case is identified by its argument count.
        ASSERT_EQ(parsed.options.has_value(), c.valid) << c.arguments.size();
        if (!c.valid)
            continue;
        EXPECT_EQ(parsed.options->logPath, "a.log");
        EXPECT_EQ(parsed.options->settings.calcType, c.calcType);
        EXPECT_EQ(parsed.options->settings.showAdvanced, c.showAdvanced);
    }
}

}  // namespace
}  // namespace tally

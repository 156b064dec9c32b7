// tallyscope history as its users drive it: a stored fight shows exactly what analyze --fight printed,
// in every format and with either method, and the commands' errors and exit codes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "run_tool.h"
#include "test_support.h"

namespace tally {
namespace {

using test::Captured;
using test::LogText;
using test::RunTool;
using test::ScratchDir;

// Opens the file in binary mode, so the CR LF endings and the code-page bytes come back exactly as
// written; the two stream iterators read it from start to end into one string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The output without the status line, which holds the elapsed time of the run.
std::string WithoutElapsedTime(const std::string& out) {
    // std::getline drops each "\n" and the loop puts it back. A last line without one therefore
    // gains one, and a "\r" stays inside its line. Both outputs compared go through the same
    // steps, so neither difference can make them unequal.
    std::istringstream in(out);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.find("Время выполнения: ") == std::string::npos)
            kept += line + "\n";
    return kept;
}

// The search resumes one byte past each match, so matches that overlap count separately: "aa" in
// "aaa" counts 2.
int CountOf(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Imports the log with each set of switches into one database and holds every fight's show against
// analyze --fight with the same switches: the fights keep their ids, so each import replaces them all.
void ExpectShowsAsAnalyzed(const ScratchDir& dir, const std::string& log, int fights) {
    // Covers both methods, with and without the stats and the hidden mobs, and one run that sets
    // the gap. Each show below is compared with an analyze run that uses the same switches.
    const char* switchSets[] = {"--method 1 --stats", "--method 2 --stats --hide-mobs",
                                "--method 1 --hide-mobs", "--method 2 --gap 30"};
    // Only the first import finds the database empty and adds the fights. Every later import must
    // report the same count as replaced and none added.
    bool first = true;
    for (const std::string switches : switchSets) {
        const auto imported = RunTool("history import " + log + " " + switches, dir.path());
        ASSERT_EQ(imported.exitCode, 0) << switches;
        EXPECT_EQ(imported.out, first ? "Добавлено боёв: " + std::to_string(fights) + ", заменено: 0\n"
                                      : "Добавлено боёв: 0, заменено: " + std::to_string(fights) + "\n");
        first = false;
        // The number of "id" keys in the list must stay at the fight count, which shows that a
        // replacing import adds no rows.
        EXPECT_EQ(CountOf(RunTool("history list --format json", dir.path()).out, "\"id\": "), fights);
        // Fight numbers start at 1, as analyze --fight counts them. The history ids of a fresh
        // database are compared against these same numbers.
        for (int number = 1; number <= fights; ++number)
            for (const std::string format : {"table", "json", "csv", "report"}) {
                const auto shown =
                    RunTool("history show " + std::to_string(number) + " --format " + format, dir.path());
                const auto analyzed = RunTool("analyze " + log + " --fight " + std::to_string(number) + " " +
                                                  switches + " --format " + format,
                                              dir.path());
                EXPECT_EQ(shown.exitCode, 0);
                // The status line holds the run's elapsed time, which differs from run to run, so
                // it is dropped from both outputs before they are compared.
                EXPECT_EQ(WithoutElapsedTime(shown.out), WithoutElapsedTime(analyzed.out))
                    << switches << " fight " << number << " " << format;
            }
    }
}

// Before each test, copies the two reference tables and the sample log into a fresh scratch
// directory, so each test starts with no history database.
class HistoryTool : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"dots.txt", "skills.txt"})
            dir.Write(name, ReadBytes(std::filesystem::path(TALLYSCOPE_RESOURCES) / name));
        dir.Write("Chat.log",
                  ReadBytes(std::filesystem::path(TALLYSCOPE_RESOURCES) / "samples" / "Chat.log"));
    }
    ScratchDir dir;
};

TEST_F(HistoryTool, TheSampleLogShowsAsAnalyzed) {
    // The fight count comes from the "number" keys of the fights command's JSON, which splits the
    // log as analyze does.
    const std::string fights = RunTool("fights Chat.log --format json", dir.path()).out;
    ExpectShowsAsAnalyzed(dir, "Chat.log", CountOf(fights, "\"number\": "));
}

TEST_F(HistoryTool, AGeneratedLogShowsAsAnalyzed) {
#ifndef TALLYSCOPE_LOGGEN
    GTEST_SKIP() << "the log generator is built with the benchmarks";
#else
    // The generator is run by path from the test's own working directory, and its output is named
    // absolutely inside the scratch directory. Both paths are quoted so that spaces survive the
    // shell.
    const auto generator = std::filesystem::absolute(TALLYSCOPE_LOGGEN).make_preferred();
    std::string command = "\"";
    command += generator.string();
    command += "\" --size 120K --seed 23 --fight-lines 20:300 --rest 20:40 -o \"";
    command += (dir.path() / "generated.log").string();
    command += '"';
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string fights = RunTool("fights generated.log --format json", dir.path()).out;
    const int count = CountOf(fights, "\"number\": ");
    // More than two fights, so that replacing and showing by id are exercised across several
    // fights.
    ASSERT_GT(count, 2);
    ExpectShowsAsAnalyzed(dir, "generated.log", count);
#endif
}

TEST_F(HistoryTool, ListDeleteAndUnknownIds) {
    EXPECT_EQ(RunTool("history list --format json", dir.path()).out, "{\"fights\": []}\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "history.db"));  // listing makes no database
    // With no history at all, show exits 2, as it does for any id it does not find.
    EXPECT_EQ(RunTool("history show 1", dir.path()).exitCode, 2);
    ASSERT_EQ(RunTool("history import Chat.log --db mine.db", dir.path()).exitCode, 0);
    const std::string listed = RunTool("history list --db mine.db --format json", dir.path()).out;
    // The sample log holds four fights, so the newest one gets id 4. The record of fight 3 must
    // carry its times, damage, target and the default settings.
    EXPECT_NE(listed.find("{\"id\": 4, \"log\": "), std::string::npos) << listed;
    EXPECT_NE(
        listed.find(
            "\"number\": 3, \"date\": \"2026.12.09\", \"start\": \"2026.12.09 21:14:03\", \"end\": "
            "\"2026.12.09 21:16:39\", \"duration\": 156, \"damage\": 561192, \"target\": "
            "\"Тёмный жрец\", \"calc_type\": 0, \"show_advanced\": 0, \"hide_mobs\": false, \"gap\": 30}"),
        std::string::npos)
        << listed;
    EXPECT_LT(listed.find("\"id\": 4"), listed.find("\"id\": 1"));  // newest first

    // Only ids 1 to 4 exist after the import, so show 5 is an unknown id.
    EXPECT_EQ(RunTool("history show 5 --db mine.db", dir.path()).exitCode, 2);
    // One unknown id fails the whole command: the CSV count right below still finds all four
    // fights.
    EXPECT_EQ(RunTool("history delete 2 9 --db mine.db", dir.path()).exitCode, 2);  // deletes nothing
    // Each CSV row ends with CR LF, so the count is one header plus one row per fight.
    EXPECT_EQ(CountOf(RunTool("history list --db mine.db --format csv", dir.path()).out, "\r\n"), 1 + 4);
    const auto deleted = RunTool("history delete 2 3 --db mine.db", dir.path());
    EXPECT_EQ(deleted.exitCode, 0);
    EXPECT_EQ(CountOf(RunTool("history list --db mine.db --format csv", dir.path()).out, "\r\n"), 1 + 2);
    EXPECT_EQ(RunTool("history show 2 --db mine.db", dir.path()).exitCode, 2);
    // Stored again, a deleted fight is a new one: ids are never given twice.
    EXPECT_EQ(RunTool("history import Chat.log --db mine.db", dir.path()).out,
              "Добавлено боёв: 2, заменено: 2\n");
    // Deleting ids 2 and 3 left ids 1 and 4. The two fights stored again take 5 and 6 rather than
    // reusing 2 and 3, and the other two are replaced in place.
    EXPECT_NE(RunTool("history list --db mine.db --format json", dir.path()).out.find("\"id\": 6"),
              std::string::npos);
}

TEST_F(HistoryTool, UsageErrorsAndAMissingLog) {
    // Each of these is a usage error and exits 2. A log that cannot be found exits 3, and help
    // exits 0.
    for (const char* arguments :
         {"history", "history export", "history show", "history show x", "history show 0", "history delete",
          "history list --format report", "history import Chat.log --format json", "history import",
          "history show 1 2", "history list --db"})
        EXPECT_EQ(RunTool(arguments, dir.path()).exitCode, 2) << arguments;
    EXPECT_EQ(RunTool("history import missing.log", dir.path()).exitCode, 3);
    EXPECT_EQ(RunTool("history --help", dir.path()).exitCode, 0);
}

TEST_F(HistoryTool, ADatabaseThatCannotBeOpenedIsLeftAsItWas) {
    const std::string garbage = "this is not a database, it is a note\n";
    dir.Write("history.db", garbage);
    for (const char* arguments :
         {"history list", "history show 1", "history delete 1", "history import Chat.log"}) {
        // Reads the error stream, where the message about the database is written.
        const auto result = RunTool(arguments, dir.path(), Captured::Errors);
        // Every command, reading or writing, stops with exit code 1 before touching the file,
        // whose bytes must stay exactly the garbage written.
        EXPECT_EQ(result.exitCode, 1) << arguments;
        EXPECT_NE(result.out.find("cannot be opened"), std::string::npos) << result.out;
        EXPECT_EQ(ReadBytes(dir.path() / "history.db"), garbage) << arguments;
    }
    // The four entries are the three files from SetUp and history.db, so no second file was made
    // beside the database.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);  // nothing set aside
}

}  // namespace
}  // namespace tally

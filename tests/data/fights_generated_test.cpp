// Fights of generated logs, through the command-line tool as its users drive it: for every fight,
// `analyze --fight N` prints the run over a file that holds only that fight's lines, started from who
// was who after the lines before the fight (booked one by one here, apart from the tool's notes). The
// logs have rests around the idle gap, and lines without a date that cross midnight and the new year.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "result_writers.h"
#include "tallyscope/reference_tables.h"
#include "test_support.h"

namespace tally {
namespace {

using test::ScratchDir;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// The output without the status line, which holds the elapsed time.
std::string WithoutStatus(std::string json) {
    return std::regex_replace(json, std::regex("\"status\": \"[^\"]*\""), "\"status\": \"\"");
}

// What `analyze --fight` should print for fight: the run over a file of its lines alone, started from
// who was who after the lines before it.
std::string ExpectedFightJson(const std::string& log, const Fight& fight, const cli::AnalyzeOptions& options,
                              ScratchDir& dir) {
    AnalysisTables tables;
    LoadReferenceTables(tables.mtDots, tables.mtSkills, options.dotsFile, options.skillsFile);
    const PriorKnowledge prior =
        test::KnowledgeAfterLines(log, fight.firstLine - 1, tables, options.settings);
    const auto cut =
        dir.Write("fight.log", log.substr(fight.beginOffset, fight.endOffset - fight.beginOffset));
    tables.mtList.SetFiltered(options.hideMobs);
    test::RecordingFeedback feedback;
    cli::RunOutcome outcome;
    try {
        RunScope scope;
        scope.prior = &prior;
        AnalysisRun(cut, tables, options.settings, feedback, scope);
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    outcome.progressMax = feedback.progressMax;
    cli::FightOutcome shown{fight, 0, outcome.error};
    for (const CharacterRow& row : tables.mtList.Rows())
        shown.damage += row.dmgAll;
    std::ostringstream out;
    cli::WriteJson(out, tables, outcome, &shown);
    return out.str();
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

TEST(GeneratedFights, EachFightStartsFromWhoWasWhoBeforeIt) {
    const std::string tool = "'" TALLYSCOPE_CLI "'";
    const std::string dots = TALLYSCOPE_RESOURCES "/dots.txt";
    const std::string skills = TALLYSCOPE_RESOURCES "/skills.txt";
    const std::string lists = " --dots '" + dots + "' --skills '" + skills + "'";
    const char* logs[] = {
        "--size 200K --seed 7 --fight-lines 20:300 --rest 24:36",
        "--size 150K --seed 8 --fight-lines 20:200 --rest 10:60 --undated --start '2026.12.31 23:50:00'",
    };
    const char* switches[] = {"--method 1 --stats", "--method 2 --stats --hide-mobs",
                              "--method 1 --hide-mobs"};
    for (const char* generate : logs) {
        ScratchDir dir;
        const auto path = dir.path() / "Chat.log";
        ASSERT_EQ(std::system(("'" TALLYSCOPE_LOGGEN "' " + std::string(generate) + " -o '" + path.string() +
                               "' 2>/dev/null")
                                  .c_str()),
                  0);
        const std::string log = ReadBytes(path);
        const auto fights = SplitLogIntoFights(path, kDefaultFightGap);
        ASSERT_GE(fights.size(), 4u) << generate;
        for (const char* switched : switches) {
            std::vector<std::string> arguments = {"analyze", path.string(), "--dots",
                                                  dots,      "--skills",    skills};
            for (const std::string& word : Words(switched))
                arguments.push_back(word);
            const auto parsed = cli::ParseCommandLine(arguments);
            ASSERT_TRUE(parsed.options) << parsed.error;
            for (const Fight& fight : fights) {
                const std::string shown =
                    Output(tool + " analyze '" + path.string() + "' --fight " + std::to_string(fight.number) +
                           " --format json " + switched + lists);
                EXPECT_EQ(WithoutStatus(shown),
                          WithoutStatus(ExpectedFightJson(log, fight, *parsed.options, dir)))
                    << generate << ", " << switched << ", fight " << fight.number;
            }
        }
    }
}

}  // namespace
}  // namespace tally

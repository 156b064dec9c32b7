// tallyscope analyze: reads a chat log and prints the damage of every character, over the whole log
// or one fight. tallyscope fights: lists the fights of a log. tallyscope follow: shows the fight in
// progress while the game writes the log. tallyscope breakdown: where each character's damage went, over
// the whole log or one fight. tallyscope history: keeps fights in a database and shows them again.

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "analysis_steps.h"
#include "breakdown_command.h"
#include "command_line.h"
#include "follow_command.h"
#include "history_command.h"
#include "result_writers.h"
#include "standard_streams.h"
#include "tallyscope/platform.h"

namespace {

using namespace tally;

using namespace tally::cli;

// ChooseFight returns an exit code when it has already ended the command itself. Otherwise fight
// stays empty for a whole-log run, and the fight and prior are passed to RunOnce only when a fight
// was chosen.
int Analyze(const cli::AnalyzeOptions& options) {
    AnalysisTables tables;
    PrepareTables(options, tables);

    std::optional<cli::FightOutcome> fight;
    PriorKnowledge prior;
    if (const auto exitCode = ChooseFight(options, tables, fight, prior))
        return *exitCode;

    const cli::RunOutcome outcome =
        RunOnce(options, tables, fight ? &fight->fight : nullptr, fight ? &prior : nullptr);
    // The fight's damage is the mtList total read right after its run. The run's error is kept
    // with it so the fight entry of the output carries it.
    if (fight) {
        fight->damage = TotalDamage(tables.mtList);
        fight->error = outcome.error;
    }
    cli::WriteResult(std::cout, options.format, tables, outcome, fight ? &*fight : nullptr);
    std::cout.flush();
    // The table format prints the error under the table itself, so only the other formats repeat
    // it on stderr. The flush above puts the result on stdout before that message.
    if (outcome.error) {
        if (options.format != cli::OutputFormat::Table)
            std::cerr << "tallyscope: " << *outcome.error << "\n";
        return kRunFailed;
    }
    // A run that found no log file still writes its result before the no-file exit.
    if (outcome.status == kStatusNoFile)
        return NoLogFile(options);
    return kCompleted;
}

// Splits the log into fights and runs each one separately on the same tables, passing what the
// notes knew before that fight's index. Because the tables are reused, each fight's TotalDamage
// must be read right after its own RunOnce.
int ListFights(const cli::AnalyzeOptions& options) {
    const std::filesystem::path path(options.logPath);
    if (!platform::FileExists(path))
        return NoLogFile(options);
    AnalysisTables tables;
    PrepareTables(options, tables);
    std::vector<cli::FightOutcome> listing;
    const FightsOfLog read = ReadFights(options, tables);
    for (std::size_t index = 0; index < read.fights.size(); ++index) {
        const Fight& fight = read.fights[index];
        const PriorKnowledge prior = read.notes.Before(index);
        const cli::RunOutcome outcome = RunOnce(options, tables, &fight, &prior);
        listing.push_back({fight, TotalDamage(tables.mtList), outcome.error});
    }
    // Report has no fights form of its own, so it prints the same table as Table.
    switch (options.format) {
        case cli::OutputFormat::Json:
            cli::WriteFightsJson(std::cout, options.gap, listing);
            break;
        case cli::OutputFormat::Csv:
            cli::WriteFightsCsv(std::cout, listing);
            break;
        case cli::OutputFormat::Report:
        case cli::OutputFormat::Table:
            cli::WriteFightsTable(std::cout, listing);
            break;
    }
    std::cout.flush();
    // Every fight is printed before any error is reported. One failed fight makes the exit code
    // kRunFailed, while the other fights' results still appear.
    bool failed = false;
    for (const auto& entry : listing)
        if (entry.error) {
            failed = true;
            if (options.format != cli::OutputFormat::Table)
                std::cerr << "tallyscope: fight " << entry.fight.number << ": " << *entry.error << "\n";
        }
    return failed ? kRunFailed : kCompleted;
}

int Follow(const cli::AnalyzeOptions& options) {
    if (!platform::FileExists(std::filesystem::path(options.logPath)))
        return NoLogFile(options);
    AnalysisTables tables;
    PrepareTables(options, tables);
    return cli::FollowLog(options, tables);
}

}  // namespace

int main(int argc, char** argv) {
    // Sets every category from the user's environment, then puts numbers back to the C locale so
    // decimal points in the output stay '.'.
    std::setlocale(LC_ALL, "");  // the user's time format for the elapsed time
    std::setlocale(LC_NUMERIC, "C");
    tally::cli::PrepareStandardStreams();
    const std::vector<std::string> arguments = tally::cli::CommandLineArguments(argc, argv);
    // history parses its own arguments, so it is sent off before ParseCommandLine sees them.
    if (!arguments.empty() && arguments[0] == "history")
        return cli::RunHistoryCommand(arguments);
    const auto parsed = cli::ParseCommandLine(arguments);
    if (parsed.helpRequested) {
        std::cout << cli::kUsage;
        return kCompleted;
    }
    if (!parsed.options) {
        std::cerr << "tallyscope: " << parsed.error << "\n\n" << cli::kUsage;
        return kUsageError;
    }
    // Any std::exception from a command ends with its message on stderr and kRunFailed. Usage
    // errors were already answered above with kUsageError.
    try {
        switch (parsed.options->command) {
            case cli::Command::Fights:
                return ListFights(*parsed.options);
            case cli::Command::Follow:
                return Follow(*parsed.options);
            case cli::Command::Breakdown:
                return cli::Breakdown(*parsed.options);
            // Analyze leaves the switch so that it runs after it, while every enumerator still has
            // a case.
            case cli::Command::Analyze:
                break;
        }
        return Analyze(*parsed.options);
    } catch (const std::exception& error) {
        std::cerr << "tallyscope: " << error.what() << "\n";
        return kRunFailed;
    }
}

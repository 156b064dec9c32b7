/*
 * Shared steps of the commands: loading the reference lists into the tables, one analysis run
 * whose feedback and thrown error are folded into a RunOutcome, reading the fights of a log,
 * choosing the --fight one with what was known before it, and printing a result in the chosen
 * format. The same AnalysisTables pass through all of them, so each run writes into tables that
 * the next step reads, and the callers call PrepareTables first.
 */
#include "analysis_steps.h"

#include <iostream>

#include "console_feedback.h"
#include "tallyscope/damage_report.h"
#include "tallyscope/platform.h"
#include "tallyscope/reference_tables.h"

namespace tally::cli {

void PrepareTables(const AnalyzeOptions& options, AnalysisTables& tables) {
    // A list that cannot be read is only reported. The mob filter below is set either way, and the
    // tables keep whatever was loaded.
    try {
        LoadReferenceTables(tables.mtDots, tables.mtSkills, platform::PathFromUtf8(options.dotsFile),
                            platform::PathFromUtf8(options.skillsFile));
    } catch (const std::exception& error) {
        std::cerr << "tallyscope: " << error.what() << "\n";
    }
    tables.mtList.SetFiltered(options.hideMobs);
}

int NoLogFile(const AnalyzeOptions& options) {
    std::cerr << "tallyscope: " << kStatusNoFile << " (" << options.logPath << ")\n";
    return kNoLogFile;
}

RunOutcome RunOnce(const AnalyzeOptions& options, AnalysisTables& tables, const Fight* fight,
                   const PriorKnowledge* prior, DamageBreakdown* breakdown) {
    ConsoleFeedback feedback;
    RunOutcome outcome;
    // Any exception from the run ends up in outcome.error instead of leaving the function, so the
    // status and progress maximum that the feedback collected up to that point are still returned.
    try {
        RunScope scope;
        scope.fight = fight;
        scope.prior = prior;
        scope.threads = options.threads;
        scope.breakdown = breakdown;
        AnalysisRun(platform::PathFromUtf8(options.logPath), tables, options.settings, feedback, scope);
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    outcome.status = feedback.status;
    outcome.progressMax = feedback.progressMax;
    return outcome;
}

FightsOfLog ReadFights(const AnalyzeOptions& options, AnalysisTables& tables) {
    AppSettings settings = options.settings;
    settings.showAdvanced = 0;  // who is who does not depend on the statistics
    return ReadFightsOfLog(platform::PathFromUtf8(options.logPath), options.gap, tables, settings,
                           options.threads);
}

std::optional<int> ChooseFight(const AnalyzeOptions& options, AnalysisTables& tables,
                               std::optional<FightOutcome>& fight, PriorKnowledge& prior) {
    // Without --fight there is nothing to choose. A successful choice also returns nothing, so
    // callers tell the two apart by whether fight was set.
    if (!options.fight)
        return std::nullopt;
    if (!platform::FileExists(platform::PathFromUtf8(options.logPath)))
        return NoLogFile(options);
    const FightsOfLog read = ReadFights(options, tables);
    const auto& fights = read.fights;
    // The parser keeps --fight at 1 or above, so only the upper bound is checked: --fight 3 on a
    // log of 2 fights prints an error and gives kUsageError, and a log with no fights rejects
    // every number.
    if (*options.fight > static_cast<int>(fights.size())) {
        std::cerr << "tallyscope: there is no fight " << *options.fight << ": the log has " << fights.size()
                  << (fights.size() == 1 ? " fight" : " fights") << " (gap " << options.gap << " s)\n";
        return kUsageError;
    }
    fight.emplace();
    // Fight numbers count from 1 and the list from 0, so --fight 2 takes fights[1] and the notes
    // from before index 1.
    fight->fight = fights[static_cast<std::size_t>(*options.fight - 1)];
    prior = read.notes.Before(static_cast<std::size_t>(*options.fight - 1));
    return std::nullopt;
}

std::int64_t TotalDamage(const CharacterTable& mtList) {
    std::int64_t total = 0;
    for (const CharacterRow& row : mtList.Rows())
        total += row.dmgAll;
    return total;
}

void WriteResult(std::ostream& out, OutputFormat format, AnalysisTables& tables, const RunOutcome& outcome,
                 const FightOutcome* fight) {
    // Only the JSON writer gets the whole FightOutcome; the others get just the Fight, or null for
    // the whole log.
    const Fight* shown = fight ? &fight->fight : nullptr;
    switch (format) {
        case OutputFormat::Json:
            WriteJson(out, tables, outcome, fight);
            break;
        case OutputFormat::Csv:
            WriteCsv(out, tables.mtList, shown);
            break;
        case OutputFormat::Report:
            out << (shown ? BuildFightDamageReport(tables.mtList, *shown) : BuildDamageReport(tables.mtList));
            break;
        case OutputFormat::Table:
            WriteTable(out, tables.mtList, outcome, shown);
            break;
    }
}

}  // namespace tally::cli

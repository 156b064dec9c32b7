/*
 * Runs the breakdown command. The tables are prepared, --fight is resolved, and one run books the
 * damage into a DamageBreakdown. The result is then printed in the chosen format, with Report
 * printed as the table.
 */
#include "breakdown_command.h"

#include <iostream>

#include "analysis_steps.h"
#include "breakdown_writers.h"
#include "tallyscope/damage_breakdown.h"

namespace tally::cli {

int Breakdown(const AnalyzeOptions& options) {
    AnalysisTables tables;
    PrepareTables(options, tables);
    std::optional<FightOutcome> fight;
    PriorKnowledge prior;
    if (const auto exitCode = ChooseFight(options, tables, fight, prior))
        return *exitCode;

    DamageBreakdown breakdown;
    const RunOutcome outcome =
        RunOnce(options, tables, fight ? &fight->fight : nullptr, fight ? &prior : nullptr, &breakdown);
    // Without --fight nothing has checked the log yet, so a missing file shows up here as the
    // run's status.
    if (outcome.status == kStatusNoFile)
        return NoLogFile(options);
    if (fight) {
        fight->damage = TotalDamage(tables.mtList);
        fight->error = outcome.error;
    }
    const BreakdownOutcome shown{breakdown, tables.mtList, fight ? &*fight : nullptr};
    switch (options.format) {
        case OutputFormat::Json:
            WriteBreakdownJson(std::cout, shown);
            break;
        case OutputFormat::Csv:
            WriteBreakdownCsv(std::cout, shown);
            break;
        case OutputFormat::Report:
        case OutputFormat::Table:
            WriteBreakdownTable(std::cout, shown);
            break;
    }
    // Output is flushed before any error goes to stderr. A failed run still prints what it booked
    // but exits with kRunFailed.
    std::cout.flush();
    if (outcome.error) {
        std::cerr << "tallyscope: " << *outcome.error << "\n";
        return kRunFailed;
    }
    return kCompleted;
}

}  // namespace tally::cli

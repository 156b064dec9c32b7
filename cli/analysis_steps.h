#pragma once
// The steps the commands share: the reference lists, one run over the log or a fight, and the fights
// of a log with who was who at each one's start.

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "command_line.h"
#include "result_writers.h"
#include "tallyscope/accounting.h"
#include "tallyscope/analysis_run.h"

namespace tally::cli {

enum ExitCode { kCompleted = 0, kRunFailed = 1, kUsageError = 2, kNoLogFile = 3 };

// The reference lists and the mob filter, as at the desktop start-up: a list that cannot be read stops
// the loading there and the program goes on with what it has.
void PrepareTables(const AnalyzeOptions& options, AnalysisTables& tables);

// Says that there is no log and returns kNoLogFile.
int NoLogFile(const AnalyzeOptions& options);

// A run over the whole log, or over one fight when fight is given, started from what the log showed
// before it.
// With breakdown, it also books where the damage went.
RunOutcome RunOnce(const AnalyzeOptions& options, AnalysisTables& tables, const Fight* fight,
                   const PriorKnowledge* prior = nullptr, DamageBreakdown* breakdown = nullptr);

// The log's fights and who was who at each one's start, from a run over the whole log into tables.
FightsOfLog ReadFights(const AnalyzeOptions& options, AnalysisTables& tables);

// The fight of --fight and who was who before it, from a run over the whole log into tables; an exit
// code when there is no log or no such fight. Nothing without --fight.
std::optional<int> ChooseFight(const AnalyzeOptions& options, AnalysisTables& tables,
                               std::optional<FightOutcome>& fight, PriorKnowledge& prior);

std::int64_t TotalDamage(const CharacterTable& mtList);

// What `analyze` prints in the given format, over the whole log or (with fight) one fight.
void WriteResult(std::ostream& out, OutputFormat format, AnalysisTables& tables, const RunOutcome& outcome,
                 const FightOutcome* fight);

}  // namespace tally::cli

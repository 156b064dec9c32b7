#pragma once
// The ways `tallyscope history list` prints the stored fights.

#include <ostream>
#include <vector>

#include "tallyscope/history/fight_record.h"

namespace tally::cli {

// {"fights": [{"id", "log", "number", "date", "start", "end", "duration", "damage", "target",
// "calc_type", "show_advanced", "hide_mobs", "gap"}, ...]}
void WriteHistoryJson(std::ostream& out, const std::vector<history::FightListing>& fights);
void WriteHistoryCsv(std::ostream& out, const std::vector<history::FightListing>& fights);
void WriteHistoryTable(std::ostream& out, const std::vector<history::FightListing>& fights);

}  // namespace tally::cli

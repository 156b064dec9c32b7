#pragma once
// The ways `tallyscope breakdown` prints where the damage went.

#include <ostream>

#include "result_writers.h"
#include "tallyscope/damage_breakdown.h"

namespace tally::cli {

// What a breakdown run gave: the breakdown, the character table of the same run (its order and mob
// filter are those of the output), and the fight it covers (none for the whole log).
struct BreakdownOutcome {
    const DamageBreakdown& breakdown;
    const CharacterTable& mtList;
    const FightOutcome* fight = nullptr;
};

// {"fight", "targets", "active", "timeline"}, names in UTF-8.
void WriteBreakdownJson(std::ostream& out, const BreakdownOutcome& outcome);
// One row per (character, target) pair.
void WriteBreakdownCsv(std::ostream& out, const BreakdownOutcome& outcome);
// The targets of every character, then the active time.
void WriteBreakdownTable(std::ostream& out, const BreakdownOutcome& outcome);

}  // namespace tally::cli

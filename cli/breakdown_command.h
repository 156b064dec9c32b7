#pragma once
// tallyscope breakdown: where each character's damage went (per target), over the whole log or one
// fight, and for a fight its damage per second over time and every character's active time.

#include "command_line.h"

namespace tally::cli {

// Prints the breakdown in the chosen format; the exit codes are those of analyze.
int Breakdown(const AnalyzeOptions& options);

}  // namespace tally::cli

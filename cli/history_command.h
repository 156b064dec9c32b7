#pragma once
// tallyscope history import|list|show|delete: the history of fights kept in a database.

#include <string>
#include <vector>

namespace tally::cli {

// Runs `history ...` (arguments[0] is "history") and returns the exit code.
int RunHistoryCommand(const std::vector<std::string>& arguments);

}  // namespace tally::cli

#pragma once
// A fight's bytes in its log: what identifies it, and its first and last line.

#include <filesystem>
#include <string>

#include "tallyscope/fights.h"
#include "tallyscope/history/fight_record.h"

namespace tally::history {

struct FightBytes {
    FightIdentity identity;
    std::string firstLine;  // Windows-1251, without the line end
    std::string lastLine;
};

// Reads the fight's bytes (beginOffset up to endOffset) from the log. Throws FileError when the log
// cannot be read or is shorter than the fight.
FightBytes ReadFightBytes(const std::filesystem::path& logPath, const Fight& fight);

}  // namespace tally::history

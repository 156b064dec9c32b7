#pragma once
// A fight as the history keeps it: where it came from, the switches it was calculated with, and every
// table its run left, so that a past fight is shown and printed exactly as it was when it was stored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tallyscope/accounting.h"
#include "tallyscope/analysis_run.h"
#include "tallyscope/damage_breakdown.h"
#include "tallyscope/fights.h"

namespace tally::history {

// What makes two fights the same fight: the bytes of the log from the first byte of its first line up
// to and including the line end of its last one, by their SHA-256 and their length.
struct FightIdentity {
    std::array<unsigned char, 32> digest{};
    std::uint64_t length = 0;
};

// The switches a fight was calculated with.
struct FightSwitches {
    std::int32_t calcType = 0;
    std::int32_t showAdvanced = 0;
    bool hideMobs = false;
    std::int64_t gap = kDefaultFightGap;
};

struct FightRecord {
    std::string logPath;  // UTF-8, as the calculation was given it
    FightIdentity identity;
    Fight fight;                // number, lines, offsets, times and main target
    std::string firstLineText;  // Windows-1251, without its line end
    std::string lastLineText;
    FightSwitches switches;

    // The run's last status text and its error, UTF-8, and the progress maximum it reported.
    std::string status;
    std::optional<std::string> error;
    std::int32_t progressMax = 0;

    // The tables as the run left them, rows in their order; hidden rows of mtList included.
    std::vector<CharacterRow> characters;
    std::vector<SkillStatRow> skillStats;
    std::vector<DotRow> dots;  // the DoT list with each DoT's last user
    std::vector<SkillRow> skills;
    OwnerClassVotes ownerClassVotes{};
    ClassDotPool classDotPool{};
    // Where the damage went: per target, per second and the active times, as the fight's own run
    // booked it. None for a fight stored before the history kept breakdowns.
    std::optional<DamageBreakdown> breakdown;

    // The sum of DmgAll over every row.
    std::int64_t Damage() const;
};

// The record of a fight's run: the tables it left and the outcome it reported.
FightRecord RecordOfRun(const AnalysisTables& tables, const Fight& fight, const FightSwitches& switches);

// Fills emptied tables with a stored fight's tables, its mobs filter set as it was.
void RestoreTables(const FightRecord& record, AnalysisTables& tables);

// The date of a fight, "YYYY.MM.DD", when its first timed damage line wrote one.
std::optional<std::string> FightDate(const Fight& fight);

// A line of the history's list: a stored fight without its tables.
struct FightListing {
    std::int64_t id = 0;
    std::string logPath;
    int number = 0;
    std::optional<std::string> date;
    std::optional<std::string> start;  // as the log wrote them
    std::optional<std::string> end;
    std::optional<std::int64_t> duration;
    std::int64_t damage = 0;
    std::string target;  // UTF-8
    FightSwitches switches;
    // DmgAll per second of the players (classes 1..11) together, and of the log owner ("ВЫ").
    std::optional<std::int64_t> groupDps;
    std::optional<std::int64_t> ownerDps;
};

// Which fights the list shows: those with a character or a main target whose name holds the text
// (case does not matter), and whose date lies in the range (both ends included, "YYYY.MM.DD").
struct ListingFilter {
    std::string nameContains;  // UTF-8; empty for every fight
    std::optional<std::string> dateFrom;
    std::optional<std::string> dateTo;
    std::optional<std::size_t> limit;
};

}  // namespace tally::history

/*
 * Moves a fight's results between the analysis tables and a FightRecord. RecordOfRun copies the
 * four tables' rows, the class votes and the dot pool after a run. RestoreTables puts a record's
 * rows back so that the tables show the fight as they did then. Damage and FightDate derive a
 * listing's total and date from a record.
 */
#include "tallyscope/history/fight_record.h"

namespace tally::history {

// The sum of dmgAll over every character row, the fight's total as stored in its damage column.
std::int64_t FightRecord::Damage() const {
    std::int64_t total = 0;
    for (const CharacterRow& row : characters)
        total += row.dmgAll;
    return total;
}

FightRecord RecordOfRun(const AnalysisTables& tables, const Fight& fight, const FightSwitches& switches) {
    FightRecord record;
    record.fight = fight;
    record.switches = switches;
    record.characters = tables.mtList.Rows();
    record.skillStats = tables.mtAdv.Rows();
    record.dots = tables.mtDots.Rows();
    record.skills = tables.mtSkills.Rows();
    record.ownerClassVotes = tables.ownerClassVotes;
    record.classDotPool = tables.classDotPool;
    return record;
}

void RestoreTables(const FightRecord& record, AnalysisTables& tables) {
    tables.mtList.Clear();
    tables.mtAdv.Clear();
    tables.mtDots.Clear();
    tables.mtSkills.Clear();
    for (const CharacterRow& row : record.characters)
        tables.mtList.Append(row);
    for (const SkillStatRow& row : record.skillStats)
        tables.mtAdv.Append(row);
    for (const DotRow& row : record.dots)
        tables.mtDots.Append(row);
    for (const SkillRow& row : record.skills)
        tables.mtSkills.Append(row);
    tables.ownerClassVotes = record.ownerClassVotes;
    tables.classDotPool = record.classDotPool;
    // The character list's filter follows the hideMobs setting the fight was recorded with, so
    // hidden rows stay hidden after a restore.
    tables.mtList.SetFiltered(record.switches.hideMobs);
}

std::optional<std::string> FightDate(const Fight& fight) {
    // "2026.12.09 21:14:03": a line time with a date; "21:14:03" has none.
    constexpr std::size_t kDateLength = 10;
    // A fight with no start time, or with a start text of at most 10 characters such as a bare
    // 8-character time, has no date.
    if (!fight.start || fight.startText.size() <= kDateLength)
        return std::nullopt;
    return fight.startText.substr(0, kDateLength);
}

}  // namespace tally::history

/*
 * Builds the plain-text damage report, for the whole log or for one fight. It prints a heading,
 * then one line per visible character of classes 1 to 11 with total and dot damage, plus DPS when
 * the fight has a duration, then a separator and the visible summon rows. Every line ends in CRLF,
 * and names are converted from CP1251 to UTF-8. FightCaption and FightSummary format a fight's
 * number, clock span and duration, and the summary also adds the target.
 */
#include "tallyscope/damage_report.h"

#include "tallyscope/codepage.h"
#include "tallyscope/reference_tables.h"

namespace tally {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kPlayersHeading = "Урон персонажей(в т.ч. доты)";

// A null fight gives the whole-log report, with no caption after the heading and no DPS on any
// line.
std::string Report(CharacterTable& mtList, const Fight* fight) {
    std::string report(kPlayersHeading);
    if (fight)
        report += ", " + FightCaption(*fight);
    report += ':';
    report += kLineEnd;
    // Without a known duration no DPS is printed. With one, 300 damage over a 157-second fight
    // prints as 2 ДПС.
    const std::optional<std::int64_t> seconds = fight ? fight->Duration() : std::nullopt;
    // NextVisible is given pos + 1 so the search starts past the row just printed, and kNoRow ends
    // the walk.
    for (std::size_t pos = mtList.FirstVisible(); pos != kNoRow; pos = mtList.NextVisible(pos + 1)) {
        const CharacterRow& row = mtList.At(pos);
        // Only classes 1 to 11, the entries between ClassNames' first and last, are listed here,
        // so class 0 rows never appear and summon rows appear only in the second section.
        if (row.charClass < 1 || row.charClass > 11)
            continue;
        report += Cp1251ToUtf8(row.charName) + " - " + std::to_string(row.dmgAll) + " (" +
                  std::to_string(row.charDots) + ")";
        if (seconds) {
            report += ' ';
            report += std::to_string(DamagePerSecond(row.dmgAll, *seconds));
            report += " ДПС";
        }
        report += kLineEnd;
    }
    report += '\r';  // the separator line is a lone carriage return
    report += kLineEnd;
    report += "Урон от ГС:";
    report += kLineEnd;
    for (std::size_t pos = mtList.FirstVisible(); pos != kNoRow; pos = mtList.NextVisible(pos + 1)) {
        const CharacterRow& row = mtList.At(pos);
        if (row.charClass != kSummonClass)
            continue;
        report += Cp1251ToUtf8(row.charName) + " - " + std::to_string(row.dmgAll);
        report += kLineEnd;
    }
    // The walks leave the table standing on its last row.
    if (const std::size_t last = mtList.LastVisible(); last != kNoRow)
        mtList.SetCurrent(last);
    return report;
}

}  // namespace

std::string BuildDamageReport(CharacterTable& mtList) {
    return Report(mtList, nullptr);
}

std::string BuildFightDamageReport(CharacterTable& mtList, const Fight& fight) {
    return Report(mtList, &fight);
}

// Built by appending: GCC 12 warns falsely about chains of operator+ on strings at -O3.
std::string FightCaption(const Fight& fight) {
    std::string caption = "бой №";
    caption += std::to_string(fight.number);
    // Duration having a value is taken to mean that start and end are both set, since both are
    // dereferenced here.
    if (const auto seconds = fight.Duration()) {
        caption += ' ';
        caption += FormatTimeOfDay(*fight.start);
        caption += "–";
        caption += FormatTimeOfDay(*fight.end);
        caption += " (";
        caption += FormatDuration(*seconds);
        caption += ')';
    }
    return caption;
}

std::string FightSummary(const Fight& fight) {
    std::string summary = "№";
    summary += std::to_string(fight.number);
    if (const auto seconds = fight.Duration()) {
        summary += "  ";
        summary += FormatTimeOfDay(*fight.start);
        summary += "–";
        summary += FormatTimeOfDay(*fight.end);
        summary += "  ";
        summary += FormatDuration(*seconds);
    }
    // An empty target adds nothing, not even the spacing.
    if (!fight.target.empty()) {
        summary += "  ";
        summary += Cp1251ToUtf8(fight.target);
    }
    return summary;
}

}  // namespace tally

/*
 * Prints a damage breakdown as JSON, CSV or text tables, always in the character table's order
 * from InTableOrder. Every writer skips characters without booked damage in the per-target part.
 * The active-time and timeline parts appear only for a fight whose breakdown has a timeline, and
 * there they list every character, with zero or empty values for those without damage.
 */
#include "breakdown_writers.h"

#include <cmath>
#include <string>
#include <vector>

#include "tallyscope/codepage.h"
#include "tallyscope/damage_report.h"

namespace tally::cli {
namespace {

std::string TargetJson(const std::string& target) {
    // An empty target name is written as JSON null.
    return target.empty() ? "null" : JsonText(target);
}

// The active seconds and active damage per second of a character; none without a timeline.
struct Active {
    std::int64_t seconds = 0;
    std::optional<std::int64_t> dps;
};

Active ActiveOf(const ShownBreakdown& shown) {
    Active active;
    if (shown.damage)
        active.seconds = DamageBreakdown::ActiveSecondsOf(*shown.damage);
    // The rate is computed only for a positive active time, so a character with no timeline or no
    // active second gets no value rather than a division by zero.
    if (active.seconds > 0)
        active.dps = DamagePerSecond(shown.dmgAll, active.seconds);
    return active;
}

// A share of a whole in percent, with one decimal.
std::string Percent(std::int64_t part, std::int64_t whole) {
    if (whole == 0)
        return "";
    // The ratio is scaled so that 10000 stands for one percent. Part 1 of whole 3 gives 333333.33,
    // rounded to 333333, that is 33.3333 %, which is then formatted with one decimal. A zero whole
    // gives an empty cell instead.
    const double tenThousandthsOfPercent = static_cast<double>(part) * 1e6 / static_cast<double>(whole);
    return FormatFixed4(std::llround(tenThousandthsOfPercent), 1) + " %";
}

}  // namespace

void WriteBreakdownJson(std::ostream& out, const BreakdownOutcome& outcome) {
    const std::vector<ShownBreakdown> shown = InTableOrder(outcome.breakdown, outcome.mtList);
    const bool timeline = outcome.fight && outcome.breakdown.HasTimeline();
    out << "{\n  \"fight\": " << (outcome.fight ? FightJson(*outcome.fight) : "null")
        << ",\n  \"targets\": [";
    // The separator starts without a comma and gains one after the first element. Checking its
    // first character later tells whether the array got any element, so an empty array closes as
    // [] and a filled one closes on its own line.
    const char* separator = "\n    ";
    for (const ShownBreakdown& character : shown) {
        if (!character.damage)
            continue;
        for (const auto& target : character.damage->targets) {
            out << separator << "{\"character\": " << JsonText(character.name)
                << ", \"target\": " << TargetJson(target.target) << ", \"damage\": " << target.damage << '}';
            separator = ",\n    ";
        }
    }
    out << (separator[0] == ',' ? "\n  ]" : "]") << ",\n  \"active\": [";
    separator = "\n    ";
    // Without a fight or a timeline the active array stays empty.
    if (timeline)
        for (const ShownBreakdown& character : shown) {
            const Active active = ActiveOf(character);
            out << separator << "{\"character\": " << JsonText(character.name)
                << ", \"seconds\": " << active.seconds
                << ", \"dps\": " << (active.dps ? std::to_string(*active.dps) : "null") << '}';
            separator = ",\n    ";
        }
    out << (separator[0] == ',' ? "\n  ]" : "]") << ",\n  \"timeline\": ";
    if (!timeline) {
        out << "null\n}\n";
        return;
    }
    const DamageBreakdown& breakdown = outcome.breakdown;
    // Points() is the number of seconds in the series, and each character's array gets that many
    // values, one per second counted from Start().
    out << "{\"start\": \"" << FormatTimeOfDay(breakdown.Start()) << "\", \"seconds\": " << breakdown.Points()
        << ", \"series\": [";
    separator = "\n    ";
    for (const ShownBreakdown& character : shown) {
        out << separator << "{\"character\": " << JsonText(character.name) << ", \"damage\": [";
        for (std::int64_t second = 0; second < breakdown.Points(); ++second) {
            const auto at = static_cast<std::size_t>(second);
            // A character without booked damage gets zeros for every second, so all series have
            // the same length.
            out << (second ? "," : "") << (character.damage ? character.damage->seconds[at] : 0);
        }
        out << "]}";
        separator = ",\n    ";
    }
    out << (separator[0] == ',' ? "\n  ]}" : "]}") << "\n}\n";
}

void WriteBreakdownCsv(std::ostream& out, const BreakdownOutcome& outcome) {
    // CSV lines end in CRLF, and names are converted from Windows-1251 to UTF-8 before going
    // through CsvField. An empty target is passed on as it is, with no dash as in the table.
    out << "character,target,damage\r\n";
    for (const ShownBreakdown& character : InTableOrder(outcome.breakdown, outcome.mtList)) {
        if (!character.damage)
            continue;
        for (const auto& target : character.damage->targets)
            out << CsvField(Cp1251ToUtf8(character.name)) << ',' << CsvField(Cp1251ToUtf8(target.target))
                << ',' << target.damage << "\r\n";
    }
}

void WriteBreakdownTable(std::ostream& out, const BreakdownOutcome& outcome) {
    const std::vector<ShownBreakdown> shown = InTableOrder(outcome.breakdown, outcome.mtList);
    if (outcome.fight) {
        const Fight& fight = outcome.fight->fight;
        out << "Бой №" << fight.number;
        // The time range and duration are printed only when both the start and the end of the
        // fight are known.
        if (fight.start && fight.end)
            out << ", " << FormatTimeOfDay(*fight.start) << "–" << FormatTimeOfDay(*fight.end) << " ("
                << FormatDuration(*fight.Duration()) << ")";
        out << "\n\n";
    }
    std::vector<std::vector<std::string>> cells;
    for (const ShownBreakdown& character : shown) {
        if (!character.damage)
            continue;
        bool first = true;
        for (const auto& target : character.damage->targets) {
            // The name appears only on a character's first target row, and an empty target is
            // shown as a dash. The share is of the character's total damage, dmgAll.
            cells.push_back({first ? Cp1251ToUtf8(character.name) : "",
                             target.target.empty() ? "—" : Cp1251ToUtf8(target.target),
                             std::to_string(target.damage), Percent(target.damage, character.dmgAll)});
            first = false;
        }
    }
    WriteColumns(out, {"Персонаж", "Цель", "Урон", "Доля"}, {false, false, true, true}, cells);
    // The active-time table follows only for a fight whose breakdown has a timeline.
    if (!outcome.fight || !outcome.breakdown.HasTimeline())
        return;
    out << '\n';
    cells.clear();
    for (const ShownBreakdown& character : shown) {
        const Active active = ActiveOf(character);
        cells.push_back({Cp1251ToUtf8(character.name), std::to_string(character.dmgAll),
                         FormatDuration(active.seconds), active.dps ? std::to_string(*active.dps) : ""});
    }
    WriteColumns(out, {"Персонаж", "Урон", "Акт. время", "Акт. ДПС"}, {false, true, true, true}, cells);
}

}  // namespace tally::cli

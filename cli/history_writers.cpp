/*
 * Prints the listing of stored fights in one of three forms: a JSON object with one entry per
 * fight, CSV with a header row and CRLF line ends, or aligned columns for a terminal. Each writer
 * keeps the order of the FightListing vector it is given. An absent optional value becomes null in
 * JSON and an empty field in CSV or the table. Quoting, escaping and column widths come from
 * JsonString, CsvField and WriteColumns in the result writers.
 */
#include "history_writers.h"

#include "result_writers.h"
#include "tallyscope/line_time.h"
#include "tallyscope/platform.h"

namespace tally::cli {
namespace {

// An absent value is JSON null. A present string is quoted and escaped by JsonString, and any
// other type is written by std::to_string, so T must be a string or an arithmetic type.
template <class T>
std::string JsonOptional(const std::optional<T>& value) {
    if (!value)
        return "null";
    if constexpr (std::is_same_v<T, std::string>)
        return JsonString(*value);
    else
        return std::to_string(*value);
}

// The same split for CSV, where an absent value is an empty field. In CSV a missing date and an
// empty one therefore look alike.
template <class T>
std::string CsvOptional(const std::optional<T>& value) {
    if (!value)
        return "";
    if constexpr (std::is_same_v<T, std::string>)
        return CsvField(*value);
    else
        return std::to_string(*value);
}

// Converts from UTF-8 to a filesystem path, keeps its last component and converts back; e.g.
// "logs/chat.txt" gives "chat.txt".
std::string FileName(const std::string& utf8Path) {
    return platform::PathToUtf8(platform::PathFromUtf8(utf8Path).filename());
}

}  // namespace

void WriteHistoryJson(std::ostream& out, const std::vector<history::FightListing>& fights) {
    out << "{\"fights\": [";
    // The first entry is preceded only by a newline and indent, and every later one by a comma
    // first, so no trailing comma is written.
    const char* separator = "\n  ";
    for (const history::FightListing& fight : fights) {
        // calc_type, show_advanced and gap are written as plain integers and hide_mobs as a JSON
        // boolean. groupDps and ownerDps are not part of the JSON entry.
        out << separator << "{\"id\": " << fight.id << ", \"log\": " << JsonString(fight.logPath)
            << ", \"number\": " << fight.number << ", \"date\": " << JsonOptional(fight.date)
            << ", \"start\": " << JsonOptional(fight.start) << ", \"end\": " << JsonOptional(fight.end)
            << ", \"duration\": " << JsonOptional(fight.duration) << ", \"damage\": " << fight.damage
            << ", \"target\": " << JsonString(fight.target) << ", \"calc_type\": " << fight.switches.calcType
            << ", \"show_advanced\": " << fight.switches.showAdvanced
            << ", \"hide_mobs\": " << (fight.switches.hideMobs ? "true" : "false")
            << ", \"gap\": " << fight.switches.gap << "}";
        separator = ",\n  ";
    }
    // An empty list closes on the same line as "{"fights": []}"; otherwise the closing bracket
    // gets its own line.
    out << (fights.empty() ? "]}\n" : "\n]}\n");
}

void WriteHistoryCsv(std::ostream& out, const std::vector<history::FightListing>& fights) {
    // Unlike the JSON, hide_mobs is written here as 1 or 0.
    out << "id,log,number,date,start,end,duration,damage,target,calc_type,show_advanced,hide_mobs,gap\r\n";
    for (const history::FightListing& fight : fights)
        out << fight.id << ',' << CsvField(fight.logPath) << ',' << fight.number << ','
            << CsvOptional(fight.date) << ',' << CsvOptional(fight.start) << ',' << CsvOptional(fight.end)
            << ',' << CsvOptional(fight.duration) << ',' << fight.damage << ',' << CsvField(fight.target)
            << ',' << fight.switches.calcType << ',' << fight.switches.showAdvanced << ','
            << (fight.switches.hideMobs ? 1 : 0) << ',' << fight.switches.gap << "\r\n";
}

void WriteHistoryTable(std::ostream& out, const std::vector<history::FightListing>& fights) {
    const std::vector<std::string> titles = {"ID",         "Дата", "Начало", "Длится", "Урон",
                                             "ДПС группы", "Цель", "Лог",    "Бой"};
    // Each flag matches the title at the same index: the numeric columns are right-aligned and the
    // text columns left-aligned.
    const std::vector<bool> rightAligned = {true, false, false, true, true, true, false, false, true};
    std::vector<std::vector<std::string>> cells;
    for (const history::FightListing& fight : fights) {
        // The time of day without the date, which has its own column.
        constexpr std::size_t kTimeOfDay = 8;  // "21:14:03"
        // Only the last eight bytes of a longer start text are kept; e.g. a 19-byte start keeps
        // bytes 11 through 18. A start of eight bytes or fewer is shown whole.
        const std::string start = !fight.start ? ""
                                  : fight.start->size() > kTimeOfDay
                                      ? fight.start->substr(fight.start->size() - kTimeOfDay)
                                      : *fight.start;
        // The log column shows only the file name, and the fight number is prefixed with "№". A
        // missing duration or group DPS leaves its cell blank.
        cells.push_back({std::to_string(fight.id), fight.date.value_or(""), start,
                         fight.duration ? FormatDuration(*fight.duration) : "", std::to_string(fight.damage),
                         fight.groupDps ? std::to_string(*fight.groupDps) : "", fight.target,
                         FileName(fight.logPath), "№" + std::to_string(fight.number)});
    }
    WriteColumns(out, titles, rightAligned, cells);
    // The count goes under the table and is printed even when there are no fights.
    out << "\nБоёв: " << fights.size() << '\n';
}

}  // namespace tally::cli

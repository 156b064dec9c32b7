#pragma once
// The rows of the mini-meter, worked out from a character table without any widget: who is shown, in
// which order, with which damage per second, share and bar, and the group's damage per second.
//
// The rows are sorted by damage per second over the view's seconds, or by total damage where the view
// has no duration; equal values keep the table's order. The first `rows` rows are shown, except that
// the log owner is always shown: when it ranks below them it takes the last place, with its own rank.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tally::ui {

// One character of the table shown.
struct MeterEntry {
    std::int32_t charClass = 0;
    std::string_view name;  // as the table holds it; copied only for the rows shown
    std::int64_t damage = 0;
    bool owner = false;  // the log owner, "ВЫ"
};

struct MeterOptions {
    int rows = 8;           // how many rows are shown, at least one
    bool showMobs = false;  // characters of class 0 are shown too
};

struct MeterRow {
    int rank = 0;  // from 1, in the order of all the characters shown
    std::int32_t charClass = 0;
    std::string name;
    std::int64_t damage = 0;
    std::optional<std::int64_t> dps;  // none where the view has no duration
    int sharePercent = 0;             // of the damage of every character that passes the filter
    double bar = 0;                   // the row's damage against the first row's, 0 to 1
    bool owner = false;
};

struct MeterRows {
    std::vector<MeterRow> rows;
    // The damage per second of the rows shown, added up; none where the view has no duration.
    std::optional<std::int64_t> groupDps;
};

// seconds: the view's time in combat; none or 0 orders by damage and leaves the damage per second out.
MeterRows BuildMeterRows(const std::vector<MeterEntry>& entries, std::optional<std::int64_t> seconds,
                         const MeterOptions& options);

}  // namespace tally::ui

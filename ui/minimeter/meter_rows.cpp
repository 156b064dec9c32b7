/*
 * Turns a character table into the mini-meter's rows in one pass: it filters the entries, sorts
 * pointers to them, picks which positions to show, then copies only the picked entries into rows.
 * The entries are not copied for sorting, so they must outlive the call. Shares, bars and the
 * group's damage per second are all worked out from the filtered, sorted list, never from the raw
 * table.
 */
#include "minimeter/meter_rows.h"

#include <algorithm>
#include <cmath>

#include "tallyscope/fights.h"

namespace tally::ui {

MeterRows BuildMeterRows(const std::vector<MeterEntry>& entries, std::optional<std::int64_t> seconds,
                         const MeterOptions& options) {
    // A duration of zero or less counts as none, so DamagePerSecond is never asked to divide by
    // zero seconds.
    const bool timed = seconds && *seconds > 0;
    // The owner is never filtered out: the player looks for its own row first.
    std::vector<const MeterEntry*> shown;
    shown.reserve(entries.size());
    std::int64_t total = 0;
    for (const MeterEntry& entry : entries) {
        if (entry.charClass == 0 && !options.showMobs && !entry.owner)
            continue;
        shown.push_back(&entry);
        // Negative damage adds nothing to the total. The shares of all filtered rows then add up
        // to about 100.
        total += std::max<std::int64_t>(entry.damage, 0);
    }
    // Without a duration every entry gets 0 here, so the sort below falls through to the damage
    // alone.
    auto dpsOf = [&](const MeterEntry& entry) { return timed ? DamagePerSecond(entry.damage, *seconds) : 0; };
    // The rounded damage per second ties more often than the damage: the damage breaks the tie.
    std::stable_sort(shown.begin(), shown.end(), [&](const MeterEntry* a, const MeterEntry* b) {
        const std::int64_t dpsA = dpsOf(*a);
        const std::int64_t dpsB = dpsOf(*b);
        if (dpsA != dpsB)
            return dpsA > dpsB;
        return a->damage > b->damage;
    });

    // A rows option of 0 or less still shows one row.
    const std::size_t limit = static_cast<std::size_t>(std::max(options.rows, 1));
    std::vector<std::size_t> picked;
    for (std::size_t pos = 0; pos < shown.size() && pos < limit; ++pos)
        picked.push_back(pos);
    if (shown.size() > limit) {
        // Only positions past the limit are searched. An owner already among the first `limit`
        // keeps its place. Example: rows 3 with the owner sorted sixth picks positions 0, 1 and 5,
        // shown with ranks 1, 2 and 6.
        const auto owner = std::find_if(shown.begin() + static_cast<std::ptrdiff_t>(limit), shown.end(),
                                        [](const MeterEntry* entry) { return entry->owner; });
        if (owner != shown.end())
            picked.back() = static_cast<std::size_t>(owner - shown.begin());
    }

    MeterRows result;
    // Set to 0 only when timed, so that the sum below has something to add to; untimed results
    // keep groupDps empty.
    if (timed)
        result.groupDps = 0;
    // The first row in sort order may not have the most damage when sorting by damage per second.
    // The clamp below then caps bars at 1.
    const std::int64_t first = shown.empty() ? 0 : shown.front()->damage;
    for (std::size_t pos : picked) {
        const MeterEntry& entry = *shown[pos];
        MeterRow row;
        // The rank comes from the position in the sorted list, so an owner moved into the last
        // place keeps its true rank.
        row.rank = static_cast<int>(pos) + 1;
        row.charClass = entry.charClass;
        row.name = std::string(entry.name);
        row.damage = entry.damage;
        row.owner = entry.owner;
        if (timed) {
            row.dps = dpsOf(entry);
            *result.groupDps += *row.dps;
        }
        // Example: 333 of a total of 1000 gives llround(33.3) = 33. The total counts every
        // filtered entry, not only the picked ones.
        if (total > 0)
            row.sharePercent =
                static_cast<int>(std::llround(static_cast<double>(std::max<std::int64_t>(entry.damage, 0)) *
                                              100.0 / static_cast<double>(total)));
        // Example: 450 against a first row of 1000 draws a bar of 0.45. With no damage in the
        // first row every bar stays 0.
        if (first > 0)
            row.bar = std::clamp(static_cast<double>(entry.damage) / static_cast<double>(first), 0.0, 1.0);
        result.rows.push_back(std::move(row));
    }
    return result;
}

}  // namespace tally::ui

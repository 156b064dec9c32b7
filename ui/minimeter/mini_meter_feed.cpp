/*
 * Reads the main grid's view through ShownResults and the grid's model and hands the result to the
 * window. A direct Refresh is used for the follow pass and SetOptions. Model signals go through
 * Schedule instead, which sets stale_ and queues one call, guarded by scheduled_. Since Refresh
 * clears stale_, a queued call that finds the rows already shown does nothing. Names are decoded
 * only after the rows are picked.
 */
#include "minimeter/mini_meter_feed.h"

#include "fights/shown_results.h"
#include "models/character_list_model.h"
#include "models/cp1251_text.h"
#include "tallyscope/vocabulary.h"

namespace tally::ui {

// The seconds come from the grid's model for every view, so the mini-meter divides by the same
// time as the grid.
MeterHeading ShownHeading(ShownResults& shown, const CharacterListModel& gridModel) {
    MeterHeading heading;
    heading.seconds = gridModel.combatSeconds();
    if (shown.CurrentFightShown()) {
        heading.viewName = QStringLiteral("Текущий бой");
    } else if (const auto fight = shown.ShownFight(); fight && *fight < shown.Fights().size()) {
        heading.viewName = QStringLiteral("Бой №%1").arg(shown.Fights()[*fight].number);
    } else {
        heading.viewName = QStringLiteral("Весь лог");
    }
    return heading;
}

std::vector<MeterEntry> ShownEntries(ShownResults& shown) {
    // Every row, whatever the grid's mob filter: the mini-meter has its own.
    const CharacterTable& table = shown.ShownCharacters();
    std::vector<MeterEntry> entries;
    entries.reserve(table.RowCount());
    // The names are views into the table's rows, so the entries must be used before the table
    // changes, as Refresh does at once.
    for (const CharacterRow& row : table.Rows())
        entries.push_back({row.charClass, row.charName, row.dmgAll, row.charName == phrase::kOwnerName.text});
    return entries;
}

MiniMeterFeed::MiniMeterFeed(ShownResults& shown, const CharacterListModel& gridModel,
                             MiniMeterWindow& window, QObject* parent)
    : QObject(parent), shown_(shown), gridModel_(gridModel), window_(window) {
    // Each of these model signals only marks the view as stale. Schedule decides whether and when
    // to read it.
    connect(&gridModel_, &QAbstractItemModel::modelReset, this, &MiniMeterFeed::Schedule);
    connect(&gridModel_, &QAbstractItemModel::layoutChanged, this, &MiniMeterFeed::Schedule);
    connect(&gridModel_, &QAbstractItemModel::dataChanged, this, &MiniMeterFeed::Schedule);
    connect(&gridModel_, &QAbstractItemModel::rowsInserted, this, &MiniMeterFeed::Schedule);
    connect(&gridModel_, &QAbstractItemModel::rowsRemoved, this, &MiniMeterFeed::Schedule);
}

void MiniMeterFeed::SetOptions(const MeterOptions& options) {
    options_ = options;
    Refresh();
}

void MiniMeterFeed::Schedule() {
    stale_ = true;
    // stale_ is set even when nothing is queued, so a hidden window or a pending call still knows
    // the view changed.
    if (scheduled_ || !window_.isVisible())
        return;
    // A table filled anew signals once per row: it is read once, after the filling.
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scheduled_ = false;
            // A direct Refresh between queuing and running clears stale_, and the queued call then
            // does nothing.
            if (stale_)
                Refresh();
        },
        Qt::QueuedConnection);
}

void MiniMeterFeed::Refresh() {
    // A hidden window is only marked as stale. SetShown refreshes it when it is shown.
    if (!window_.isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    // Counted only when the window is given rows, not when a call is skipped.
    ++refreshes_;
    MeterRows rows = BuildMeterRows(ShownEntries(shown_), gridModel_.combatSeconds(), options_);
    // The table holds Windows-1251; only the rows shown are decoded.
    for (MeterRow& row : rows.rows)
        row.name = FromCp1251(row.name).toStdString();
    window_.ShowView(ShownHeading(shown_, gridModel_), rows);
}

}  // namespace tally::ui

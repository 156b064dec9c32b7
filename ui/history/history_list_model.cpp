/*
 * Table model over the FightListing values fetched by the history window. SetFights swaps the
 * whole list under a model reset, and rows map one to one onto the vector. data turns each missing
 * optional field into empty text, so an incomplete listing shows blank cells rather than zeros.
 */
#include "history/history_list_model.h"

#include "tallyscope/line_time.h"
#include "tallyscope/platform.h"

namespace tally::ui {
namespace {

// "2026.12.09 21:14:03" or "21:14:03": the time of day is the last eight characters.
QString TimeOfDay(const std::optional<std::string>& text) {
    constexpr qsizetype kTimeOfDay = 8;
    return text ? QString::fromStdString(*text).right(kTimeOfDay) : QString();
}

QString Number(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QString();
}

}  // namespace

void HistoryListModel::SetFights(std::vector<history::FightListing> fights) {
    // A full reset: views drop their selection and read every row again.
    beginResetModel();
    fights_ = std::move(fights);
    endResetModel();
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent has no children, so views never ask for a second level.
    return parent.isValid() ? 0 : static_cast<int>(fights_.size());
}

int HistoryListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    // With no parent, rowCount() is the size of fights_, which guards the index cast below.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const history::FightListing& fight = fights_[static_cast<std::size_t>(index.row())];
    // Answered for every column, so a selected row's id can be read from any of its cells.
    if (role == kIdRole)
        return QVariant::fromValue<qlonglong>(fight.id);
    if (role == Qt::TextAlignmentRole) {
        // Duration and the two DPS columns are aligned right like numbers; the rest are aligned
        // left.
        const bool number =
            index.column() == Duration || index.column() == GroupDps || index.column() == OwnerDps;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case Date:
            return fight.date ? QString::fromStdString(*fight.date) : QString();
        case Start:
            return TimeOfDay(fight.start);
        case Duration:
            return fight.duration ? QString::fromStdString(FormatDuration(*fight.duration)) : QString();
        case Target:
            return QString::fromStdString(fight.target);
        case GroupDps:
            return Number(fight.groupDps);
        case OwnerDps:
            return Number(fight.ownerDps);
        case Log:
            // Only the file name of the stored path is shown, converted through the platform's
            // UTF-8 helpers.
            return QString::fromStdString(
                platform::PathToUtf8(platform::PathFromUtf8(fight.logPath).filename()));
        default:
            return {};
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by the Column enum, so its order must match Date through Log.
    static const char* const kTitles[ColumnCount] = {"Дата",       "Начало",   "Длится", "Цель",
                                                     "ДПС группы", "ДПС (ВЫ)", "Лог"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(kTitles[section]) : QVariant();
}

}  // namespace tally::ui

#pragma once
// The list of the history window: one row per stored fight, newest first.

#include <QAbstractTableModel>
#include <vector>

#include "tallyscope/history/fight_record.h"

namespace tally::ui {

class HistoryListModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { Date, Start, Duration, Target, GroupDps, OwnerDps, Log, ColumnCount };
    // The fight's id in the history, for every column.
    static constexpr int kIdRole = Qt::UserRole;

    explicit HistoryListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void SetFights(std::vector<history::FightListing> fights);
    const std::vector<history::FightListing>& Fights() const { return fights_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    std::vector<history::FightListing> fights_;
};

}  // namespace tally::ui

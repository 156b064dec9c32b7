#pragma once
// The two tables of the breakdown window's «Цели» tab: the characters with their active time, and the
// damage of every character per target, grouped by character in the order of the character list.

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "models/linked_table_model.h"
#include "tallyscope/damage_breakdown.h"

namespace tally::ui {

class ImgList;

class ActiveTableModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { Character, Damage, ActiveTime, ActiveDps, ColumnCount };

    explicit ActiveTableModel(const ImgList& images, QObject* parent = nullptr);

    // The characters shown, in their order; with a timeline, their active time.
    void setCharacters(std::vector<ShownBreakdown> characters, bool timeline);
    const std::vector<ShownBreakdown>& characters() const { return characters_; }
    // The row of a character, or -1.
    int rowOf(const std::string& name) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    struct Active {
        std::int64_t seconds = 0;
        std::optional<std::int64_t> dps;
    };
    const ImgList& images_;
    std::vector<ShownBreakdown> characters_;
    std::vector<Active> active_;
    bool timeline_ = false;
};

class TargetTableModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { Character, Target, Damage, Share, ColumnCount };

    explicit TargetTableModel(QObject* parent = nullptr);

    void setCharacters(const std::vector<ShownBreakdown>& characters);
    // The first row of a character's group, or -1.
    int firstRowOf(const std::string& name) const;
    // The character of a row.
    const std::string& characterOf(int row) const { return rows_[static_cast<std::size_t>(row)].character; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    struct Row {
        std::string character;
        std::string target;
        std::int64_t damage = 0;
        std::int64_t characterDamage = 0;
        bool firstOfCharacter = false;
    };
    std::vector<Row> rows_;
};

}  // namespace tally::ui

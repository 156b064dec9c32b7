/*
 * Two table models for the breakdown window, each filled from a list of ShownBreakdown by a full
 * model reset. ActiveTableModel has one row per character with total damage and, when there is a
 * timeline, active seconds and damage per second, computed once in setCharacters. TargetTableModel
 * flattens each character's targets into one row apiece and marks the first row of every
 * character, so the name appears once as the heading of its group. Both models give formatted text
 * under Qt::DisplayRole and plain names or numbers, without digit grouping or percent signs, under
 * RawValueRole.
 */
#include "breakdown/breakdown_models.h"

#include <QFont>
#include <QLocale>

#include "grid/img_list.h"
#include "models/cp1251_text.h"
#include "tallyscope/line_time.h"

namespace tally::ui {
namespace {

QString Number(std::int64_t value) {
    // Digit groups as the player's locale writes them: 1 234 567 in Russian.
    return QLocale().toString(static_cast<qlonglong>(value));
}

}  // namespace

ActiveTableModel::ActiveTableModel(const ImgList& images, QObject* parent)
    : QAbstractTableModel(parent), images_(images) {}

// active_ is rebuilt in step with characters_, so row r of each describes the same character and
// data() indexes both with one row. Active seconds are computed only when timeline is true and the
// character has damage detail; otherwise seconds keeps Active's default. A DPS value is computed
// only for a positive number of seconds, so a character with no active time gets no DPS and its
// cell stays blank.
void ActiveTableModel::setCharacters(std::vector<ShownBreakdown> characters, bool timeline) {
    beginResetModel();
    characters_ = std::move(characters);
    timeline_ = timeline;
    active_.clear();
    for (const ShownBreakdown& character : characters_) {
        Active active;
        if (timeline && character.damage)
            active.seconds = DamageBreakdown::ActiveSecondsOf(*character.damage);
        if (active.seconds > 0)
            active.dps = DamagePerSecond(character.dmgAll, active.seconds);
        active_.push_back(active);
    }
    endResetModel();
}

// Compares the raw cp1251 names. The first match wins, so a duplicated name resolves to its
// earlier row; the result is -1 when the name is absent.
int ActiveTableModel::rowOf(const std::string& name) const {
    for (std::size_t row = 0; row < characters_.size(); ++row)
        if (characters_[row].name == name)
            return static_cast<int>(row);
    return -1;
}

int ActiveTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(characters_.size());
}

int ActiveTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ActiveTableModel::data(const QModelIndex& index, int role) const {
    // checkIndex rejects an index that is out of range, belongs to another model or has a parent,
    // so both vector lookups below stay in bounds.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const ShownBreakdown& character = characters_[row];
    const Active& active = active_[row];
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Character:
                    return FromCp1251(character.name);
                case Damage:
                    return Number(character.dmgAll);
                case ActiveTime:
                    // Without a timeline, the active-time cell is blank rather than showing zero.
                    return timeline_ ? QString::fromStdString(FormatDuration(active.seconds)) : QString();
                case ActiveDps:
                    return active.dps ? Number(*active.dps) : QString();
            }
            break;
        case RawValueRole:
            switch (index.column()) {
                case Character:
                    return FromCp1251(character.name);
                case Damage:
                    return static_cast<qlonglong>(character.dmgAll);
                case ActiveTime:
                    return static_cast<qlonglong>(active.seconds);
                case ActiveDps:
                    // Where no DPS was computed the value is an empty QVariant, not 0, so these
                    // rows stay distinct from a real zero.
                    return active.dps ? QVariant(static_cast<qlonglong>(*active.dps)) : QVariant();
            }
            break;
        case Qt::DecorationRole:
            if (index.column() == Character)
                return images_.icon(character.charClass);
            break;
        case Qt::TextAlignmentRole:
            if (index.column() != Character)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            break;
        default:
            break;
    }
    return {};
}

QVariant ActiveTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and roles other than display fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case Character:
            return QStringLiteral("Персонаж");
        case Damage:
            return QStringLiteral("Урон");
        case ActiveTime:
            return QStringLiteral("Акт. время");
        case ActiveDps:
            return QStringLiteral("Акт. ДПС");
    }
    return {};
}

TargetTableModel::TargetTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A character without damage detail adds no rows. A character with N targets adds N rows, and only
// the first of them is marked firstOfCharacter. Each row copies the character's total damage, so
// data() can compute the share from the row alone.
void TargetTableModel::setCharacters(const std::vector<ShownBreakdown>& characters) {
    beginResetModel();
    rows_.clear();
    for (const ShownBreakdown& character : characters) {
        if (!character.damage)
            continue;
        bool first = true;
        for (const auto& target : character.damage->targets) {
            rows_.push_back({character.name, target.target, target.damage, character.dmgAll, first});
            first = false;
        }
    }
    endResetModel();
}

// Returns the row heading the character's group, or -1 when it has no rows, which includes a
// character with no damage detail.
int TargetTableModel::firstRowOf(const std::string& name) const {
    for (std::size_t row = 0; row < rows_.size(); ++row)
        if (rows_[row].character == name)
            return static_cast<int>(row);
    return -1;
}

int TargetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TargetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TargetTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    // This is the row's percentage of its character's total. For example, 2500 damage out of 10000
    // gives 2500 * 100 / 10000 = 25.0. A total of 0 gives 0.0, and the displayed cell is then
    // blank.
    const double share = row.characterDamage != 0 ? static_cast<double>(row.damage) * 100.0 /
                                                        static_cast<double>(row.characterDamage)
                                                  : 0.0;
    switch (role) {
        case Qt::DisplayRole:
            switch (index.column()) {
                case Character:
                    // The name heads its group only: the rows below it are its targets.
                    return row.firstOfCharacter ? FromCp1251(row.character) : QString();
                case Target:
                    // A target with an empty name gets a placeholder text, which is drawn in
                    // italics below.
                    return row.target.empty() ? QStringLiteral("— без цели —") : FromCp1251(row.target);
                case Damage:
                    return Number(row.damage);
                case Share:
                    // One decimal in the current locale's notation, e.g. 25,0 % under a Russian
                    // locale.
                    return row.characterDamage != 0 ? QLocale().toString(share, 'f', 1) + QStringLiteral(" %")
                                                    : QString();
            }
            break;
        case RawValueRole:
            switch (index.column()) {
                case Character:
                    return FromCp1251(row.character);
                case Target:
                    return FromCp1251(row.target);
                case Damage:
                    return static_cast<qlonglong>(row.damage);
                case Share:
                    // The raw share is the unrounded double.
                    return share;
            }
            break;
        case Qt::TextAlignmentRole:
            if (index.column() == Damage || index.column() == Share)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Qt::FontRole:
            // Only the heading row's name is bold; the other rows show no name.
            if (index.column() == Character && row.firstOfCharacter) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            if (index.column() == Target && row.target.empty()) {
                QFont italic;
                italic.setItalic(true);
                return italic;
            }
            break;
        default:
            break;
    }
    return {};
}

QVariant TargetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        case Character:
            return QStringLiteral("Персонаж");
        case Target:
            return QStringLiteral("Цель");
        case Damage:
            return QStringLiteral("Урон");
        case Share:
            return QStringLiteral("Доля");
    }
    return {};
}

}  // namespace tally::ui

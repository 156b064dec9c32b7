/*
 * A table model that shows a list of GridColumn layouts as header roles and formats cell values by
 * each column's display kind. data() reads each cell through value(). It turns the result into
 * display text, edit text, the raw value, a class-name tooltip for icon columns, or an alignment.
 * setLinked switches the linked state inside a model reset, and when it turns the link on, it
 * announces the current row.
 */
#include "models/linked_table_model.h"

#include <QLocale>

#include "models/cp1251_text.h"
#include "tallyscope/reference_tables.h"
#include "tallyscope/result_tables.h"

namespace tally::ui {
namespace {

// The class numbers' names, as the reference lists name their sections, decoded once.
const QStringList& ClassNameTexts() {
    // The static local is built on first use only, and C++ makes that first initialisation happen
    // once even with several threads.
    static const QStringList names = [] {
        QStringList decoded;
        for (std::string_view name : ClassNames)
            decoded.append(FromCp1251(name));
        return decoded;
    }();
    return names;
}

}  // namespace

// The decimal point comes from the default locale once, at construction.
LinkedTableModel::LinkedTableModel(std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), decimalPoint_(QLocale().decimalPoint()) {}

int LinkedTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The search is linear and returns the first match. It gives -1 when no column has the field.
int LinkedTableModel::columnOf(std::string_view field) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field == field)
            return static_cast<int>(i);
    return -1;
}

// A vertical header, or a section out of range, gets no data for any role.
QVariant LinkedTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const GridColumn& layout = column(section);
    switch (role) {
        case Qt::DisplayRole:
            return layout.title;
        case FieldNameRole:
            return QString::fromLatin1(layout.field.data(), static_cast<qsizetype>(layout.field.size()));
        case LayoutWidthRole:
            return layout.width;
        case CellDisplayRole:
            return static_cast<int>(layout.display);
        case TextWidthRole:
            return layout.textWidth;
        default:
            return {};
    }
}

QString LinkedTableModel::displayText(int section, const QVariant& value) const {
    if (!value.isValid())
        return {};
    switch (column(section).display) {
        case CellDisplay::Text:
            return value.toString();
        case CellDisplay::Integer:
            return QString::number(value.toLongLong());
        case CellDisplay::Icon:
            return {};
        case CellDisplay::Percent:
            // The period that FormatFixed4 is given as separator is swapped for the locale's
            // decimal point.
            return QString::fromLatin1(FormatFixed4(value.toLongLong(), 2, '.')).replace(u'.', decimalPoint_);
    }
    return {};
}

QVariant LinkedTableModel::data(const QModelIndex& index, int role) const {
    // Invalid indexes and indexes with a valid parent get no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CellDisplay display = column(index.column()).display;
    switch (role) {
        case Qt::DisplayRole:
            return displayText(index.column(), value(index.row(), index.column()));
        case Qt::EditRole: {
            // An icon column is edited as its number.
            const QVariant raw = value(index.row(), index.column());
            // An icon column has no display text, so its edit text is the class number; a cell
            // without a value gets empty text.
            return display == CellDisplay::Icon && raw.isValid() ? QString::number(raw.toLongLong())
                                                                 : displayText(index.column(), raw);
        }
        case RawValueRole:
            return value(index.row(), index.column());
        case Qt::ToolTipRole: {
            // An icon says which class it stands for only to a player who knows the icons.
            if (display != CellDisplay::Icon)
                return {};
            bool isNumber = false;
            const qlonglong number = value(index.row(), index.column()).toLongLong(&isNumber);
            // A value that is not a number, is negative, or lies past the known class names gets
            // no tooltip.
            if (!isNumber || number < 0 || number >= ClassNameTexts().size())
                return {};
            return ClassNameTexts().at(static_cast<qsizetype>(number));
        }
        case Qt::TextAlignmentRole:
            if (display == CellDisplay::Integer || display == CellDisplay::Percent)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

Qt::ItemFlags LinkedTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // There is no ItemIsEditable flag, so the edit text is offered but no cell is edited in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void LinkedTableModel::setLinked(bool on) {
    if (on == linked_)
        return;
    // The switch happens between beginResetModel and endResetModel, so views query everything
    // again. Setting the state it already has returns early and causes no reset.
    beginResetModel();
    linked_ = on;
    if (on)
        attach();
    else
        detach();
    endResetModel();
    // The current row is announced only after the reset has ended, so listeners see the model as
    // it now is.
    if (on)
        emit currentRowChanged(currentRow());
}

}  // namespace tally::ui

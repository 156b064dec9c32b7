/*
 * Builds and drives the history window. The constructor lays out the filters, the list over
 * HistoryListModel, the buttons and a hidden comparison pane, and it wires every filter change to
 * Refresh, which reads the listing from the keeper's store. The buttons act on SelectedIds, sorted
 * with the largest id first. Show loads one record and hands it to the FightShower, Compare fills
 * both comparison tables, Delete asks through confirmDelete and then refreshes, and Export asks
 * chooseExportFile for a path and writes ExportCsv's bytes. Store errors are shown in the state
 * label, not in a box.
 */
#include "history/uHistory.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "tallyscope/codepage.h"
#include "tallyscope/reference_tables.h"
#include "tallyscope/result_tables.h"

namespace tally::ui {
namespace {

// The stored dates' form, used to turn the date edits into the text passed in the listing filter.
constexpr char kDateFormat[] = "yyyy.MM.dd";

// Quotes a field only when it holds a comma, a quote or a line feed, and doubles any inner quotes:
// a,b becomes "a,b" and say "hi" becomes "say ""hi""".
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ClassName(std::int32_t charClass) {
    // A class outside the name table is shown as its number, so a negative or unknown class still
    // fills the cell.
    if (charClass < 0 || charClass >= static_cast<std::int32_t>(ClassNames.size()))
        return QString::number(charClass);
    return QString::fromStdString(Cp1251ToUtf8(ClassNames[static_cast<std::size_t>(charClass)]));
}

std::optional<std::int64_t> Dps(std::int64_t damage, const Fight& fight) {
    // A fight whose duration is unknown gets no DPS, and callers leave that cell empty.
    const auto seconds = fight.Duration();
    return seconds ? std::optional(DamagePerSecond(damage, *seconds)) : std::nullopt;
}

// "бой от 09.12 21:14", as the selector and the comparison name a fight of the history.
QString FightTitle(const history::FightRecord& record) {
    QString when = QString::fromStdString(record.fight.startText);
    // In a yyyy.MM.dd date, characters 8–9 are the day and 5–6 the month. The start text's last
    // eight characters are the time, whose first five give hours and minutes: a start of
    // "21:14:03" becomes "21:14". Without a date, the first five characters of the start text are
    // taken.
    if (const auto date = history::FightDate(record.fight))
        when = QString::fromStdString(date->substr(8, 2) + "." + date->substr(5, 2)) + QLatin1Char(' ') +
               when.right(8).left(5);
    else
        when = when.left(5);
    return QStringLiteral("бой от ") + when;
}

}  // namespace

QString StoredFightEntry(const history::FightRecord& record) {
    return QStringLiteral("История: ") + FightTitle(record);
}

TfHistory::TfHistory(HistoryKeeper& keeper, FightShower show, QWidget* parent)
    : QWidget(parent, Qt::Window), keeper_(keeper), show_(std::move(show)) {
    setObjectName(QStringLiteral("fHistory"));
    setWindowTitle(QStringLiteral("История боёв"));
    // Qt leaves this window out when it decides whether the last window has closed, so this window
    // never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 520);

    auto* column = new QVBoxLayout(this);
    auto* filters = new QHBoxLayout;
    eSearch_ = new QLineEdit(this);
    eSearch_->setObjectName(QStringLiteral("eSearch"));
    eSearch_->setPlaceholderText(QStringLiteral("Имя персонажа или цели"));
    eSearch_->setClearButtonEnabled(true);
    cbDates_ = new QCheckBox(QStringLiteral("Даты с"), this);
    cbDates_->setObjectName(QStringLiteral("cbDates"));
    // The date range starts a month before today; both edits stay disabled until the «Даты с» box
    // is ticked.
    deFrom_ = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    deFrom_->setObjectName(QStringLiteral("deFrom"));
    deTo_ = new QDateEdit(QDate::currentDate(), this);
    deTo_->setObjectName(QStringLiteral("deTo"));
    for (QDateEdit* edit : {deFrom_, deTo_}) {
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit->setCalendarPopup(true);
        edit->setEnabled(false);
    }
    filters->addWidget(eSearch_, 1);
    filters->addWidget(cbDates_);
    filters->addWidget(deFrom_);
    filters->addWidget(new QLabel(QStringLiteral("по"), this));
    filters->addWidget(deTo_);
    column->addLayout(filters);

    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("lvHistory"));
    list_->setModel(&model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons below it.
    list_->setTabKeyNavigation(false);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    // Rows are a little taller than the font; the comparison tables copy this height.
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    column->addWidget(list_, 3);

    auto* buttons = new QHBoxLayout;
    bShow_ = new QPushButton(QStringLiteral("Показать"), this);
    bShow_->setObjectName(QStringLiteral("bShow"));
    bCompare_ = new QPushButton(QStringLiteral("Сравнить два"), this);
    bCompare_->setObjectName(QStringLiteral("bCompare"));
    bDelete_ = new QPushButton(QStringLiteral("Удалить"), this);
    bDelete_->setObjectName(QStringLiteral("bDelete"));
    bExport_ = new QPushButton(QStringLiteral("Экспорт в CSV..."), this);
    bExport_->setObjectName(QStringLiteral("bExport"));
    lState_ = new QLabel(this);
    lState_->setObjectName(QStringLiteral("lState"));
    for (QPushButton* button : {bShow_, bCompare_, bDelete_, bExport_})
        buttons->addWidget(button);
    buttons->addWidget(lState_, 1);
    column->addLayout(buttons);

    comparison_ = new QWidget(this);
    comparison_->setObjectName(QStringLiteral("Comparison"));
    auto* sides = new QHBoxLayout(comparison_);
    sides->setContentsMargins(0, 0, 0, 0);
    // The pairs hold the members' addresses, so one loop builds both sides and assigns lLeft_,
    // tLeft_, lRight_ and tRight_ through them.
    for (auto [caption, table] : {std::pair{&lLeft_, &tLeft_}, std::pair{&lRight_, &tRight_}}) {
        auto* side = new QVBoxLayout;
        *caption = new QLabel(comparison_);
        *table = new QTableWidget(0, 4, comparison_);
        (*table)->setHorizontalHeaderLabels({QStringLiteral("Класс"), QStringLiteral("Персонаж"),
                                             QStringLiteral("Всего"), QStringLiteral("ДПС")});
        (*table)->verticalHeader()->hide();
        (*table)->verticalHeader()->setDefaultSectionSize(list_->verticalHeader()->defaultSectionSize());
        (*table)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        side->addWidget(*caption);
        side->addWidget(*table);
        sides->addLayout(side);
    }
    tLeft_->setObjectName(QStringLiteral("tCompareLeft"));
    tRight_->setObjectName(QStringLiteral("tCompareRight"));
    // Hidden until bCompareClick has filled both tables.
    comparison_->setVisible(false);
    column->addWidget(comparison_, 2);

    // Defaults for normal use; tests replace these functions, and if either is set empty, its
    // button does nothing.
    confirmDelete = [this](int count) {
        return QMessageBox::question(this, windowTitle(),
                                     QStringLiteral("Удалить выбранные бои (%1) из истории?").arg(count)) ==
               QMessageBox::Yes;
    };
    chooseExportFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Экспорт боёв"),
                                            QStringLiteral("fights.csv"), QStringLiteral("CSV (*.csv)"));
    };

    // Every keystroke in the search field runs a new listing query.
    connect(eSearch_, &QLineEdit::textChanged, this, &TfHistory::Refresh);
    connect(cbDates_, &QCheckBox::toggled, this, [this](bool on) {
        deFrom_->setEnabled(on);
        deTo_->setEnabled(on);
        Refresh();
    });
    connect(deFrom_, &QDateEdit::dateChanged, this, &TfHistory::Refresh);
    connect(deTo_, &QDateEdit::dateChanged, this, &TfHistory::Refresh);
    // A double click shows the fight just as the Show button does.
    connect(list_, &QTableView::doubleClicked, this, &TfHistory::bShowClick);
    connect(bShow_, &QPushButton::clicked, this, &TfHistory::bShowClick);
    connect(bCompare_, &QPushButton::clicked, this, &TfHistory::bCompareClick);
    connect(bDelete_, &QPushButton::clicked, this, &TfHistory::bDeleteClick);
    connect(bExport_, &QPushButton::clicked, this, &TfHistory::bExportClick);
}

void TfHistory::Refresh() {
    history::HistoryStore* store = keeper_.Store();
    // Without a store, the list is emptied and the label says the history is not open.
    if (!store) {
        model_.SetFights({});
        lState_->setText(QStringLiteral("История боёв не открыта"));
        return;
    }
    history::ListingFilter filter;
    // An empty trimmed text is passed as is; the filter dates are set only while the box is
    // ticked.
    filter.nameContains = eSearch_->text().trimmed().toStdString();
    if (cbDates_->isChecked()) {
        filter.dateFrom = deFrom_->date().toString(QString::fromLatin1(kDateFormat)).toStdString();
        filter.dateTo = deTo_->date().toString(QString::fromLatin1(kDateFormat)).toStdString();
    }
    try {
        model_.SetFights(store->List(filter));
        // Sized by the rows in view, so that ten thousand fights cost no more than a screen of them.
        list_->resizeColumnsToContents();
        lState_->setText(QStringLiteral("Боёв: %1").arg(model_.rowCount()));
    } catch (const std::exception& error) {
        lState_->setText(QString::fromUtf8(error.what()));
    }
}

std::vector<std::int64_t> TfHistory::SelectedIds() const {
    std::vector<std::int64_t> ids;
    for (const QModelIndex& row : list_->selectionModel()->selectedRows())
        ids.push_back(row.data(HistoryListModel::kIdRole).toLongLong());
    // Largest id first; bCompareClick treats the larger of two ids as the newer fight.
    std::sort(ids.begin(), ids.end(), std::greater<>());
    return ids;
}

void TfHistory::bShowClick() {
    const auto ids = SelectedIds();
    history::HistoryStore* store = keeper_.Store();
    if (ids.empty() || !store)
        return;
    try {
        // ids.back() is the smallest selected id; if the store no longer finds the record, or no
        // shower is set, nothing is shown.
        if (const auto record = store->Load(ids.back()); record && show_)
            show_(*record);
    } catch (const std::exception& error) {
        lState_->setText(QString::fromUtf8(error.what()));
    }
}

void TfHistory::FillComparison(QTableWidget* table, QLabel* caption, const history::FightRecord& record) {
    caption->setText(FightTitle(record) + QStringLiteral(" — ") +
                     QString::fromStdString(Cp1251ToUtf8(record.fight.target)));
    table->setRowCount(0);
    for (const CharacterRow& row : record.characters) {
        // When the record's stored hideMobs switch is on, rows that fail
        // CharacterRow::PassesFilter are left out.
        if (record.switches.hideMobs && !CharacterRow::PassesFilter(row))
            continue;
        const int at = table->rowCount();
        table->insertRow(at);
        const auto dps = Dps(row.dmgAll, record.fight);
        const QString cells[] = {ClassName(row.charClass), QString::fromStdString(Cp1251ToUtf8(row.charName)),
                                 QString::number(row.dmgAll), dps ? QString::number(*dps) : QString()};
        for (int c = 0; c < 4; ++c)
            table->setItem(at, c, new QTableWidgetItem(cells[c]));
    }
    table->resizeColumnsToContents();
}

void TfHistory::bCompareClick() {
    const auto ids = SelectedIds();
    history::HistoryStore* store = keeper_.Store();
    // The same text is shown when the store is missing.
    if (ids.size() != 2 || !store) {
        lState_->setText(QStringLiteral("Для сравнения выберите два боя"));
        return;
    }
    try {
        const auto older = store->Load(ids[1]);
        const auto newer = store->Load(ids[0]);
        // If either record is gone from the store, the comparison shown before stays as it was.
        if (!older || !newer)
            return;
        FillComparison(tLeft_, lLeft_, *older);
        FillComparison(tRight_, lRight_, *newer);
        comparison_->setVisible(true);
    } catch (const std::exception& error) {
        lState_->setText(QString::fromUtf8(error.what()));
    }
}

void TfHistory::bDeleteClick() {
    const auto ids = SelectedIds();
    history::HistoryStore* store = keeper_.Store();
    // Nothing is deleted when confirmDelete is empty or answers no.
    if (ids.empty() || !store || !confirmDelete || !confirmDelete(static_cast<int>(ids.size())))
        return;
    try {
        store->Delete(ids);
    } catch (const std::exception& error) {
        lState_->setText(QString::fromUtf8(error.what()));
        return;
    }
    // The list is read again only after a successful delete; on failure the rows and the selection
    // stay.
    Refresh();
}

QByteArray TfHistory::ExportCsv(const std::vector<std::int64_t>& ids) {
    QString text = QStringLiteral(
        "id,date,start,duration,target,log,fight,CharClass,CharName,CharDamage,CharDots,DmgAll,Critical,"
        "DPS\r\n");
    history::HistoryStore* store = keeper_.Store();
    // Ids are walked in reverse, so the smallest id is written first. With no store, only the
    // header line is returned, and an id the store no longer finds adds no rows.
    for (auto id = ids.rbegin(); store && id != ids.rend(); ++id) {
        const auto record = store->Load(*id);
        if (!record)
            continue;
        const Fight& fight = record->fight;
        const auto duration = fight.Duration();
        // The fight's columns, repeated at the start of each of its characters' rows; the date is
        // empty when FightDate has none, and a fight without characters writes no row.
        const QString head = QString::number(*id) + QLatin1Char(',') +
                             QString::fromStdString(history::FightDate(fight).value_or("")) +
                             QLatin1Char(',') + QString::fromStdString(fight.startText).right(8) +
                             QLatin1Char(',') + (duration ? QString::number(*duration) : QString()) +
                             QLatin1Char(',') + CsvField(QString::fromStdString(Cp1251ToUtf8(fight.target))) +
                             QLatin1Char(',') + CsvField(QString::fromStdString(record->logPath)) +
                             QLatin1Char(',') + QString::number(fight.number);
        for (const CharacterRow& row : record->characters) {
            const auto dps = Dps(row.dmgAll, fight);
            text += head + QLatin1Char(',') + QString::number(row.charClass) + QLatin1Char(',') +
                    CsvField(QString::fromStdString(Cp1251ToUtf8(row.charName))) + QLatin1Char(',') +
                    QString::number(row.charDamage) + QLatin1Char(',') + QString::number(row.charDots) +
                    QLatin1Char(',') + QString::number(row.dmgAll) + QLatin1Char(',') +
                    (row.critical ? QString::fromStdString(FormatFixed4(*row.critical, 4)) : QString()) +
                    QLatin1Char(',') + (dps ? QString::number(*dps) : QString()) + QStringLiteral("\r\n");
        }
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void TfHistory::bExportClick() {
    const auto ids = SelectedIds();
    if (ids.empty() || !chooseExportFile)
        return;
    const QString path = chooseExportFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    try {
        // Built before the file is opened, so a failing export leaves an existing file untouched;
        // a short write counts as a failure.
        const QByteArray csv = ExportCsv(ids);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(csv) != csv.size()) {
            lState_->setText(QStringLiteral("Файл не записан: ") + file.errorString());
            return;
        }
    } catch (const std::exception& error) {
        lState_->setText(QString::fromUtf8(error.what()));
        return;
    }
    // Counts the selected ids, including any whose record was not found.
    lState_->setText(QStringLiteral("Записано боёв: %1").arg(ids.size()));
}

}  // namespace tally::ui

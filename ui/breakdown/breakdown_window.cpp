/*
 * Implements the breakdown window: a bold caption above a stacked page that holds either the
 * «Цели» and «График» tabs or a notice for history fights stored without a breakdown. Each change
 * reported by ShownResults marks the view stale and, while the window is visible, schedules a
 * throttled Refresh. Refresh builds a request from what the main window shows, then either
 * restores a stored fight or runs the log, and pushes the result into the two table models, the
 * chart and its legend. The chosen character is kept by name in selected_ and applied again after
 * every refresh. A double click in the main grid opens the window on a character, and the grid's
 * current-row changes follow along.
 */
#include "breakdown/breakdown_window.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "app/screen_fit.h"
#include "breakdown/breakdown_models.h"
#include "breakdown/class_colours.h"
#include "breakdown/dps_chart.h"
#include "fights/shown_results.h"
#include "grid/db_grid.h"
#include "history/uHistory.h"
#include "live/log_watch.h"
#include "models/character_list_model.h"
#include "models/cp1251_text.h"
#include "tallyscope/line_time.h"

namespace tally::ui {

namespace {

// Smoothing windows in seconds offered by the combo box; each entry's seconds are kept as its item
// data and handed to the chart.
constexpr int kSmoothingChoices[] = {1, 5, 10, 30};
constexpr int kDefaultSmoothingIndex = 1;  // 5 s
// The total's line stands out by its width; a character's is thinner, so that 25 of them stay apart.
constexpr qreal kTotalLineWidth = 2.6;
constexpr qreal kLineWidth = 1.6;

// The fight's name (a fight of the log by its number), its times and its main target.
QString FightCaption(const Fight& fight, QString caption) {
    if (fight.start && fight.end)
        caption += QStringLiteral(", %1–%2 (%3)")
                       .arg(QString::fromStdString(FormatTimeOfDay(*fight.start)),
                            QString::fromStdString(FormatTimeOfDay(*fight.end)),
                            QString::fromStdString(FormatDuration(*fight.Duration())));
    // The target's name is held in CP1251 and converted for display.
    if (!fight.target.empty())
        caption += QStringLiteral(", цель: ") + FromCp1251(fight.target);
    return caption;
}

// A sample of a line's pen, for its legend entry.
QIcon PenIcon(const QPen& pen) {
    QPixmap pixmap(24, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen sample = pen;
    // The stroke is at least 2 pixels wide in the icon, so the thin character pens still show
    // their colour in the legend.
    sample.setWidthF(std::max<qreal>(pen.widthF(), 2.0));
    painter.setPen(sample);
    painter.drawLine(QPointF(1, 6), QPointF(23, 6));
    return QIcon(pixmap);
}

QTableView* MakeTable(QAbstractItemModel* model, const char* name, QWidget* parent) {
    auto* table = new QTableView(parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    // Rows are one line of text plus 6 pixels of padding, since word wrap is off.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    return table;
}

}  // namespace

TfBreakdown::TfBreakdown(ShownResults& shown, const AnalysisTables& lists, const AppSettings& settings,
                         const LogWatch& watch, DBGrid* mainGrid, const ImgList& images, QWidget* parent)
    : QWidget(parent, Qt::Window),
      shown_(shown),
      lists_(lists),
      settings_(settings),
      watch_(watch),
      mainGrid_(mainGrid),
      view_(std::make_unique<BreakdownView>()) {
    setObjectName(QStringLiteral("fBreakdown"));
    setWindowTitle(QStringLiteral("Разбор боя"));
    activeModel_ = new ActiveTableModel(images, this);
    targetModel_ = new TargetTableModel(this);
    BuildLayout();
    chooseSaveFile_ = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить график"), suggested,
                                            QStringLiteral("Рисунок PNG (*.png)"));
    };
    // Every change of what the main window shows goes to ViewChanged; the destructor removes this
    // listener, so ShownResults does not call into a destroyed window.
    shown_.SetChangeListener([this] { ViewChanged(); });
    if (mainGrid_) {
        // A double click opens the window on that row's character. A change of the current row
        // only moves the selection, and only while the window is visible.
        connect(mainGrid_, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { ShowFor(MainGridCharacter(index.row())); });
        connect(mainGrid_->characterModel(), &LinkedTableModel::currentRowChanged, this,
                &TfBreakdown::MainGridCurrentChanged);
    }
}

TfBreakdown::~TfBreakdown() {
    shown_.SetChangeListener({});
}

void TfBreakdown::BuildLayout() {
    auto* column = new QVBoxLayout(this);
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("lCaption"));
    caption_->setTextFormat(Qt::PlainText);
    QFont bold = caption_->font();
    bold.setBold(true);
    caption_->setFont(bold);
    column->addWidget(caption_);

    // pages_ switches between the tabs and the notStored_ notice; ShowBreakdown picks the page on
    // each refresh.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    column->addWidget(pages_, 1);
    tabs_ = new QTabWidget(pages_);
    tabs_->setObjectName(QStringLiteral("tabs"));
    pages_->addWidget(tabs_);

    // «Цели»: the characters on the left, the damage per target of them all on the right.
    auto* targetsTab = new QSplitter(Qt::Horizontal, tabs_);
    targetsTab->setObjectName(QStringLiteral("targetsTab"));
    characters_ = MakeTable(activeModel_, "gCharacters", targetsTab);
    targets_ = MakeTable(targetModel_, "gTargets", targetsTab);
    targetsTab->addWidget(characters_);
    targetsTab->addWidget(targets_);
    targetsTab->setStretchFactor(0, 4);
    targetsTab->setStretchFactor(1, 5);
    tabs_->addTab(targetsTab, QStringLiteral("Цели"));
    // Choosing a row in the characters table selects that character in the other table and in the
    // legend. SelectCharacter blocks this table's selection signals while it moves the row, so
    // this handler is not entered again.
    connect(characters_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    SelectCharacter(activeModel_->characters()[static_cast<std::size_t>(current.row())].name);
            });

    // A fight of the history stored without its breakdown has neither tab: the window says so instead.
    notStored_ = new QLabel(QStringLiteral("Разбор этого боя не сохранён: бой записан в историю прежней "
                                           "версией программы.\nРассчитайте его лог снова, чтобы сохранить "
                                           "и разбор."),
                            pages_);
    notStored_->setObjectName(QStringLiteral("lNotStored"));
    notStored_->setAlignment(Qt::AlignCenter);
    notStored_->setWordWrap(true);
    pages_->addWidget(notStored_);

    // «График»: the chart with its legend and switches, or a word that it needs a fight.
    graphPages_ = new QStackedWidget(tabs_);
    graphPages_->setObjectName(QStringLiteral("graphTab"));
    noFight_ = new QLabel(QStringLiteral("График строится для одного боя.\nВыберите бой в главном окне "
                                         "или включите «Следить за логом»."),
                          graphPages_);
    noFight_->setObjectName(QStringLiteral("lNoFight"));
    noFight_->setAlignment(Qt::AlignCenter);
    graphPages_->addWidget(noFight_);
    auto* graph = new QWidget(graphPages_);
    auto* row = new QHBoxLayout(graph);
    row->setContentsMargins(0, 0, 0, 0);
    chart_ = new DpsChart(graph);
    chart_->setObjectName(QStringLiteral("chart"));
    row->addWidget(chart_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Сглаживание:"), graph));
    smoothing_ = new QComboBox(graph);
    smoothing_->setObjectName(QStringLiteral("cmbSmoothing"));
    for (const int seconds : kSmoothingChoices)
        smoothing_->addItem(QStringLiteral("%1 с").arg(seconds), seconds);
    smoothing_->setCurrentIndex(kDefaultSmoothingIndex);
    side->addWidget(smoothing_);
    side->addWidget(new QLabel(QStringLiteral("Линии:"), graph));
    legend_ = new QListWidget(graph);
    legend_->setObjectName(QStringLiteral("lstLegend"));
    // Wide enough for about 14 'M' characters, so that character names fit in the legend.
    legend_->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
    side->addWidget(legend_, 1);
    topFive_ = new QPushButton(QStringLiteral("Первые пять"), graph);
    topFive_->setObjectName(QStringLiteral("bTopFive"));
    topFive_->setToolTip(QStringLiteral("Показать пятерых с наибольшим уроном и общий урон"));
    side->addWidget(topFive_);
    savePng_ = new QPushButton(QStringLiteral("Сохранить PNG…"), graph);
    savePng_->setObjectName(QStringLiteral("bSavePng"));
    side->addWidget(savePng_);
    row->addLayout(side);
    graphPages_->addWidget(graph);
    tabs_->addTab(graphPages_, QStringLiteral("График"));

    // The chart is given the default smoothing directly, because the combo's index was set before
    // its signal was connected.
    chart_->setSmoothing(kSmoothingChoices[kDefaultSmoothingIndex]);
    connect(smoothing_, &QComboBox::currentIndexChanged, this,
            [this](int index) { chart_->setSmoothing(smoothing_->itemData(index).toInt()); });
    // Legend rows match the chart's series one to one: row 0 is the total, and the characters
    // follow from row 1. A row number is therefore a series index.
    connect(legend_, &QListWidget::itemChanged, this, &TfBreakdown::LegendChanged);
    connect(topFive_, &QPushButton::clicked, this, [this] {
        // Checks rows 0 to kDefaultLines, that is the total and the next kDefaultLines rows in
        // legend order, and unchecks the rest.
        for (int i = 0; i < legend_->count(); ++i)
            legend_->item(i)->setCheckState(i <= kDefaultLines ? Qt::Checked : Qt::Unchecked);
    });
    connect(savePng_, &QPushButton::clicked, this, &TfBreakdown::SaveChartClicked);
    resize(960, 560);
}

// Three sources are tried in order: the fight in progress of the followed log, a stored fight of
// the history, and the shown log, either as a whole or as one of its fights.
BreakdownRequest TfBreakdown::CurrentRequest() const {
    BreakdownRequest request;
    request.settings = settings_;
    request.hideMobs = shown_.MobsHidden();
    const LiveAnalysis* live = watch_.Analysis();
    if (shown_.CurrentFightShown() && live) {
        request.log = watch_.Path();
        request.currentFight = true;
        // The live analysis's own settings replace the application's, so the run is made with the
        // same settings as the live table.
        request.settings = live->Settings().settings;
        request.fight = live->CurrentFightInLog();
        if (request.fight)
            request.prior = live->CurrentFightPrior();
        else
            request.log.clear();  // nothing of the fight yet
        return request;
    }
    if (const history::FightRecord* stored = shown_.StoredFight()) {
        // A stored fight gets no log path: Refresh restores it instead of running it.
        request.fight = stored->fight;
        request.stored = StoredFightEntry(*stored).toStdString();
        return request;
    }
    request.log = shown_.LogPath();
    // A shown fight is run on its own only when it has a form as a run, with the notes from before
    // it as prior knowledge; otherwise the whole log is run.
    if (const auto index = shown_.ShownFight(); index && shown_.ShownFightAsRun()) {
        request.fight = *shown_.ShownFightAsRun();
        request.prior = shown_.Notes().Before(*index);
    }
    return request;
}

void TfBreakdown::ViewChanged() {
    // stale_ is set even while the window is hidden, so showEvent refreshes it on the next show.
    stale_ = true;
    if (!isVisible() || refreshQueued_)
        return;
    // Coalesced: a refresh of the followed log may tell of several changes at once.
    refreshQueued_ = true;
    // Five times the last refresh's duration, less the time since it ended, capped at 10 s. A
    // refresh that took 200 ms and ended 300 ms ago gives a wait of 1000 − 300 = 700 ms. With no
    // earlier refresh, the wait is 0.
    const qint64 wait =
        sinceRefresh_.isValid() ? std::max<qint64>(0, 5 * lastRefreshMs_ - sinceRefresh_.elapsed()) : 0;
    QTimer::singleShot(static_cast<int>(std::min<qint64>(wait, 10000)), this, [this] {
        refreshQueued_ = false;
        // Checked again because the window may have been hidden, or already refreshed by
        // showEvent, in the meantime.
        if (isVisible() && stale_)
            Refresh();
    });
}

void TfBreakdown::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (stale_)
        Refresh();
}

void TfBreakdown::ShowFor(const std::optional<std::string>& character) {
    // Stored before Refresh so ShowBreakdown already selects the character. It is selected once
    // more below for the case where no refresh was needed.
    if (character)
        selected_ = *character;
    if (mainGrid_)
        PlaceOverFirstTime(*this, *mainGrid_->window());
    show();
    raise();
    activateWindow();
    if (stale_)
        Refresh();
    if (character)
        SelectCharacter(*character);
}

void TfBreakdown::Refresh() {
    // Cleared before the work, so a change reported while the run goes on leaves the view stale
    // again.
    stale_ = false;
    QElapsedTimer took;
    took.start();
    const BreakdownRequest request = CurrentRequest();
    if (const history::FightRecord* stored = shown_.StoredFight())
        RestoreBreakdown(request, *stored, *view_);
    else
        MakeBreakdown(request, lists_, *view_);
    ShowBreakdown();
    // The time this took sets the wait of ViewChanged's throttle.
    lastRefreshMs_ = took.elapsed();
    sinceRefresh_.start();
}

void TfBreakdown::ShowBreakdown() {
    const BreakdownView& view = *view_;
    // The characters come in the order of the main list's table, and both tables and the chart's
    // lines use this one order.
    const std::vector<ShownBreakdown> characters = InTableOrder(view.breakdown, view.tables.mtList);
    // A timeline exists only for a single fight whose breakdown has one, and the chart and the
    // active-time columns exist only with it; the whole log never gets a timeline.
    const bool timeline = view.request.fight && view.breakdown.HasTimeline();
    QString caption = QStringLiteral("Весь лог");
    // By case: a history fight's own selector entry, the current fight, fight number N, or, with
    // neither a fight nor a log, that nothing has been run yet; otherwise the caption stays «Весь
    // лог».
    if (view.request.stored)
        caption = FightCaption(*view.request.fight, QString::fromStdString(*view.request.stored));
    else if (view.request.fight)
        caption = FightCaption(*view.request.fight,
                               view.request.currentFight
                                   ? QStringLiteral("Текущий бой")
                                   : QStringLiteral("Бой №%1").arg(view.request.fight->number));
    else if (view.request.log.empty())
        caption = view.request.currentFight ? QStringLiteral("Текущий бой ещё не начался")
                                            : QStringLiteral("Лог ещё не рассчитан");
    if (view.error)
        caption += QStringLiteral(" — расчёт остановлен: ") + QString::fromStdString(*view.error);
    caption_->setText(caption);
    // A history fight without a stored breakdown shows only the notice, and both models are
    // emptied so that no earlier rows stay behind.
    pages_->setCurrentWidget(view.notStored ? static_cast<QWidget*>(notStored_) : tabs_);

    activeModel_->setCharacters(view.notStored ? std::vector<ShownBreakdown>() : characters, timeline);
    targetModel_->setCharacters(view.notStored ? std::vector<ShownBreakdown>() : characters);
    characters_->setColumnHidden(ActiveTableModel::ActiveTime, !timeline);
    characters_->setColumnHidden(ActiveTableModel::ActiveDps, !timeline);
    characters_->resizeColumnsToContents();
    targets_->resizeColumnsToContents();

    // Without a timeline the chart, the legend and seriesNames_ are cleared. SelectCharacter then
    // finds no legend row, and the next FillChart starts again from the default lines.
    if (!timeline) {
        noFight_->setText(view.request.fight
                              ? QStringLiteral("В этом бою нет строк урона со временем: графика нет.")
                              : QStringLiteral("График строится для одного боя.\nВыберите бой в главном окне "
                                               "или включите «Следить за логом»."));
        graphPages_->setCurrentIndex(0);
        chart_->setSeries({});
        legend_->clear();
        seriesNames_.clear();
    } else {
        graphPages_->setCurrentIndex(1);
        FillChart(characters);
    }
    // Applies the remembered selection to the new rows. A character absent from this view is left
    // unselected but stays remembered.
    if (!selected_.empty())
        SelectCharacter(selected_);
}

void TfBreakdown::FillChart(const std::vector<ShownBreakdown>& characters) {
    // Which lines were switched by hand stay so while the same characters are shown (a followed fight
    // grows every second); a new set of characters starts from the default.
    std::vector<std::string> names;
    for (const ShownBreakdown& character : characters)
        names.push_back(character.name);
    std::vector<bool> keptVisible;
    // seriesNames_ begins with an empty entry for the total, so the names are compared from its
    // second entry on. The four-iterator std::equal also requires equal lengths. The emptiness
    // test guards begin() + 1.
    const bool sameCharacters =
        !seriesNames_.empty() &&
        std::equal(names.begin(), names.end(), seriesNames_.begin() + 1, seriesNames_.end());
    if (sameCharacters)
        for (const auto& line : chart_->series())
            keptVisible.push_back(line.visible);

    // The default lines: the five with the most damage.
    std::vector<std::size_t> byDamage(characters.size());
    for (std::size_t i = 0; i < byDamage.size(); ++i)
        byDamage[i] = i;
    // stable_sort keeps table order among equal damage, so ties go to the earlier row.
    std::stable_sort(byDamage.begin(), byDamage.end(), [&](std::size_t a, std::size_t b) {
        return characters[a].dmgAll > characters[b].dmgAll;
    });
    std::vector<bool> top(characters.size(), false);
    // With fewer characters than kDefaultLines, every character's line is on by default.
    for (std::size_t i = 0; i < byDamage.size() && i < static_cast<std::size_t>(kDefaultLines); ++i)
        top[byDamage[i]] = true;

    const auto points = static_cast<std::size_t>(view_->breakdown.Points());
    std::vector<DpsChart::Series> series;
    // The total is drawn in the window's text colour and is visible by default.
    DpsChart::Series total{QStringLiteral("Всего"),
                           QPen(palette().color(QPalette::WindowText), kTotalLineWidth),
                           std::vector<std::int64_t>(points, 0), true};
    std::map<std::int32_t, int> classSeen;
    std::vector<DpsChart::Series> lines;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const ShownBreakdown& character = characters[i];
        DpsChart::Series line;
        line.name = FromCp1251(character.name);
        // classSeen gives ClassPen the character's rank within its class: the first of a class
        // gets 0, the second 1, and so on.
        line.pen = ClassPen(character.charClass, classSeen[character.charClass]++, kLineWidth);
        // A character without per-second damage gets a line of zeros of the chart's length.
        line.damage = character.damage ? character.damage->seconds : std::vector<std::int64_t>(points, 0);
        line.visible = top[i];
        // The total sums only the first `points` seconds of each line; any longer tail is left out
        // of it.
        for (std::size_t t = 0; t < points && t < line.damage.size(); ++t)
            total.damage[t] += line.damage[t];
        lines.push_back(std::move(line));
    }
    series.push_back(std::move(total));
    for (auto& line : lines)
        series.push_back(std::move(line));
    // Visibility set by hand replaces the defaults only when the characters are the same and the
    // old chart had the same number of series.
    if (sameCharacters && keptVisible.size() == series.size())
        for (std::size_t i = 0; i < series.size(); ++i)
            series[i].visible = keptVisible[i];

    // Kept in series order. The total's name is empty, so no character's name can match it.
    seriesNames_ = {std::string()};
    seriesNames_.insert(seriesNames_.end(), names.begin(), names.end());
    // Signals are blocked while the legend is rebuilt, so setting the check states does not call
    // LegendChanged for each item.
    const QSignalBlocker quiet(legend_);
    legend_->clear();
    for (const DpsChart::Series& line : series) {
        auto* item = new QListWidgetItem(PenIcon(line.pen), line.name, legend_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(line.visible ? Qt::Checked : Qt::Unchecked);
    }
    chart_->setSeries(std::move(series));
}

void TfBreakdown::LegendChanged(QListWidgetItem* item) {
    // Works because the legend rows are in series order.
    chart_->setSeriesVisible(legend_->row(item), item->checkState() == Qt::Checked);
}

void TfBreakdown::SelectCharacter(const std::string& name) {
    selected_ = name;
    if (const int row = activeModel_->rowOf(name); row >= 0) {
        const QSignalBlocker quiet(characters_->selectionModel());
        characters_->selectRow(row);
        characters_->scrollTo(activeModel_->index(row, 0));
    }
    // The first row of the character's group is scrolled to the top, so that the whole group shows
    // below it.
    if (const int row = targetModel_->firstRowOf(name); row >= 0) {
        targets_->selectRow(row);
        targets_->scrollTo(targetModel_->index(row, 0), QAbstractItemView::PositionAtTop);
    }
    const auto at = std::find(seriesNames_.begin(), seriesNames_.end(), name);
    // The first entry is the total's and is skipped. Checking the item is not blocked, so it
    // reaches LegendChanged and makes the line visible.
    if (at != seriesNames_.end() && at != seriesNames_.begin()) {
        QListWidgetItem* item = legend_->item(static_cast<int>(at - seriesNames_.begin()));
        legend_->setCurrentItem(item);
        item->setCheckState(Qt::Checked);
    }
}

bool TfBreakdown::SaveChart(const QString& path) {
    // Renders the chart to an image and writes it as PNG; returns false when the write fails.
    return chart_->render().save(path, "PNG");
}

void TfBreakdown::SaveChartClicked() {
    QString suggested = QStringLiteral("razbor-boya.png");
    if (view_->request.fight)
        suggested = QStringLiteral("boj-%1.png").arg(view_->request.fight->number);
    const QString path = chooseSaveFile_(this, suggested);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    if (!SaveChart(path))
        caption_->setText(caption_->text() + QStringLiteral(" — не удалось сохранить ") + path);
}

std::optional<std::string> TfBreakdown::MainGridCharacter(int row) const {
    if (!mainGrid_ || row < 0 || row >= mainGrid_->characterModel()->rowCount())
        return std::nullopt;
    // The grid's row is mapped through position() to an index in the shown character table, and
    // that index is checked against the table's size.
    const std::size_t pos = mainGrid_->characterModel()->position(row);
    const CharacterTable& table = shown_.ShownCharacters();
    if (pos >= table.RowCount())
        return std::nullopt;
    return table.At(pos).charName;
}

void TfBreakdown::MainGridCurrentChanged(int row) {
    // Followed only while the window is visible; a hidden window keeps its earlier selection.
    if (const auto name = MainGridCharacter(row); name && isVisible())
        SelectCharacter(*name);
}

}  // namespace tally::ui

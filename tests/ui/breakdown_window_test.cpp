// The window «Разбор боя» end to end: opened from the main window's button and by a double click on a
// character, following the view the main window shows (the whole log, a chosen fight, the fight in
// progress, a fight of the history), its tables against the main grid's totals, and its chart: the
// default lines, the legend, the smoothing, the hover and the PNG.

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

#include "app/application.h"
#include "app/modal_seams.h"
#include "breakdown/breakdown_models.h"
#include "breakdown/breakdown_window.h"
#include "breakdown/dps_chart.h"
#include "chat_log_files.h"
#include "find_control.h"
#include "grid/db_grid.h"
#include "gui_test_main.h"
#include "history/history_desk.h"
#include "history/history_list_model.h"
#include "history/uHistory.h"
#include "live/log_watch.h"
#include "models/character_list_model.h"
#include "tallyscope/history/sqlite_handle.h"
#include "windows/uMain.h"

using tally::ui::test::Find;
using tally::ui::test::Lines;
using tally::ui::test::LogBytes;
using tally::ui::test::WriteFile;

using tally::ui::ActiveTableModel;
using tally::ui::Application;
using tally::ui::DBGrid;
using tally::ui::DpsChart;
using tally::ui::MessageBoxRequest;
using tally::ui::TargetTableModel;
using tally::ui::TfBreakdown;
using tally::ui::TfHistory;
using tally::ui::TfMain;

namespace {

// Two fights: a short one, then after an idle gap one of seven characters over a minute, with a DoT and
// damage that the mobs deal.
const Lines kLog = {
    "2026.12.09 10:00:01 : Алрик использует: Шаровая молния IV. Ледяная гарпия получает 2000 ед. урона.",
    "2026.12.09 10:00:03 : Лиса использует Сотрясение I. Ледяная гарпия получает 3000 ед. урона.",
    "2026.12.09 10:01:00 : Алрик использует: Шаровая молния IV. Страж получает 2000 ед. урона.",
    "2026.12.09 10:01:00 : Алрик использует: Тлеющая метка II.",
    "2026.12.09 10:01:02 : Тлеющая метка II: Страж получает 45 ед. урона.",
    "2026.12.09 10:01:03 : Лиса использует Сотрясение I. Страж получает 3000 ед. урона.",
    "2026.12.09 10:01:05 : Лиса наносит 500 ед. урона цели Волк.",
    "2026.12.09 10:01:10 : Ария наносит 700 ед. урона цели Страж.",
    "2026.12.09 10:01:20 : Велена наносит 900 ед. урона цели Страж.",
    "2026.12.09 10:01:30 : Мира наносит 1100 ед. урона цели Страж.",
    "2026.12.09 10:01:40 : Ратибор наносит 1300 ед. урона цели Страж.",
    "2026.12.09 10:01:50 : Злата наносит 100 ед. урона цели Страж.",
    "2026.12.09 10:01:55 : Страж наносит 400 ед. урона цели Лиса.",
    "2026.12.09 10:02:00 : Алрик использует: Шаровая молния IV. Волк получает 2000 ед. урона.",
};

}  // namespace

// Each slot gets a new temporary directory with the two reference lists copied in, and Start
// builds the Application there. cleanup destroys the application before the directory and then
// clears the message-box seam.
class BreakdownWindowTest : public QObject {
    Q_OBJECT

  private:
    // Holds the chat log, the reference lists and history.db. A new one is made in each init and
    // removed in cleanup after app_ is gone.
    std::unique_ptr<QTemporaryDir> dir_;
    // Exists only after Start, so a slot must call Start before Main, Window or any helper built
    // on them.
    std::unique_ptr<Application> app_;

    QString AppFile(const QString& name) const { return dir_->filePath(name); }
    TfMain& Main() { return app_->fMain(); }
    TfBreakdown& Window() { return app_->fBreakdown(); }
    DBGrid* Grid() { return Find<DBGrid>(&Main(), "DBGrid"); }
    QComboBox* Selector() { return Find<QComboBox>(&Main(), "cmbFights"); }
    // The caption names the current view, such as Весь лог or Бой №2 with its times. Most checks
    // match only its start.
    QString Caption() { return Find<QLabel>(&Window(), "lCaption")->text(); }
    // Page 1 of graphTab is taken as the chart being shown. For the whole log another page stands
    // there, since the graph needs a single fight.
    bool GraphShown() { return Find<QStackedWidget>(&Window(), "graphTab")->currentIndex() == 1; }

    void Start() {
        app_ = std::make_unique<Application>(dir_->path());
        app_->ShowMainWindow();
        // Waits until the main window is exposed so that the mouse clicks of the slot reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&Main()));
    }

    // Writes the lines as log bytes to Chat.log in the slot's directory and returns that path for
    // typing into the main window.
    QString WriteLog(const Lines& lines) {
        const QString path = AppFile(QStringLiteral("Chat.log"));
        WriteFile(path, LogBytes(lines));
        return path;
    }

    void TypePath(const QString& path) {
        auto* box = Find<QLineEdit>(&Main(), "eFN");
        // Cleared first so the new path does not join one typed earlier.
        box->clear();
        QTest::keyClicks(box, path);
    }

    void Calculate(const QString& path) {
        TypePath(path);
        QTest::mouseClick(Find<QPushButton>(&Main(), "bCalc"), Qt::LeftButton);
    }

    void Choose(int entry) {
        QComboBox* selector = Selector();
        // Picks an entry through the popup and Return, as a user would, so the main window reacts
        // as to a real choice. Entry 0 is the whole log; 1 and 2 are the log's fights.
        selector->showPopup();
        QAbstractItemView* list = selector->view();
        // The popup opens and closes asynchronously, hence the QTRY waits on both sides of the
        // choice.
        QTRY_VERIFY(list->isVisible());
        list->setCurrentIndex(list->model()->index(entry, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!list->isVisible());
    }

    void OpenWindow() {
        QTest::mouseClick(Main().breakdownButton(), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(&Window()));
    }

    // Shows the fight of the history whose main target is this one in the main window.
    void ShowStored(const QString& target) {
        // The calculations' fights are stored on a thread of their own.
        Main().history().Finish();
        // The history dialog is opened by its button and then found as fHistory among the main
        // window's children.
        QTest::mouseClick(Find<QPushButton>(&Main(), "bHistory"), Qt::LeftButton);
        auto* history = Main().findChild<TfHistory*>(QStringLiteral("fHistory"));
        QVERIFY(history);
        // Rereads the stored fights so that those just finished appear in the list.
        history->Refresh();
        int row = -1;
        // When several fights share the target, the last matching row wins.
        for (int i = 0; i < history->model().rowCount(); ++i)
            if (history->model().index(i, tally::ui::HistoryListModel::Target).data().toString() == target)
                row = i;
        QVERIFY(row >= 0);
        auto* list = Find<QTableView>(history, "lvHistory");
        list->clearSelection();
        // Selects the whole row before bShow, which shows the selected fight in the main window.
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(Find<QPushButton>(history, "bShow"), Qt::LeftButton);
    }

    // DmgAll per character as the main grid shows it.
    std::map<QString, qlonglong> GridTotals() {
        std::map<QString, qlonglong> totals;
        // Columns are found by field name, so the map does not depend on the grid's column order.
        auto* model = Grid()->characterModel();
        const int name = model->columnOf("CharName");
        const int total = model->columnOf("DmgAll");
        for (int row = 0; row < model->rowCount(); ++row)
            totals[model->index(row, name).data(tally::ui::RawValueRole).toString()] =
                model->index(row, total).data(tally::ui::RawValueRole).toLongLong();
        return totals;
    }

    // The same sums from the window's targets.
    std::map<QString, qlonglong> TargetTotals() {
        std::map<QString, qlonglong> totals;
        TargetTableModel* model = Window().targetModel();
        // A character has one row per target, so += sums those rows into one total per character,
        // keyed by the raw name just as GridTotals is.
        for (int row = 0; row < model->rowCount(); ++row)
            totals[model->index(row, TargetTableModel::Character).data(tally::ui::RawValueRole).toString()] +=
                model->index(row, TargetTableModel::Damage).data(tally::ui::RawValueRole).toLongLong();
        return totals;
    }

  private slots:
    void init() {
        // The seam swaps message boxes for a no-op, so no modal dialog can block a slot.
        tally::ui::SetMessageBoxSeam([](const MessageBoxRequest&) {});
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Each slot's directory gets its own copies of dots.txt and skills.txt from the resource
        // directory.
        for (const char* list : {"dots.txt", "skills.txt"})
            QVERIFY(QFile::copy(QStringLiteral(TALLYSCOPE_RESOURCES_DIR "/") + list, AppFile(list)));
    }

    void cleanup() {
        // The application goes before the directory it works in; the seam is cleared after it.
        app_.reset();
        tally::ui::SetMessageBoxSeam({});
        dir_.reset();
    }

    void followsTheViewOfTheMainWindow() {
        Start();
        Calculate(WriteLog(kLog));
        OpenWindow();
        // The testers check both models for consistent indexes and signals during every view
        // change that follows.
        QAbstractItemModelTester activeTester(Window().activeModel());
        QAbstractItemModelTester targetTester(Window().targetModel());

        // The whole log: targets only; the graph asks for a fight.
        QCOMPARE(Caption(), QStringLiteral("Весь лог"));
        // For the whole log the chart is not shown and ActiveDps is hidden; both return with fight
        // 2.
        QVERIFY(!GraphShown());
        QCOMPARE(TargetTotals(), GridTotals());
        auto* characters = Find<QTableView>(&Window(), "gCharacters");
        QVERIFY(characters->isColumnHidden(ActiveTableModel::ActiveDps));

        // Fight 2: its own run, with the active time.
        Choose(2);
        // Fight 2 runs from 10:01:00 to 10:02:00, 1:00 long. The caption is matched only at its
        // start.
        QTRY_VERIFY(Caption().startsWith(QStringLiteral("Бой №2, 10:01:00–10:02:00 (1:00)")));
        QVERIFY(GraphShown());
        QCOMPARE(TargetTotals(), GridTotals());
        QVERIFY(!characters->isColumnHidden(ActiveTableModel::ActiveDps));
        QCOMPARE(Window().activeModel()->headerData(ActiveTableModel::ActiveDps, Qt::Horizontal).toString(),
                 QStringLiteral("Акт. ДПС"));
        // Лиса hits at 0:03, 0:05 (and takes damage later): active from 0:03 to 0:09, 7 seconds.
        const int fox = Window().activeModel()->rowOf(tally::Utf8ToCp1251("Лиса"));
        QVERIFY(fox >= 0);
        QCOMPARE(Window().activeModel()->index(fox, ActiveTableModel::ActiveTime).data().toString(),
                 QStringLiteral("0:07"));
        // Active DPS is damage over active seconds, rounded to the nearest: (3000 + 500 + 3) / 7 =
        // 500, where 3 is half of 7 in integer division.
        QCOMPARE(
            Window().activeModel()->index(fox, ActiveTableModel::ActiveDps).data(tally::ui::RawValueRole),
            QVariant(qlonglong((3000 + 500 + 3) / 7)));
        // Лиса's damage: the boss, then the wolf.
        const int foxTargets = Window().targetModel()->firstRowOf(tally::Utf8ToCp1251("Лиса"));
        // Лиса's rows start at firstRowOf and run from the most damaged target down: Страж took
        // 3000 and Волк 500.
        QCOMPARE(Window().targetModel()->index(foxTargets, TargetTableModel::Target).data().toString(),
                 QStringLiteral("Страж"));
        QCOMPARE(Window().targetModel()->index(foxTargets + 1, TargetTableModel::Target).data().toString(),
                 QStringLiteral("Волк"));
        // The share is of Лиса's own 3500: 500 × 100 / 3500 = 14.3 with one decimal, in the
        // default locale, followed by a space and %.
        QCOMPARE(Window().targetModel()->index(foxTargets + 1, TargetTableModel::Share).data().toString(),
                 QLocale().toString(500.0 * 100 / 3500, 'f', 1) + QStringLiteral(" %"));

        // Back to the whole log.
        Choose(0);
        QTRY_COMPARE(Caption(), QStringLiteral("Весь лог"));
        QVERIFY(!GraphShown());
    }

    void doubleClickOnACharacterOpensAndSelectsIt() {
        Start();
        Calculate(WriteLog(kLog));
        Choose(2);
        QVERIFY(!Window().isVisible());
        DBGrid* grid = Grid();
        auto* model = grid->characterModel();
        // Row 2 of the grid, whichever character sorts there. Its raw name is what both tables of
        // the window must make current.
        const int row = 2;
        const QString name =
            model->index(row, model->columnOf("CharName")).data(tally::ui::RawValueRole).toString();
        const QRect cell = grid->visualRect(model->index(row, model->columnOf("CharName")));
        // A double click as a user makes it: a press and release, then the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The window was still hidden after Choose; the double click alone opens it.
        QTRY_VERIFY(Window().isVisible());
        auto* characters = Find<QTableView>(&Window(), "gCharacters");
        // Column 0 of both tables holds the character's name.
        QCOMPARE(characters->currentIndex().siblingAtColumn(0).data().toString(), name);
        auto* targets = Find<QTableView>(&Window(), "gTargets");
        QCOMPARE(targets->currentIndex().siblingAtColumn(0).data().toString(), name);

        // Selecting another character in the main grid selects it here.
        const QString first =
            model->index(0, model->columnOf("CharName")).data(tally::ui::RawValueRole).toString();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(model->index(0, model->columnOf("CharName"))).center());
        // After a single click on row 0 of the main grid, gCharacters follows to that character.
        QTRY_COMPARE(characters->currentIndex().siblingAtColumn(0).data().toString(), first);
    }

    void chartShowsTheTopFiveAndTheTotal() {
        Start();
        Calculate(WriteLog(kLog));
        Choose(2);
        OpenWindow();
        QTabWidget* tabs = Window().tabs();
        // Tab 1 is the chart; it is switched to before the series are read.
        tabs->setCurrentIndex(1);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Цели"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("График"));
        DpsChart* chart = Window().chart();
        QListWidget* legend = Window().legend();
        const auto& series = chart->series();
        // One legend item per series, in the same order with Всего first, so legend->row can index
        // series.
        QCOMPARE(static_cast<int>(series.size()), legend->count());
        QCOMPARE(legend->item(0)->text(), QStringLiteral("Всего"));
        // 61 one-second slots: 10:01:00 through 10:02:00, both ends included.
        QCOMPARE(series.front().damage.size(), std::size_t(61));
        int visible = 0;
        for (const auto& line : series)
            visible += line.visible ? 1 : 0;
        // The total plus kDefaultLines characters start visible; the rest of the seven characters
        // start hidden.
        QCOMPARE(visible, 1 + TfBreakdown::kDefaultLines);
        QVERIFY(series.front().visible);
        // Злата, with the least damage, starts hidden; the legend shows her.
        const auto hidden = legend->findItems(QStringLiteral("Злата"), Qt::MatchExactly);
        QCOMPARE(hidden.size(), 1);
        QCOMPARE(hidden.front()->checkState(), Qt::Unchecked);
        // Checking a legend item turns its series on at once.
        hidden.front()->setCheckState(Qt::Checked);
        QVERIFY(series[static_cast<std::size_t>(legend->row(hidden.front()))].visible);

        // Smoothing: the mean of the last N seconds. The total at 0:03 is 2000 + 45 + 3000 over 1 s,
        // and over the last 5 s (fewer at the start: 4 here).
        QCOMPARE(chart->smoothing(), 5);
        QCOMPARE(chart->valueAt(0, 3), (2000.0 + 45 + 3000) / 4);
        // Index 0 of the smoothing box is 1 second, which gives the raw per-second total: 3000 at
        // 0:03 and 2000 at 0:00.
        Window().smoothing()->setCurrentIndex(0);
        QCOMPARE(chart->smoothing(), 1);
        QCOMPARE(chart->valueAt(0, 3), 3000.0);
        QCOMPARE(chart->valueAt(0, 0), 2000.0);

        // Hovering over the middle names the second and the values there, the highest first.
        chart->hoverAt(chart->rect().center());
        // The hover is taken at the chart's centre, which must fall on some second of the fight.
        QVERIFY(chart->hoveredSecond().has_value());
        const QStringList hover = chart->hoverText().split(u'\n');
        // The first line names the second and so holds a colon; the value lines follow with the
        // total first.
        QVERIFY2(hover.front().contains(u':'), qPrintable(hover.front()));
        QVERIFY(hover.size() > 1);
        QVERIFY(hover[1].startsWith(QStringLiteral("Всего: ")));

        // Saved as PNG, at the chart's size.
        const QString png = AppFile(QStringLiteral("chart.png"));
        // The chooser is replaced, so the save goes to chart.png without a dialog.
        Window().SetSaveFileChooser([&png](QWidget*, const QString&) { return png; });
        QTest::mouseClick(Find<QPushButton>(&Window(), "bSavePng"), Qt::LeftButton);
        QImage saved(png);
        QVERIFY(!saved.isNull());
        // The image has the chart widget's size.
        QCOMPARE(saved.size(), chart->size());
    }

    // A fight of the history shows the breakdown stored with it, not the log calculated since; a fight
    // stored without one says so.
    void showsAFightOfTheHistoryAsItWasStored() {
        Start();
        Calculate(WriteLog(kLog));
        // Lets the storing of the full log's fights end before the log is cut down.
        Main().history().Finish();
        // The log now holds the first fight only.
        Calculate(WriteLog(Lines(kLog.begin(), kLog.begin() + 2)));
        OpenWindow();
        // Calculating the shortened log brings the window back to the whole log.
        QCOMPARE(Caption(), QStringLiteral("Весь лог"));

        ShowStored(QStringLiteral("Страж"));
        // The selector names the stored fight by its day and start time, 09.12 10:01.
        QCOMPARE(Selector()->currentText(), QStringLiteral("История: бой от 09.12 10:01"));
        QTRY_VERIFY(
            Caption().startsWith(QStringLiteral("История: бой от 09.12 10:01, 10:01:00–10:02:00 (1:00)")));
        // The pages stack shows the tabs, not lNotStored, because a breakdown was stored with this
        // fight.
        QVERIFY(Find<QStackedWidget>(&Window(), "pages")->currentWidget() == Window().tabs());
        QCOMPARE(TargetTotals(), GridTotals());
        // Ария fought only in fight 2, so finding her shows that the grid holds the stored fight
        // and not the two-line log.
        QCOMPARE(GridTotals().count(QStringLiteral("Ария")), std::size_t(1));
        const int fox = Window().activeModel()->rowOf(tally::Utf8ToCp1251("Лиса"));
        QVERIFY(fox >= 0);
        QCOMPARE(Window().activeModel()->index(fox, ActiveTableModel::ActiveTime).data().toString(),
                 QStringLiteral("0:07"));
        const int foxTargets = Window().targetModel()->firstRowOf(tally::Utf8ToCp1251("Лиса"));
        QCOMPARE(Window().targetModel()->index(foxTargets + 1, TargetTableModel::Target).data().toString(),
                 QStringLiteral("Волк"));
        QVERIFY(GraphShown());
        QCOMPARE(Window().chart()->series().front().damage.size(), std::size_t(61));
        // At second 3 the stored total is Лиса's 3000; the DoT's 45 fell at second 2.
        QCOMPARE(Window().chart()->series().front().damage[3], std::int64_t(3000));

        // Back to the log calculated last.
        Choose(0);
        QTRY_COMPARE(Caption(), QStringLiteral("Весь лог"));
        // After going back Ария is gone, since the last calculation held fight 1 only.
        QCOMPARE(TargetTotals().count(QStringLiteral("Ария")), std::size_t(0));

        // A fight stored by a program that kept no breakdowns.
        {
            // The braces close this connection before the application reads the database again.
            tally::history::Connection db(AppFile(QStringLiteral("history.db")).toStdString(),
                                          tally::history::Connection::Access::ReadWrite);
            // Only the breakdown tables are emptied; the fight itself stays in the history.
            db.Execute(
                "DELETE FROM fight_breakdown_target; DELETE FROM fight_breakdown_character; "
                "DELETE FROM fight_breakdown");
        }
        ShowStored(QStringLiteral("Страж"));
        // The window shows lNotStored instead of the tabs, and the target table is empty.
        QTRY_VERIFY(Find<QStackedWidget>(&Window(), "pages")->currentWidget() ==
                    Find<QLabel>(&Window(), "lNotStored"));
        QVERIFY(Caption().startsWith(QStringLiteral("История: бой от 09.12 10:01")));
        QCOMPARE(Window().targetModel()->rowCount(), 0);
        // Choosing fight 1 of the calculated log brings the tabs back.
        Choose(1);
        QTRY_VERIFY(Caption().startsWith(QStringLiteral("Бой №1")));
        QVERIFY(Find<QStackedWidget>(&Window(), "pages")->currentWidget() == Window().tabs());
    }

    void followsTheFightInProgress() {
        Start();
        // Only the first four lines: fight 2 has just begun at 10:01:00 with nothing after it.
        const QString path = WriteLog(Lines(kLog.begin(), kLog.begin() + 4));
        TypePath(path);
        auto* follow = Find<QCheckBox>(&Main(), "cbFollow");
        // Turning follow on switches the selector to Текущий бой.
        QTest::mouseClick(follow, Qt::LeftButton, {}, QPoint(4, follow->height() / 2));
        QTRY_COMPARE(Selector()->currentText(), QStringLiteral("Текущий бой"));
        OpenWindow();
        QTRY_VERIFY(Caption().startsWith(QStringLiteral("Текущий бой, 10:01:00–10:01:00")));
        WriteFile(path, LogBytes(kLog));
        // The full log is written to the same path. PollNow makes the watch read it at once, and
        // the caption then runs to 10:02:00.
        Main().logWatch().PollNow();
        QTRY_VERIFY(Caption().startsWith(QStringLiteral("Текущий бой, 10:01:00–10:02:00 (1:00)")));
        QCOMPARE(TargetTotals(), GridTotals());
    }
};

// Offscreen platform unless QT_QPA_PLATFORM names one, then runs the class.
TALLY_GUI_TEST_MAIN(BreakdownWindowTest)
#include "breakdown_window_test.moc"

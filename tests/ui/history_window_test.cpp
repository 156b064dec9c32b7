// The history of fights in the desktop program: a calculation stored, the log cleared, the program
// started again and yesterday's fight found, shown in the main window, compared and exported; a damaged
// history.db set aside at start-up; and the switch that stops storing.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/application.h"
#include "app/modal_seams.h"
#include "chat_log_files.h"
#include "find_control.h"
#include "grid/db_grid.h"
#include "gui_test_main.h"
#include "history/history_desk.h"
#include "history/uHistory.h"
#include "settings/profile_file.h"
#include "windows/uMain.h"
#include "windows/uSettings.h"

using tally::ui::Application;
using tally::ui::MessageBoxRequest;
using tally::ui::TfHistory;
using tally::ui::TfMain;
using tally::ui::test::Find;

class HistoryWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Application> app_;

    QString AppFile(const QString& name) const { return dir_->filePath(name); }
    TfMain& Main() { return app_->fMain(); }
    QString Status() { return Find<QLabel>(&Main(), "StatusPanel")->text(); }

    void Start() {
        app_ = std::make_unique<Application>(dir_->path());
        app_->ShowMainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&Main()));
    }

    void Calculate(const QString& path) {
        auto* box = Find<QLineEdit>(&Main(), "eFN");
        box->setText(path);
        QTest::mouseClick(Find<QPushButton>(&Main(), "bCalc"), Qt::LeftButton);
    }

    // The fights of a calculation are stored on a thread of their own once its tables show.
    void WaitForStoring() { Main().history().Finish(); }

    TfHistory* OpenHistory() {
        QTest::mouseClick(Find<QPushButton>(&Main(), "bHistory"), Qt::LeftButton);
        auto* window = Main().findChild<TfHistory*>(QStringLiteral("fHistory"));
        return window;
    }

    QTableView* List(TfHistory* window) { return Find<QTableView>(window, "lvHistory"); }

    void SelectRows(TfHistory* window, std::initializer_list<int> rows) {
        QTableView* list = List(window);
        list->clearSelection();
        for (const int row : rows)
            list->selectionModel()->select(list->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The row of the list whose target is this one.
    int RowOf(TfHistory* window, const QString& target) {
        for (int row = 0; row < window->model().rowCount(); ++row)
            if (window->model().index(row, tally::ui::HistoryListModel::Target).data().toString() == target)
                return row;
        return -1;
    }

    void CopySample() {
        QVERIFY(
            QFile::copy(QStringLiteral(TALLYSCOPE_RESOURCES_DIR "/samples/Chat.log"), AppFile("Chat.log")));
        QFile::setPermissions(AppFile("Chat.log"), QFile::ReadOwner | QFile::WriteOwner);
    }

  private slots:
    void init() {
        tally::ui::SetMessageBoxSeam([](const MessageBoxRequest&) {});
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        for (const char* list : {"dots.txt", "skills.txt"})
            QVERIFY(QFile::copy(QStringLiteral(TALLYSCOPE_RESOURCES_DIR "/") + list, AppFile(list)));
        CopySample();
    }

    void cleanup() {
        app_.reset();
        tally::ui::SetMessageBoxSeam({});
        dir_.reset();
    }

    // Calculate, clear the log, start again: the fights are in the history and one shows in the main
    // window with its report, as the fight did before.
    void aFightOutlivesItsLog() {
        Start();
        Calculate(AppFile("Chat.log"));
        QCOMPARE(Find<QComboBox>(&Main(), "cmbFights")->count(), 5);
        // The report of fight 3 as the log showed it.
        Find<QComboBox>(&Main(), "cmbFights")->setCurrentIndex(3);
        Main().cmbFightsSelect(2);
        QTest::mouseClick(Find<QPushButton>(&Main(), "bCopy"), Qt::LeftButton);
        const QString reportBefore = QGuiApplication::clipboard()->text();
        QVERIFY(reportBefore.contains(QStringLiteral("бой №3 21:14:03–21:16:39")));
        QTest::mouseClick(Find<QPushButton>(&Main(), "bClear"), Qt::LeftButton);
        QVERIFY(!QFile::exists(AppFile("Chat.log")));

        app_.reset();
        Start();
        TfHistory* window = OpenHistory();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->model().rowCount(), 4);
        // Newest first.
        QCOMPARE(window->model().index(0, tally::ui::HistoryListModel::Target).data().toString(),
                 QStringLiteral("Манекен"));
        const int row = RowOf(window, QStringLiteral("Тёмный жрец"));
        QVERIFY(row >= 0);
        SelectRows(window, {row});
        QTest::mouseClick(Find<QPushButton>(window, "bShow"), Qt::LeftButton);
        auto* selector = Find<QComboBox>(&Main(), "cmbFights");
        QCOMPARE(selector->currentText(), QStringLiteral("История: бой от 09.12 21:14"));
        QVERIFY(Main().grid()->model()->rowCount() > 10);
        QTest::mouseClick(Find<QPushButton>(&Main(), "bCopy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), reportBefore);
    }

    // Closing the program, or ending it without closing its window, while the fights of a calculation
    // are still being stored keeps them.
    void fightsBeingStoredOutliveTheProgram_data() {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("window closed") << true;
        QTest::newRow("program ended") << false;
    }
    void fightsBeingStoredOutliveTheProgram() {
        QFETCH(bool, closeWindow);
        Start();
        Calculate(AppFile("Chat.log"));
        if (closeWindow)
            Main().close();
        app_.reset();
        Start();
        QCOMPARE(OpenHistory()->model().rowCount(), 4);
    }

    // Calculating twice stores no duplicate; fights deleted from the history are stored again before the
    // clear button deletes the log.
    void clearingStoresWhatTheHistoryLacks() {
        Start();
        Calculate(AppFile("Chat.log"));
        Calculate(AppFile("Chat.log"));
        WaitForStoring();
        TfHistory* window = OpenHistory();
        QCOMPARE(window->model().rowCount(), 4);
        int asked = 0;
        window->confirmDelete = [&asked](int) { return ++asked > 1; };
        SelectRows(window, {0, 1});
        QTest::mouseClick(Find<QPushButton>(window, "bDelete"), Qt::LeftButton);
        QCOMPARE(window->model().rowCount(), 4);  // the first answer was no
        QTest::mouseClick(Find<QPushButton>(window, "bDelete"), Qt::LeftButton);
        QCOMPARE(window->model().rowCount(), 2);
        QTest::mouseClick(Find<QPushButton>(&Main(), "bClear"), Qt::LeftButton);
        window->Refresh();
        QCOMPARE(window->model().rowCount(), 4);
    }

    void searchDatesCompareAndExport() {
        Start();
        Calculate(AppFile("Chat.log"));
        // An open window shows the fights once they are stored.
        TfHistory* window = OpenHistory();
        QTRY_COMPARE(window->model().rowCount(), 4);
        Find<QLineEdit>(window, "eSearch")->setText(QStringLiteral("ЖРЕЦ"));
        QCOMPARE(window->model().rowCount(), 1);
        Find<QLineEdit>(window, "eSearch")->clear();
        QCOMPARE(window->model().rowCount(), 4);
        Find<QDateEdit>(window, "deFrom")->setDate(QDate(2026, 12, 10));
        Find<QDateEdit>(window, "deTo")->setDate(QDate(2026, 12, 31));
        Find<QCheckBox>(window, "cbDates")->setChecked(true);
        QCOMPARE(window->model().rowCount(), 0);
        Find<QDateEdit>(window, "deFrom")->setDate(QDate(2026, 12, 9));
        QCOMPARE(window->model().rowCount(), 4);

        SelectRows(window, {0, 1});
        QTest::mouseClick(Find<QPushButton>(window, "bCompare"), Qt::LeftButton);
        QVERIFY(Find<QTableWidget>(window, "tCompareLeft")->rowCount() > 0);
        QVERIFY(Find<QTableWidget>(window, "tCompareRight")->rowCount() > 0);

        window->chooseExportFile = [this] { return AppFile("fights.csv"); };
        QTest::mouseClick(Find<QPushButton>(window, "bExport"), Qt::LeftButton);
        QFile csv(AppFile("fights.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // UTF-8 with a byte-order mark, so that a spreadsheet on Windows reads the names.
        QVERIFY(
            bytes.startsWith("\xEF\xBB\xBF"
                             "id,date,start,duration,target"));
        const QString text = QString::fromUtf8(bytes);
        QVERIFY(text.contains(QStringLiteral(",Манекен,")));
        QVERIFY(text.count(QStringLiteral("\r\n")) > 5);
    }

    void aDamagedHistoryIsSetAsideAtStart() {
        tally::ui::test::WriteFile(AppFile("history.db"), "not a database at all, only words\n");
        Start();
        QVERIFY(Status().contains(QStringLiteral("повреждён")));
        const QStringList aside = QDir(dir_->path()).entryList({QStringLiteral("history.db.corrupt-*")});
        QCOMPARE(aside.size(), 1);
        Calculate(AppFile("Chat.log"));
        WaitForStoring();
        QCOMPARE(OpenHistory()->model().rowCount(), 4);
    }

    // While following, a fight is stored once the next one has started, and the fight in progress when
    // following stops.
    void followedFightsAreStoredAsTheyEnd() {
        QFile sample(QStringLiteral(TALLYSCOPE_RESOURCES_DIR "/samples/Chat.log"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = sample.readAll().split('\n');
        // Lines 1-264 hold the sample's fights 1 and 2; the second may still go on.
        QByteArray firstTwo;
        for (int i = 0; i < 264; ++i)
            firstTwo += lines[i] + '\n';
        QFile::remove(AppFile("Chat.log"));
        tally::ui::test::WriteFile(AppFile("Chat.log"), firstTwo);
        tally::ui::ProfileFile(AppFile("options.ini"))
            .WriteString(u"FIGHTS", u"FollowInterval", QStringLiteral("100"));
        Start();
        Find<QLineEdit>(&Main(), "eFN")->setText(AppFile("Chat.log"));
        QTest::mouseClick(Find<QCheckBox>(&Main(), "cbFollow"), Qt::LeftButton, {}, QPoint(4, 8));
        TfHistory* window = OpenHistory();
        QTRY_COMPARE(Main().shownResults().Fights().size(), std::size_t{2});
        QTRY_COMPARE(window->model().rowCount(), 1);
        QTest::mouseClick(Find<QCheckBox>(&Main(), "cbFollow"), Qt::LeftButton, {}, QPoint(4, 8));
        QTRY_COMPARE(window->model().rowCount(), 2);
    }

    // With the switch off nothing is stored, and the settings file keeps the switch.
    void theSwitchStopsStoring() {
        Start();
        QTest::mouseClick(Find<QPushButton>(&Main(), "bSettings"), Qt::LeftButton);
        auto* keep = Find<QCheckBox>(&app_->fSettings(), "cbKeepHistory");
        QVERIFY(keep->isChecked());
        keep->setChecked(false);
        Calculate(AppFile("Chat.log"));
        WaitForStoring();
        QCOMPARE(OpenHistory()->model().rowCount(), 0);
        Main().close();
        app_.reset();
        QCOMPARE(tally::ui::ProfileFile(AppFile("options.ini")).ReadInteger(u"HISTORY", u"Keep", 1), 0);
        Start();
        QTest::mouseClick(Find<QPushButton>(&Main(), "bSettings"), Qt::LeftButton);
        QVERIFY(!Find<QCheckBox>(&app_->fSettings(), "cbKeepHistory")->isChecked());
    }
};

TALLY_GUI_TEST_MAIN(HistoryWindowTest)
#include "history_window_test.moc"

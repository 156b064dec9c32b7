// The desktop program end to end: the five windows made by the start-up over a scratch program
// directory, driven through their controls as a user drives them: typing a log path, calculating,
// sorting by a title, switching settings, copying the report, clearing the log and closing.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <string>
#include <vector>

#include "app/application.h"
#include "app/layout_scale.h"
#include "app/modal_seams.h"
#include "app/run_progress.h"
#include "app/screen_fit.h"
#include "chat_log_files.h"
#include "find_control.h"
#include "grid/db_grid.h"
#include "grid/editable_grid.h"
#include "grid/title_header.h"
#include "gui_test_main.h"
#include "models/character_list_model.h"
#include "settings/settings_store.h"
#include "tallyscope/analysis_run.h"
#include "tallyscope/codepage.h"
#include "tallyscope/platform.h"
#include "windows/uAbout.h"
#include "windows/uAdvanced.h"
#include "windows/uMain.h"
#include "windows/uSettings.h"
#include "windows/uStat.h"

using tally::ui::test::FileLines;
using tally::ui::test::Find;
using tally::ui::test::Lines;
using tally::ui::test::LogBytes;
using tally::ui::test::WriteFile;

using tally::ui::Application;
using tally::ui::CharacterListModel;
using tally::ui::DBGrid;
using tally::ui::MessageBoxRequest;
using tally::ui::TfMain;

namespace {

// A small fight: two players whose skills name their classes (Алрик 6, Лиса 7), a summon (12), a
// monster that hits back (class 0) and a DoT tick whose caster nobody saw, which goes to the log owner.
const Lines kFight = {
    "2026.12.09 10:00:01 : Алрик использует: Шаровая молния IV. Ледяная гарпия получает 2000 ед. урона.",
    "2026.12.09 10:00:02 : Лиса использует Сотрясение I. Ледяная гарпия получает 3000 ед. урона.",
    "2026.12.09 10:00:03 : Элементаль огня наносит 500 ед. урона цели Ледяная гарпия.",
    "2026.12.09 10:00:04 : Ледяная гарпия наносит 800 ед. урона цели Алрик.",
    "2026.12.09 10:00:05 : Тлеющая метка II: Ледяная гарпия получает 45 ед. урона.",
};

// The grid rows of kFight after the run: by total damage, descending.
const QStringList kFightRows = {"Лиса (7) 3000/0", "Алрик (6) 2000/0", "Ледяная гарпия (0) 800/0",
                                "Элементаль огня (12) 500/0", "ВЫ (6) 45/45"};

// One message-box request as the seam installed in init received it. Keeping the parent, caption,
// text, icon and placement flag lets each test check what the program would have shown, in order,
// without a modal box waiting for a click.
struct RecordedBox {
    QWidget* parent;
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    // Only the failed-clear case asserts this flag; there the box is expected centred on the
    // screen rather than on its parent.
    bool centredOnScreen;
};

}  // namespace

// Each test function and each data row runs against a fresh scratch directory from init and a
// fresh Application, most often built by Start. Cleanup takes them down in a fixed order: the
// application first, then the seams, then the directory.
class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // The scratch program directory. It holds the copied dots.txt and skills.txt, the options.ini
    // that start-up reads and closing writes, and the logs the tests write.
    std::unique_ptr<QTemporaryDir> dir_;
    // Built by Start, or directly in a test that must write options.ini first. Reset by cleanup,
    // and also between the two starts of the placement test.
    std::unique_ptr<Application> app_;
    // Every box request since init, in order. A test asserts this is empty to prove an action
    // raised no box, or compares its size to prove exactly one came.
    QList<RecordedBox> boxes_;
    // URLs the main window asked to open, gathered by the opener that Start sets.
    QList<QUrl> opened_;

    // Every file the program reads or writes lives under the scratch directory, so logs and
    // options.ini are placed with this.
    QString AppFile(const QString& name) const { return dir_->filePath(name); }

    // Starts the program over the scratch directory and shows the main window, as the executable does.
    void Start() {
        // The program is given the scratch directory as its own, so options.ini and the reference
        // lists are looked up there.
        app_ = std::make_unique<Application>(dir_->path());
        // The opener is set before the window shows, so any later click on lUpdate lands in
        // opened_ and not in a real browser call.
        Main().SetUrlOpener([this](const QUrl& url) { opened_ << url; });
        app_->ShowMainWindow();
        // Clicks sent before the window is exposed could miss it, so every test waits here before
        // driving controls.
        QVERIFY(QTest::qWaitForWindowExposed(&Main()));
    }

    // The reference is valid only while app_ lives; calling it after cleanup or after app_.reset()
    // would dereference nothing.
    TfMain& Main() { return app_->fMain(); }

    QPushButton* Button(const char* name) { return Find<QPushButton>(&Main(), name); }
    QLineEdit* PathBox() { return Find<QLineEdit>(&Main(), "eFN"); }
    QProgressBar* Progress() { return Find<QProgressBar>(&Main(), "ProgressBar"); }
    DBGrid* Grid() { return Find<DBGrid>(&Main(), "DBGrid"); }
    // The status label's whole text. Tests compare it exactly or by prefix, since the run's
    // message carries a time.
    QString Status() { return Find<QLabel>(&Main(), "StatusPanel")->text(); }

    // The rows the main grid shows, read from its model: "name (class) total/dots".
    QStringList GridRows() {
        // The model is fetched on every call, so rows read after a run or a clear are the current
        // ones.
        const QAbstractItemModel* model = Grid()->model();
        // This reads RawValueRole and not the display text, so class, total and DoT damage come
        // out as plain values. For example, Лиса's row reads "Лиса (7) 3000/0".
        const auto raw = [model](int row, int column) {
            return model->index(row, column).data(tally::ui::RawValueRole).toString();
        };
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row)
            rows << QStringLiteral("%1 (%2) %3/%4")
                        .arg(raw(row, CharacterListModel::CharNameColumn),
                             raw(row, CharacterListModel::CharClassColumn),
                             raw(row, CharacterListModel::DmgAllColumn),
                             raw(row, CharacterListModel::CharDotsColumn));
        return rows;
    }

    // The lines go through LogBytes, and the path is returned so it can be typed into the path box
    // at once.
    QString WriteLog(const QString& name, const Lines& lines) {
        const QString path = AppFile(name);
        WriteFile(path, LogBytes(lines));
        return path;
    }

    // The box is cleared, then filled key by key. The path box thus receives real typing, as from
    // a user, and no earlier text is left in front of it.
    void Type(const QString& path) {
        PathBox()->clear();
        QTest::keyClicks(PathBox(), path);
    }

    // Calculate always retypes the path first, so the run uses exactly this file whatever the box
    // held before.
    void Calculate(const QString& path) {
        Type(path);
        QTest::mouseClick(Button("bCalc"), Qt::LeftButton);
    }

    // The click point is the middle of the section, in viewport coordinates. For example, a
    // section starting at 100 and 80 wide is clicked at x 140, half the header's height down.
    void ClickTitle(int column) {
        tally::ui::TitleHeader* header = Grid()->titleHeader();
        const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        // The click goes to the header's viewport, because sectionViewportPosition gives
        // coordinates in that widget.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
    }

    // Clicks a switch of the settings window on its indicator, showing the window first if needed.
    void ClickSetting(const char* name) {
        // bSettings toggles the settings window: a second click hides it. So the button is clicked
        // only when the window is hidden, and a run of several settings clicks keeps it open.
        if (!app_->fSettings().isVisible())
            QTest::mouseClick(Button("bSettings"), Qt::LeftButton);
        auto* box = Find<QAbstractButton>(&app_->fSettings(), name);
        // The click lands 4 pixels in from the left at half height, which is where a check box or
        // radio button draws its indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }

  private slots:
    // Runs before every test function and before each data row, so no box or URL recorded by an
    // earlier test is counted.
    void init() {
        boxes_.clear();
        opened_.clear();
        // From here on, every message box the program asks for is recorded into boxes_.
        tally::ui::SetMessageBoxSeam([this](const MessageBoxRequest& request) {
            boxes_ << RecordedBox{request.parent, request.caption, request.text, request.icon,
                                  request.centredOnScreen};
        });
        // A new temporary directory each time, so an options.ini written by one test never reaches
        // the next.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        // Only the two reference lists are copied in. missingReferenceListIsReported deletes one
        // of them after this copy.
        for (const char* list : {"dots.txt", "skills.txt"})
            QVERIFY(QFile::copy(QStringLiteral(TALLYSCOPE_RESOURCES_DIR "/") + list, AppFile(list)));
    }

    // The application goes first, so its windows and anything it does on destruction are finished
    // before its seams are emptied and its directory is deleted.
    void cleanup() {
        app_.reset();
        tally::ui::SetMessageBoxSeam({});
        // Only the open-file test sets this seam. Its lambda holds references to that test's
        // locals, which are gone once the test returns, so it must be cleared here.
        tally::ui::SetFileChooserSeam({});
        dir_.reset();
    }

    void startsWithTheLayoutDefaultsWithoutSettingsFile() {
        Start();
        QVERIFY(boxes_.isEmpty());
        QVERIFY(Main().windowTitle().startsWith(QStringLiteral("Tallyscope")));
        QCOMPARE(Find<QLabel>(&Main(), "lUpdate")->text(), QString::fromUtf8(TfMain::kVersionText));
        // With no options.ini these are the start-up placement defaults;
        // closeWritesTheSettingsFile expects the same Top=228 and Left=960 back in the file.
        QCOMPARE(Main().Left(), 960);
        QCOMPARE(Main().Top(), 228);
        // The window takes no outer size below 450 by 500, however it is sized.
        Main().resize(100, 100);
        QCOMPARE(Main().Width(), 450);
        QCOMPARE(Main().Height(), 500);
        QCOMPARE(PathBox()->text(), QString());
        QCOMPARE(Status(), QString());
        QCOMPARE(Progress()->value(), 0);
        QCOMPARE(Progress()->maximum(), 100);
        QCOMPARE(Grid()->model()->rowCount(), 0);
        // Before any run, the sort marker stands on total damage, descending. That is also the
        // order kFightRows lists.
        QCOMPARE(Grid()->titleHeader()->markerColumn(), int(CharacterListModel::DmgAllColumn));
        QCOMPARE(Grid()->titleHeader()->markerOrder(), Qt::DescendingOrder);

        // Method 1, DoT columns hidden, class-0 rows shown, statistics off.
        const tally::AppSettings& settings = app_->settings();
        QCOMPARE(settings.calcType, 0);
        QCOMPARE(settings.showDots, 0);
        QCOMPARE(settings.hideMobs, 0);
        QCOMPARE(settings.showAdvanced, 0);
        // Method 1, calcType 0, is the rbDotsToLast button. startUpAppliesTheSettingsFile shows
        // that CalcType=1 checks rbDotsDividing.
        QVERIFY(Find<QRadioButton>(&app_->fSettings(), "rbDotsToLast")->isChecked());
        for (const char* box : {"cbShowDots", "cbHideMobs", "cbAdvanced"})
            QVERIFY2(!Find<QCheckBox>(&app_->fSettings(), box)->isChecked(), box);
        QVERIFY(!Grid()->dotColumnsVisible());
        QVERIFY(!Main().tables().mtList.IsFiltered());

        // Only the main window is shown; the reference lists were loaded.
        QVERIFY(Main().isVisible());
        // The statistics, settings, about and advanced windows all exist from start-up, but none
        // of them is shown.
        for (QWidget* window :
             {static_cast<QWidget*>(&app_->fStat()), static_cast<QWidget*>(&app_->fSettings()),
              static_cast<QWidget*>(&app_->fAbout()), static_cast<QWidget*>(&app_->fAdvanced())})
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        // Both lists were read from the copies made in init.
        QVERIFY(Main().tables().mtDots.RowCount() > 0);
        QVERIFY(Main().tables().mtSkills.RowCount() > 0);
    }

    void calculatesTheTypedLog() {
        Start();
        const QString log = WriteLog(QStringLiteral("Chat.log"), kFight);
        Calculate(log);
        QVERIFY(boxes_.isEmpty());
        QCOMPARE(GridRows(), kFightRows);
        QVERIFY2(Status().startsWith(QStringLiteral("Готов! Время выполнения: ")), qPrintable(Status()));
        // The bar's maximum comes from the log's size in bytes. After a finished run the value
        // equals that maximum, so the bar ends full.
        const int maximum = tally::ProgressMaximum(static_cast<std::uint64_t>(QFileInfo(log).size()));
        QVERIFY(maximum > 0);
        QCOMPARE(Progress()->maximum(), maximum);
        QCOMPARE(Progress()->value(), maximum);
        QCOMPARE(Grid()->titleHeader()->markerColumn(), int(CharacterListModel::DmgAllColumn));
        QVERIFY(Button("bCalc")->isEnabled());
        QVERIFY(Button("bClear")->isEnabled());
        QVERIFY(!app_->fAdvanced().isVisible());  // statistics are off
        // The path box is taken as typed: a second run gives the same rows, nothing carried over.
        QTest::mouseClick(Button("bCalc"), Qt::LeftButton);
        QCOMPARE(GridRows(), kFightRows);

        // A path to no file changes only the status: the grid is emptied and no box is raised.
        Calculate(AppFile(QStringLiteral("missing.log")));
        QCOMPARE(Status(), QStringLiteral("Файла не существует!"));
        QCOMPARE(Grid()->model()->rowCount(), 0);
        QVERIFY(boxes_.isEmpty());
    }

    void statisticsWindowFollowsTheSwitch() {
        Start();
        const QString log = WriteLog(QStringLiteral("Chat.log"), kFight);
        // Statistics are switched on before the run, so the run also fills mtAdv and shows the
        // statistics window.
        ClickSetting("cbAdvanced");
        Calculate(log);
        QVERIFY(app_->fAdvanced().isVisible());
        const QAbstractItemModel* statistics = app_->fAdvanced().grid()->model();
        QVERIFY(statistics->rowCount() > 0);
        // The statistics grid shows every row of mtAdv.
        QCOMPARE(std::size_t(statistics->rowCount()), Main().tables().mtAdv.RowCount());
        // Critical rates were computed: the top row, Лиса, hit no critical.
        QCOMPARE(Grid()->model()->index(0, CharacterListModel::CriticalColumn).data(tally::ui::RawValueRole),
                 QVariant(qlonglong{0}));

        // Clicking the same switch again turns statistics off for the next run.
        ClickSetting("cbAdvanced");
        Calculate(log);
        QVERIFY(!app_->fAdvanced().isVisible());
        // This is the same model pointer taken during the first run, now with no rows. The
        // critical column then holds no value at all, rather than zero.
        QCOMPARE(statistics->rowCount(), 0);  // left switched off by the run
        QVERIFY(!Grid()
                     ->model()
                     ->index(0, CharacterListModel::CriticalColumn)
                     .data(tally::ui::RawValueRole)
                     .isValid());
    }

    void titleClickSortsTheTable_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<Qt::SortOrder>("marker");
        // The ascending order of the five names, expected after one click on the name title and
        // after two.
        const QStringList byName = {"Алрик", "ВЫ", "Ледяная гарпия", "Лиса", "Элементаль огня"};
        QTest::newRow("name") << QList<int>{CharacterListModel::CharNameColumn} << byName
                              << Qt::AscendingOrder;
        // A second click on the same title leaves the order ascending; it does not reverse it.
        QTest::newRow("name twice") << QList<int>{CharacterListModel::CharNameColumn,
                                                  CharacterListModel::CharNameColumn}
                                    << byName << Qt::AscendingOrder;
        // Stable: Алрик stays before ВЫ, both of class 6, as the run ordered them.
        QTest::newRow("class") << QList<int>{CharacterListModel::CharClassColumn}
                               << QStringList{"Ледяная гарпия", "Алрик", "ВЫ", "Лиса", "Элементаль огня"}
                               << Qt::AscendingOrder;
        // A click on total after name sorts by total descending, the same order the run itself
        // gives.
        QTest::newRow("name, then total")
            << QList<int>{CharacterListModel::CharNameColumn, CharacterListModel::DmgAllColumn}
            << QStringList{"Лиса", "Алрик", "Ледяная гарпия", "Элементаль огня", "ВЫ"} << Qt::DescendingOrder;
    }

    void titleClickSortsTheTable() {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, names);
        QFETCH(Qt::SortOrder, marker);
        Start();
        Calculate(WriteLog(QStringLiteral("Chat.log"), kFight));
        // Titles are clicked in the row's order, and the marker is expected on the last one
        // clicked.
        for (int column : clicks)
            ClickTitle(column);
        QStringList shown;
        for (int row = 0; row < Grid()->model()->rowCount(); ++row)
            shown << Grid()->model()->index(row, CharacterListModel::CharNameColumn).data().toString();
        QCOMPARE(shown, names);
        QCOMPARE(Grid()->titleHeader()->markerColumn(), clicks.back());
        QCOMPARE(Grid()->titleHeader()->markerOrder(), marker);
    }

    void settingsTogglesShowAtOnce() {
        Start();
        Calculate(WriteLog(QStringLiteral("Chat.log"), kFight));

        // The switch acts at once on the grid and on the stored setting, with no new run.
        ClickSetting("cbShowDots");
        QVERIFY(Grid()->dotColumnsVisible());
        QCOMPARE(app_->settings().showDots, 1);
        ClickSetting("cbShowDots");
        QVERIFY(!Grid()->dotColumnsVisible());
        QCOMPARE(app_->settings().showDots, 0);

        // Hiding mobs drops the class-0 row, the monster. The other rows keep their order and
        // values.
        ClickSetting("cbHideMobs");
        QCOMPARE(GridRows(), QStringList({"Лиса (7) 3000/0", "Алрик (6) 2000/0", "Элементаль огня (12) 500/0",
                                          "ВЫ (6) 45/45"}));
        QCOMPARE(app_->settings().hideMobs, 1);
        // Unhiding brings back every row in the run's order.
        ClickSetting("cbHideMobs");
        QCOMPARE(GridRows(), kFightRows);
        QCOMPARE(app_->settings().hideMobs, 0);
    }

    void copyPutsTheReportOnTheClipboard_data() {
        QTest::addColumn<bool>("calculate");
        QTest::addColumn<bool>("sortByName");
        QTest::addColumn<QString>("report");
        // With no run, the report holds only its two headings.
        QTest::newRow("empty table") << false << false
                                     << "Урон персонажей(в т.ч. доты):\r\n\r\r\nУрон от ГС:\r\n";
        // After a run, players are listed as "name - total (DoT damage)". The class-12 summon is
        // listed under the second heading, and the class-0 monster appears nowhere.
        QTest::newRow("after a run")
            << true << false
            << "Урон персонажей(в т.ч. доты):\r\nЛиса - 3000 (0)\r\nАлрик - 2000 (0)\r\n"
               "ВЫ - 45 (45)\r\n\r\r\nУрон от ГС:\r\nЭлементаль огня - 500\r\n";
        // The report follows the grid's current order, so after a name sort Алрик, ВЫ and Лиса
        // come in that order.
        QTest::newRow("sorted by name")
            << true << true
            << "Урон персонажей(в т.ч. доты):\r\nАлрик - 2000 (0)\r\nВЫ - 45 (45)\r\n"
               "Лиса - 3000 (0)\r\n\r\r\nУрон от ГС:\r\nЭлементаль огня - 500\r\n";
    }

    void copyPutsTheReportOnTheClipboard() {
        QFETCH(bool, calculate);
        QFETCH(bool, sortByName);
        QFETCH(QString, report);
        Start();
        if (calculate)
            Calculate(WriteLog(QStringLiteral("Chat.log"), kFight));
        if (sortByName)
            ClickTitle(CharacterListModel::CharNameColumn);
        // The clipboard is filled beforehand, so the comparison proves the copy replaced it, even
        // for an empty table.
        QGuiApplication::clipboard()->setText(QStringLiteral("what was there"));
        QTest::mouseClick(Button("bCopy"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), report);
        QVERIFY(boxes_.isEmpty());
    }

    void clearDeletesTheLog_data() {
        QTest::addColumn<QString>("path");  // relative to the program directory; empty for an empty box
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("status");
        // Each row gives the file typed into the box, whether the test creates it, and the status
        // expected after the clear.
        QTest::newRow("existing log") << "Chat.log" << true << "Chat.log успешно очищен!";
        // The status names Chat.log even when the file cleared has another name.
        QTest::newRow("other name") << "fight.log" << true << "Chat.log успешно очищен!";
        // Deleting a file that is not there puts the system error code 2 into the status.
        QTest::newRow("missing log") << "missing.log" << false << "Ошибка файла! Код:2";
#ifdef Q_OS_WIN
        // Windows reports an empty path as a path not found.
        QTest::newRow("empty path box") << "" << false << "Ошибка файла! Код:3";
#else
        QTest::newRow("empty path box") << "" << false << "Ошибка файла! Код:2";
#endif
    }

#ifdef Q_OS_WIN
    // The game client keeps its log open while it writes; Windows then refuses the deletion with the
    // sharing violation, 32, and the log stays.
    void clearFailsWhileAnotherProgramHoldsTheLog() {
        Start();
        const QString log = WriteLog(QStringLiteral("Chat.log"), kFight);
        // The handle is opened for writing and shares reading only. Without delete sharing,
        // Windows refuses the deletion while the handle stays open.
        const HANDLE writer =
            ::CreateFileW(QDir::toNativeSeparators(log).toStdWString().c_str(), GENERIC_WRITE,
                          FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(writer != INVALID_HANDLE_VALUE);
        Type(log);
        QTest::mouseClick(Button("bClear"), Qt::LeftButton);
        ::CloseHandle(writer);
        QCOMPARE(Status(), QStringLiteral("Ошибка файла! Код:32"));
        QVERIFY(QFile::exists(log));
        // A refused deletion raises exactly one box.
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].text, QStringLiteral("Лог-файл не удалён!"));
    }
#endif

    void clearDeletesTheLog() {
        QFETCH(QString, path);
        QFETCH(bool, exists);
        QFETCH(QString, status);
        Start();
        // A run on a separate file first fills the grid, so the test can see the clear empty it.
        Calculate(WriteLog(QStringLiteral("run.log"), kFight));
        QCOMPARE(GridRows(), kFightRows);
        // An empty row leaves the box empty; every other row names a file in the scratch
        // directory.
        const QString target = path.isEmpty() ? QString() : AppFile(path);
        // Only the rows marked as existing get their file written before the clear.
        if (exists)
            WriteLog(path, kFight);
        Type(target);

        QTest::mouseClick(Button("bClear"), Qt::LeftButton);
        QCOMPARE(Status(), status);
        QCOMPARE(Grid()->model()->rowCount(), 0);  // the results go whether or not the file does
        QCOMPARE(Progress()->value(), 0);
        // After the clear the file is absent in every row: deleted when it existed, and never made
        // otherwise.
        QVERIFY(!QFile::exists(target));
        // A successful deletion raises no box. A failed one raises a single critical box captioned
        // Error, centred on the screen.
        if (exists) {
            QVERIFY(boxes_.isEmpty());
        } else {
            QCOMPARE(boxes_.size(), 1);
            QCOMPARE(boxes_[0].caption, QStringLiteral("Error"));
            QCOMPARE(boxes_[0].text, QStringLiteral("Лог-файл не удалён!"));
            QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
            QVERIFY(boxes_[0].centredOnScreen);
        }
    }

    void runEndedByAnErrorShowsWhatWasBooked() {
        Start();
        // The third line carries a word where the amount should be. The two lines before it are
        // booked, and the fourth is never reached.
        const QString log = WriteLog(
            QStringLiteral("Chat.log"),
            {kFight[0], kFight[1], "2026.12.09 10:00:03 : Алрик наносит много ед. урона.", kFight[2]});
        Calculate(log);
        // The bad amount ends the run with one critical box carrying the integer conversion's
        // message for an empty string, parented to the main window.
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].caption, QStringLiteral("Aion Tallyscope"));
        QCOMPARE(boxes_[0].text, QStringLiteral("'' is not a valid integer value."));
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes_[0].parent, static_cast<QWidget*>(&Main()));
        // The grid is connected again and shows the rows booked before the bad line, unsorted.
        QCOMPARE(GridRows(), QStringList({"Алрик (6) 2000/0", "Лиса (7) 3000/0"}));
        // After the error, the status holds the run-stopped text and the program is no longer in a
        // run.
        QCOMPARE(Status(), QString::fromUtf8(tally::ui::RunProgress::kRunStopped));
        QVERIFY(!Main().isRunning());
        QVERIFY(Button("bCalc")->isEnabled());
        QVERIFY(Button("bClear")->isEnabled());

        // The log was let go: it can be cleared, and the next run starts afresh.
        QTest::mouseClick(Button("bClear"), Qt::LeftButton);
        QCOMPARE(Status(), QString::fromUtf8(TfMain::kCleared));
        // A new run over a good log gives the full rows, and the box count stays at one.
        Calculate(WriteLog(QStringLiteral("Chat.log"), kFight));
        QCOMPARE(GridRows(), kFightRows);
        QCOMPARE(boxes_.size(), 1);
    }

    void closeWritesTheSettingsFile() {
        Start();
        // A Windows-style path is typed as it stands and is expected back verbatim in the Path
        // key.
        Type(QStringLiteral("D:\\Games\\Aion\\Chat.log"));
        ClickSetting("cbShowDots");
        // The size is read back from the window before closing, so the file is compared against
        // whatever size the window had.
        const int width = Main().Width();
        const int height = Main().Height();
        QVERIFY(Main().close());
        QVERIFY(!Main().isVisible());
        // The file is written whole, in the order DESKTOP, OPTIONS, VIEW, FIGHTS. FightGap=30 is
        // written although the test never set it.
        QCOMPARE(FileLines(AppFile(QStringLiteral("options.ini"))),
                 QStringList({"[DESKTOP]", "Top=228", "Left=960", QStringLiteral("Width=%1").arg(width),
                              QStringLiteral("Height=%1").arg(height), "[OPTIONS]",
                              "Path=D:\\Games\\Aion\\Chat.log", "CalcType=0", "[VIEW]", "ShowDots=1",
                              "HideMobs=0", "ShowAdvanced=0", "[FIGHTS]", "FightGap=30"}));
        QVERIFY(boxes_.isEmpty());
    }

    void closeReportsASettingsFileThatCannotBeWritten() {
        // A directory in the settings file's place: reading gives the defaults, writing fails.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("options.ini")));
        Start();
        QVERIFY(boxes_.isEmpty());
        QVERIFY(Main().close());
        QVERIFY(!Main().isVisible());  // the program still ends
        // Only the failed write raises a box; start-up with the directory in place raised none.
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].caption, QStringLiteral("Aion Tallyscope"));
        QCOMPARE(boxes_[0].text,
                 QStringLiteral("Unable to write to %1.").arg(tally::ui::SettingsFilePath(dir_->path())));
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
    }

    void startUpAppliesTheSettingsFile() {
        // Every value in this file differs from the defaults, some of them out of range: Width and
        // Height 300, ShowDots=5, ShowAdvanced=2.
        WriteFile(AppFile(QStringLiteral("options.ini")),
                  "[DESKTOP]\r\nTop=100\r\nLeft=50\r\nWidth=300\r\nHeight=300\r\n[OPTIONS]\r\nPath=/logs/"
                  "Chat.log\r\n"
                  "CalcType=1\r\n[VIEW]\r\nShowDots=5\r\nHideMobs=1\r\nShowAdvanced=2\r\n");
        Start();
        QCOMPARE(Main().Left(), 50);
        QCOMPARE(Main().Top(), 100);
        // A width and height of 300 are raised to the window's smallest outer size, 450 by 500.
        QCOMPARE(Main().Width(), 450);  // raised to the smallest size the window takes
        QCOMPARE(Main().Height(), 500);
        QCOMPARE(PathBox()->text(), QStringLiteral("/logs/Chat.log"));
        // ShowDots=5 counts as on, and closing writes it back as ShowDots=1.
        QVERIFY(Grid()->dotColumnsVisible());
        QVERIFY(Main().tables().mtList.IsFiltered());
        QVERIFY(Find<QRadioButton>(&app_->fSettings(), "rbDotsDividing")->isChecked());
        auto* statistics = Find<QCheckBox>(&app_->fSettings(), "cbAdvanced");
        // With method 2, CalcType=1, the statistics switch is off and disabled. Yet ShowAdvanced=2
        // is written back unchanged on closing.
        QVERIFY(!statistics->isChecked());
        QVERIFY(!statistics->isEnabled());
        // With no room left of the main window, the statistics window stands right of it.
        QCOMPARE(app_->fAdvanced().frameGeometry().left(), Main().frameGeometry().right() + 1);
        QCOMPARE(app_->fAdvanced().frameGeometry().top(), 100);

        QVERIFY(Main().close());
        // The file written back holds the raised size, 450 by 500, and ShowDots normalised to 1.
        QCOMPARE(FileLines(AppFile(QStringLiteral("options.ini"))),
                 QStringList({"[DESKTOP]", "Top=100", "Left=50", "Width=450", "Height=500", "[OPTIONS]",
                              "Path=/logs/Chat.log", "CalcType=1", "[VIEW]", "ShowDots=1", "HideMobs=1",
                              "ShowAdvanced=2", "[FIGHTS]", "FightGap=30"}));
    }

    // The screens come from the test's main: the large one spans x 0 to 1599 and y 0 to 999, and
    // the small one spans x 1600 to 2623 and y 0 to 767.
    void placementIsFittedOntoTheScreens_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("on the large screen") << QRect(700, 100, 600, 700) << QRect(700, 100, 600, 700);
        QTest::newRow("on the small screen") << QRect(1700, 50, 600, 700) << QRect(1700, 50, 600, 700);
        // Moved onto the small screen and flush with its corner: left 2024 is 1600 + 1024 - 600,
        // and top 68 is 768 - 700.
        QTest::newRow("off every screen, nearest the small one")
            << QRect(3000, 2000, 600, 700) << QRect(2024, 68, 600, 700);
        // Too big for the small screen, so it is shrunk to that screen's full 1024 by 768 and
        // placed at its origin, x 1600 and y 0.
        QTest::newRow("larger than the small screen")
            << QRect(1700, 0, 1600, 1000) << QRect(1600, 0, 1024, 768);
        // Moved left until its right edge meets the large screen's edge: 1000 + 600 = 1600. Its
        // size stays the same.
        QTest::newRow("across two screens, mostly on the large one")
            << QRect(1300, 100, 600, 700) << QRect(1000, 100, 600, 700);
        // Only the top is pulled down to 0; left and size stay as saved.
        QTest::newRow("above the screens") << QRect(100, -300, 450, 500) << QRect(100, 0, 450, 500);
    }

    // A saved placement that is wholly on the screens is kept exactly; one that is not is moved onto the
    // nearest screen and shrunk to it, written back so on closing and kept so by the next start.
    void placementIsFittedOntoTheScreens() {
        QFETCH(QRect, saved);
        QFETCH(QRect, shown);
        // Only the DESKTOP section is written, so everything else starts from the defaults.
        WriteFile(AppFile(QStringLiteral("options.ini")),
                  QStringLiteral("[DESKTOP]\r\nTop=%1\r\nLeft=%2\r\nWidth=%3\r\nHeight=%4\r\n")
                      .arg(saved.top())
                      .arg(saved.left())
                      .arg(saved.width())
                      .arg(saved.height())
                      .toLatin1());
        // The second start reads what the first one wrote on closing, so the fitted placement must
        // survive a round trip unchanged.
        for (int start = 0; start < 2; ++start) {
            Start();
            QCOMPARE(QRect(Main().Left(), Main().Top(), Main().Width(), Main().Height()), shown);
            // Left, Top, Width and Height describe the outer frame; the window's frame geometry
            // matches them exactly.
            QCOMPARE(Main().frameGeometry(), shown);
            // The statistics window stands beside the main window, wholly on the screens.
            const QRect statistics = app_->fAdvanced().frameGeometry();
            // Fitting a rectangle that is already wholly on the screens leaves it as it is, so
            // equality proves the statistics window lies on them.
            QCOMPARE(tally::ui::FitOntoScreens(statistics), statistics);
            QVERIFY(!statistics.intersects(shown));
            QVERIFY(Main().close());
            // Only the first five lines, the DESKTOP section, are compared.
            QCOMPARE(FileLines(AppFile(QStringLiteral("options.ini"))).mid(0, 5),
                     QStringList({"[DESKTOP]", QStringLiteral("Top=%1").arg(shown.top()),
                                  QStringLiteral("Left=%1").arg(shown.left()),
                                  QStringLiteral("Width=%1").arg(shown.width()),
                                  QStringLiteral("Height=%1").arg(shown.height())}));
            // The application is dropped so the next pass builds a new one from the rewritten
            // file; cleanup drops the last one.
            app_.reset();
        }
    }

    void missingReferenceListIsReported_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<bool>("dotsLoaded");
        // The DoT list is read first; a failure stops the loading there.
        QTest::newRow("dots.txt") << "dots.txt" << false;
        // With only skills.txt gone, the DoT list was read before the failure and keeps its rows.
        QTest::newRow("skills.txt") << "skills.txt" << true;
    }

    void missingReferenceListIsReported() {
        QFETCH(QString, missing);
        QFETCH(bool, dotsLoaded);
        // One of the two copies made by init is removed before start-up.
        QVERIFY(QFile::remove(AppFile(missing)));
        // A Path key shows that the steps of start-up that read settings still took effect around
        // the failed list.
        WriteFile(AppFile(QStringLiteral("options.ini")), "[OPTIONS]\r\nPath=/logs/Chat.log\r\n");
        Start();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].caption, QStringLiteral("Aion Tallyscope"));
        // The system's message, in the user's language on Windows.
        QCOMPARE(boxes_[0].text, QString::fromStdString(tally::platform::FileErrorMessage(2)) + u'.');
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
        QCOMPARE(Main().tables().mtDots.RowCount() > 0, dotsLoaded);
        // The skill list is empty in both rows: either the loading stopped before it, or its file
        // was missing.
        QCOMPARE(Main().tables().mtSkills.RowCount(), std::size_t{0});

        // What ran before the error stays done, and the program is usable.
        QCOMPARE(PathBox()->text(), QStringLiteral("/logs/Chat.log"));
        QCOMPARE(Find<QLabel>(&Main(), "lUpdate")->text(), QString::fromUtf8(TfMain::kVersionText));
        QVERIFY(Main().isVisible());
        Calculate(WriteLog(QStringLiteral("Chat.log"), kFight));
        QVERIFY2(Status().startsWith(QStringLiteral("Готов!")), qPrintable(Status()));
        QCOMPARE(Grid()->model()->rowCount(), 5);  // every character is booked, classes or not
        QCOMPARE(boxes_.size(), 1);
    }

    void commandsWaitWhileARunIsInProgress() {
        // Long enough for the run to process waiting events: a player's hits and a monster's, turn about.
        Lines lines;
        // 100 pairs make 200 lines: Алрик's 2000 hit and the monster's 800 hit, taking turns.
        for (int i = 0; i < 100; ++i) {
            lines.push_back(kFight[0]);
            lines.push_back(kFight[3]);
        }
        Start();
        const QString log = WriteLog(QStringLiteral("Chat.log"), lines);
        QTest::mouseClick(Button("bSettings"), Qt::LeftButton);
        QVERIFY(app_->fSettings().isVisible());

        // Each field starts at the opposite of its expected value. A check can pass only if the
        // timer callback really wrote it during the run.
        struct During {
            bool fired = false;
            bool running = false;
            bool calcEnabled = true;
            bool clearEnabled = true;
            bool fightsEnabled = true;
            bool closed = true;
            bool logKept = false;
            QString status;
        } during;
        // The timer dies with the test, should the run never process events.
        QObject scope;
        // A zero-delay single shot fires only when events are processed. Inside Calculate that
        // happens only if the run processes events, so fired proves the callback ran mid-run.
        QTimer::singleShot(0, &scope, [&] {
            during.fired = true;
            during.running = Main().isRunning();
            during.calcEnabled = Button("bCalc")->isEnabled();
            during.clearEnabled = Button("bClear")->isEnabled();
            during.fightsEnabled = Find<QComboBox>(&Main(), "cmbFights")->isEnabled();
            during.status = Status();
            // A second run, a clear and a close, each by the button and by its handler.
            QTest::mouseClick(Button("bCalc"), Qt::LeftButton);
            QTest::mouseClick(Button("bClear"), Qt::LeftButton);
            // The handlers are called directly as well as through the buttons, so a disabled
            // button alone would not explain why nothing happened.
            Main().bCalcClick();
            Main().bClearClick();
            during.logKept = QFile::exists(log);
            // Closing mid-run returns false. The close is only carried out once the run has ended.
            during.closed = Main().close();
            // A title click sorts mtList under the run's feet; the mob filter switched mid-run waits for
            // the run, so that the run's lookups still see every row.
            ClickTitle(CharacterListModel::CharNameColumn);
            ClickSetting("cbHideMobs");
        });
        // Calculate returns only after the run ends; the checks below see the state after the run
        // and the deferred close.
        Calculate(log);

        QVERIFY(during.fired);
        QVERIFY(during.running);
        QVERIFY(!during.calcEnabled);
        QVERIFY(!during.clearEnabled);
        QVERIFY(!during.fightsEnabled);
        QCOMPARE(during.status, QStringLiteral("Анализируем лог..."));
        QVERIFY(during.logKept);
        QVERIFY(!during.closed);

        // The run went through once, then the deferred close happened.
        QVERIFY(boxes_.isEmpty());
        QVERIFY(!Main().isRunning());
        QVERIFY(Button("bCalc")->isEnabled());
        QVERIFY(Button("bClear")->isEnabled());
        QVERIFY2(Status().startsWith(QStringLiteral("Готов!")), qPrintable(Status()));
        QVERIFY(QFile::exists(log));
        // One row per character, booked once each line: the hidden monster's row was found all along.
        QStringList table;
        // The table's own rows, with names converted from Windows-1251, include the monster the
        // filter hides from the grid.
        for (const tally::CharacterRow& row : Main().tables().mtList.Rows())
            table << QStringLiteral("%1 %2")
                         .arg(QString::fromStdString(tally::Cp1251ToUtf8(row.charName)))
                         .arg(row.dmgAll);
        // 100 hits of 2000 make 200000 and 100 of 800 make 80000. One row per character with
        // single totals shows that the second run, the clear and the clicks booked nothing extra.
        QCOMPARE(table, QStringList({"Алрик 200000", "Ледяная гарпия 80000"}));
        QVERIFY(Main().tables().mtList.IsFiltered());
        QVERIFY(Find<QCheckBox>(&app_->fSettings(), "cbHideMobs")->isChecked());
        // The grid shows the filtered table: only Алрик remains once the monster is hidden.
        QCOMPARE(GridRows(), QStringList({"Алрик (6) 200000/0"}));
        // After the run, the marker stands on total damage again, not on the name title clicked
        // mid-run.
        QCOMPARE(Grid()->titleHeader()->markerColumn(), int(CharacterListModel::DmgAllColumn));
        // The window is hidden here because the close requested mid-run was carried out after the
        // run.
        QVERIFY(!Main().isVisible());
        // The mob switch turned on mid-run was saved by that deferred close.
        QVERIFY(FileLines(AppFile(QStringLiteral("options.ini"))).contains(QStringLiteral("HideMobs=1")));
    }

    void helpSettingsAndVersionWorkWithAnEmptyGrid() {
        Start();
        QCOMPARE(Grid()->model()->rowCount(), 0);

        QTest::mouseClick(Button("bHelp"), Qt::LeftButton);
        QVERIFY(app_->fAbout().isVisible());
        // The about window opens 5 pixels right of and 30 down from the main window's top-left
        // corner.
        QCOMPARE(app_->fAbout().frameGeometry().topLeft(), Main().frameGeometry().topLeft() + QPoint(5, 30));

        QTest::mouseClick(Button("bSettings"), Qt::LeftButton);
        QVERIFY(app_->fSettings().isVisible());
        QTest::mouseClick(Button("bSettings"), Qt::LeftButton);
        QVERIFY(!app_->fSettings().isVisible());

        // A click on the version label asks the opener installed by Start to open the home page
        // address, and nothing else.
        QTest::mouseClick(Find<QLabel>(&Main(), "lUpdate"), Qt::LeftButton);
        QCOMPARE(opened_, QList<QUrl>{QUrl(QString::fromLatin1(tally::ui::kHomePageAddress))});
        QVERIFY(boxes_.isEmpty());
    }

    void pathBoxSaysWhatItWantsAndEnterCalculates() {
        Start();
        QCOMPARE(PathBox()->placeholderText(), QStringLiteral("Путь к чат-логу игры (Chat.log)"));
        Type(WriteLog(QStringLiteral("Chat.log"), kFight));
        // Pressing Enter in the path box starts the same run as bCalc.
        QTest::keyClick(PathBox(), Qt::Key_Return);
        QCOMPARE(GridRows(), kFightRows);
        QVERIFY(boxes_.isEmpty());
    }

    // The path box widens with the window and the buttons right of it and under them move with the right
    // edge; at the smallest window every control stands where the layout puts it, in the layout's tab order.
    void pathBoxWidensWithTheWindow() {
        using tally::ui::Scaled;
        Start();
        // The layout's rectangles in unscaled units; Scaled converts each value before comparing.
        const QMap<QString, QRect> layout = {
            {"eFN", {24, 16, 201, 24}},       {"bOpen", {240, 16, 145, 25}},
            {"bHelp", {391, 16, 25, 25}},     {"bCalc", {24, 48, 146, 25}},
            {"bCopy", {192, 48, 25, 25}},     {"bClear", {240, 48, 145, 25}},
            {"bSettings", {391, 48, 25, 25}}, {"bNewMeasure", {240, 80, 145, 25}}};
        // The controls that shift right by whatever width the window gains.
        const QStringList rightColumn = {"bOpen", "bHelp", "bClear", "bSettings", "bNewMeasure"};
        // The path box keeps its left edge and widens by the gain; controls in the right column
        // move right by it; the rest stay put.
        const auto placed = [&](const QString& name, int gained) {
            const QRect rect = layout[name];
            QRect scaled(Scaled(rect.x()), Scaled(rect.y()), Scaled(rect.width()), Scaled(rect.height()));
            if (name == "eFN")
                return scaled.adjusted(0, 0, gained, 0);
            return rightColumn.contains(name) ? scaled.translated(gained, 0) : scaled;
        };
        QWidget* panel = Find<QWidget>(&Main(), "Panel");
        for (const QString& name : layout.keys())
            QCOMPARE(Find<QWidget>(&Main(), qPrintable(name))->geometry(), placed(name, 0));

        Main().resize(Main().width() + 300, Main().height());
        QTRY_VERIFY(panel->width() >= 700);
        // The gain is the panel's width minus the larger of Scaled(425) and 450. With Scaled
        // leaving values unchanged, a 750-wide panel gives a gain of 300.
        const int gained = panel->width() - std::max(Scaled(425), 450);
        for (const QString& name : layout.keys())
            QCOMPARE(Find<QWidget>(&Main(), qPrintable(name))->geometry(), placed(name, gained));

        QStringList order;
        // The focus chain is walked from the grid, collecting widgets that take tab focus until
        // there are 12; only the first 11 are compared.
        for (QWidget* widget = Grid(); order.size() < 12; widget = widget->nextInFocusChain())
            if (widget->focusPolicy() & Qt::TabFocus)
                order << widget->objectName();
        QCOMPARE(order.mid(0, 11), QStringList({"DBGrid", "eFN", "CBuf", "bCalc", "bCopy", "bClear",
                                                "bSettings", "bOpen", "bHelp", "cbFollow", "bNewMeasure"}));
    }

    void iconButtonsSayWhatTheyDo() {
        Start();
        QCOMPARE(Button("bCopy")->toolTip(), QStringLiteral("Скопировать в буфер обмена"));
        QCOMPARE(Button("bHelp")->toolTip(), QStringLiteral("Справка"));
        QCOMPARE(Button("bSettings")->toolTip(), QStringLiteral("Настройки"));
    }

    // The character chosen in the main grid is shown in the statistics window at its first row; a row
    // chosen in the statistics window leaves the main grid as it is.
    void choosingACharacterShowsItsRowsInTheStatistics() {
        // Statistics are on from the settings file, so the run fills and shows the statistics
        // window without any click.
        WriteFile(AppFile(QStringLiteral("options.ini")), "[VIEW]\r\nShowAdvanced=1\r\n");
        Start();
        Calculate(WriteLog(QStringLiteral("Chat.log"), kFight));
        QVERIFY(QTest::qWaitForWindowExposed(&app_->fAdvanced()));
        tally::ui::EditableGrid* statistics = app_->fAdvanced().grid();
        QStringList names;
        for (int row = 0; row < statistics->model()->rowCount(); ++row)
            names << statistics->model()->index(row, 0).data(tally::ui::RawValueRole).toString();
        // The character whose rows begin furthest down.
        const QString chosen = names.last();
        // indexOf gives the first row of that character's block. That it is above 0 shows the
        // click must really move the statistics selection.
        const int firstRow = static_cast<int>(names.indexOf(chosen));
        QVERIFY2(firstRow > 0, qPrintable(names.join(u',')));
        // The statistics grid is set to row 0 beforehand, so a move to the chosen block's first
        // row shows up.
        statistics->setCurrentIndex(statistics->model()->index(0, 0));

        const QStringList rows = GridRows();
        // Rows are matched on "name (" so that a name which merely starts another character's name
        // does not match.
        int mainRow = -1;
        for (int row = 0; row < rows.size(); ++row)
            if (rows[row].startsWith(chosen + QStringLiteral(" (")))
                mainRow = row;
        QVERIFY(mainRow >= 0);
        // Cells are clicked at their centre through the viewport, as a mouse would click them.
        const auto click = [](QTableView* grid, int row, int column) {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(grid->model()->index(row, column)).center());
        };
        click(Grid(), mainRow, CharacterListModel::CharNameColumn);
        QCOMPARE(Grid()->currentIndex().row(), mainRow);
        QCOMPARE(statistics->currentIndex().row(), firstRow);

        // A click in the statistics grid moves only that grid; the main grid keeps its row.
        click(statistics, 0, 2);
        QCOMPARE(statistics->currentIndex().row(), 0);
        QCOMPARE(Grid()->currentIndex().row(), mainRow);
        QVERIFY(boxes_.isEmpty());
    }

    void openPutsTheChosenFileInThePathBox() {
        // The chooser's answers in call order: the first call returns a path, and the empty second
        // one stands for a cancelled dialog.
        QStringList answers = {QStringLiteral("/logs/a.log"), QString()};
        QStringList starts;
        tally::ui::SetFileChooserSeam([&](QWidget*, const QString& start) {
            starts << start;
            return answers.takeFirst();
        });
        Start();
        Type(QStringLiteral("typed.log"));
        QTest::mouseClick(Button("bOpen"), Qt::LeftButton);
        QCOMPARE(PathBox()->text(), QStringLiteral("/logs/a.log"));
        QTest::mouseClick(Button("bOpen"), Qt::LeftButton);  // cancelled: nothing changes
        QCOMPARE(PathBox()->text(), QStringLiteral("/logs/a.log"));
        // The first call starts from "chat", not from the typed "typed.log"; the second starts
        // from the path chosen before.
        QCOMPARE(starts, QStringList({"chat", "/logs/a.log"}));
    }
};

// A screen of 1600 by 1000 with a laptop's 1024 by 768 right of it.
TALLY_GUI_TEST_MAIN_ON_SCREENS(MainWindowTest,
                               R"([{"name": "large", "x": 0, "y": 0, "width": 1600, "height": 1000},
                                   {"name": "small", "x": 1600, "y": 0, "width": 1024, "height": 768}])")
#include "main_window_test.moc"

// The mini-meter's window and its switches on the offscreen platform: it paints at every size with no,
// one and many rows and long names, keeps its numbers clear of the names, never takes the focus nor a
// taskbar button, moves and resizes by dragging unless locked, and its menu's switches reach the window
// and options.ini, which keeps them by the file's rules. In the whole program, it shows the view the
// main window shows and comes back at start-up.

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "chat_log_files.h"
#include "fights/shown_results.h"
#include "find_control.h"
#include "grid/db_grid.h"
#include "grid/img_list.h"
#include "gui_test_main.h"
#include "minimeter/mini_meter.h"
#include "minimeter/mini_meter_feed.h"
#include "minimeter/mini_meter_settings.h"
#include "minimeter/mini_meter_window.h"
#include "models/character_list_model.h"
#include "models/cp1251_text.h"
#include "tallyscope/analysis_run.h"
#include "windows/uMain.h"
#include "windows/uSettings.h"

using tally::ui::Application;
using tally::ui::ImgList;
using tally::ui::MeterHeading;
using tally::ui::MeterRow;
using tally::ui::MeterRows;
using tally::ui::MiniMeter;
using tally::ui::MiniMeterSettings;
using tally::ui::MiniMeterWindow;
using tally::ui::test::FileLines;
using tally::ui::test::Find;
using tally::ui::test::Lines;
using tally::ui::test::LogBytes;
using tally::ui::test::WriteFile;

namespace {

// The primary screen, then one right of it.
constexpr QRect kPrimaryArea{0, 0, 1600, 1000};

// Builds count rows ranked from 1, with damage and damage per second falling by row, classes
// cycling through 0 to 12, and only the last row marked as the owner. For 25 rows the first has
// 99999 per second and the last 99975. With a count of 0 the loop never runs, so the group total
// stays 0 and the division by count is never reached.
MeterRows SomeRows(int count, const std::string& name) {
    MeterRows rows;
    // The group total must hold a value before the loop dereferences it to add each row's damage
    // per second.
    rows.groupDps = 0;
    for (int i = 0; i < count; ++i) {
        MeterRow row;
        row.rank = i + 1;
        row.charClass = i % 13;
        row.name = name + std::to_string(i + 1);
        row.damage = 1000000 - i * 1000;
        row.dps = 99999 - i;
        *rows.groupDps += *row.dps;
        // Integer division: one row gets 100, 25 rows get 4 each.
        row.sharePercent = 100 / count;
        // The bar shrinks by a thirtieth per row, so the 25th row (i = 24) is 1 - 24/30 = 0.2.
        row.bar = 1.0 - i / 30.0;
        row.owner = i == count - 1;
        rows.rows.push_back(row);
    }
    return rows;
}

// Filling with magenta first leaves any pixel the window does not paint magenta, which the size
// test looks for.
QImage Render(QWidget& window) {
    QImage image(window.size(), QImage::Format_ARGB32);
    image.fill(Qt::magenta);
    window.render(&image);
    return image;
}

// The columns where two images differ, as [first, last]; an empty rectangle when they are the same.
QRect DifferingArea(const QImage& a, const QImage& b) {
    // Each differing pixel widens the bounding rectangle. Or-ing a null QRect with a pixel gives
    // that pixel, so the first difference starts the area. Both images must be at least as large
    // as a.
    QRect area;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

// Five chat-log lines. The first and last are ten seconds apart, which the calculation in
// inTheProgram reports as the heading's seconds.
const Lines kFight = {
    "2026.12.09 10:00:01 : Алрик использует: Шаровая молния IV. Ледяная гарпия получает 2000 ед. урона.",
    "2026.12.09 10:00:02 : Лиса использует Сотрясение I. Ледяная гарпия получает 3000 ед. урона.",
    "2026.12.09 10:00:03 : Элементаль огня наносит 500 ед. урона цели Ледяная гарпия.",
    "2026.12.09 10:00:04 : Ледяная гарпия наносит 800 ед. урона цели Алрик.",
    "2026.12.09 10:00:11 : Тлеющая метка II: Ледяная гарпия получает 45 ед. урона.",
};

}  // namespace

// init rebuilds the table, the shown results, the model and the meter before every test function.
// Each test therefore starts with an empty character list, a hidden meter, a copy count of zero
// and a fresh temporary directory.
class MiniMeterTest : public QObject {
    Q_OBJECT

  private:
    ImgList images_;
    // The one table that shown_ and model_ both read. AddCharacter appends to it and init clears
    // it.
    tally::AnalysisTables tables_;
    // Held by pointer so init can rebuild it and cleanup can destroy it before the objects it
    // refers to.
    std::unique_ptr<tally::ui::ShownResults> shown_;
    std::unique_ptr<tally::ui::CharacterListModel> model_;
    // Built from references to *shown_ and *model_, so it must go before them.
    std::unique_ptr<MiniMeter> meter_;
    // A new directory per test, so every options.ini starts absent unless a test writes it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Counts calls of the copy callback handed to the meter in init.
    int copies_ = 0;

    QString SettingsFile() const { return dir_->filePath(QStringLiteral("options.ini")); }
    // Returns the lines from the [OVERLAY] header to the end of the file, or none when that header
    // is absent. Sections after it are included too, because mid takes the rest.
    QStringList OverlayLines() {
        const QStringList lines = FileLines(SettingsFile());
        const qsizetype start = lines.indexOf(QStringLiteral("[OVERLAY]"));
        return start < 0 ? QStringList() : lines.mid(start);
    }
    // Appends a character to the shared list, with the name converted to cp1251 as the table
    // stores names. The linked model sees the new row.
    void AddCharacter(int charClass, const QString& name, std::int64_t damage) {
        tally::CharacterRow row;
        row.charClass = charClass;
        row.charName = tally::ui::ToCp1251(name);
        row.dmgAll = damage;
        tables_.mtList.Append(row);
    }
    // Looks up an action by object name. A missing one gives null after a warning that names it.
    QAction* MenuAction(QMenu& menu, const char* name) {
        auto* action = menu.findChild<QAction*>(QString::fromLatin1(name));
        if (!action)
            qWarning("no action %s", name);
        return action;
    }
    // Returns the action in the named submenu whose data equals value, or null when none does. The
    // submenu itself is looked up unchecked.
    QAction* Choice(QMenu& menu, const char* submenu, int value) {
        for (QAction* action : menu.findChild<QMenu*>(QString::fromLatin1(submenu))->actions())
            if (action->data().toInt() == value)
                return action;
        return nullptr;
    }

  private slots:
    // The copy count is zeroed before the meter is built, so its callback counts from zero in
    // every test.
    void init() {
        tables_.mtList.Clear();
        shown_ = std::make_unique<tally::ui::ShownResults>(tables_);
        model_ = std::make_unique<tally::ui::CharacterListModel>(tables_.mtList);
        model_->setLinked(true);  // as the main grid's data link does
        copies_ = 0;
        // The callback captures this, so the meter's copy action increments this test's copies_.
        meter_ = std::make_unique<MiniMeter>(*shown_, *model_, images_, [this] { ++copies_; });
        dir_ = std::make_unique<QTemporaryDir>();
    }
    // The meter goes first because it holds references to the model and the shown results. dir_ is
    // left for the next init to replace.
    void cleanup() {
        meter_.reset();
        model_.reset();
        shown_.reset();
    }

    // No rows, a single row, and 25 rows with short and with very long names. The long name tests
    // how the columns are cut.
    void paintsAtEverySizeFromItsMinimum_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("name");
        QTest::newRow("no rows") << 0 << QString();
        QTest::newRow("one row") << 1 << QStringLiteral("Лиса");
        QTest::newRow("25 rows") << 25 << QStringLiteral("Алрик");
        QTest::newRow("25 long names")
            << 25 << QStringLiteral("Оченьдлинноеимяперсонажасоверхдлиннымпрозвищем");
    }
    void paintsAtEverySizeFromItsMinimum() {
        QFETCH(int, rows);
        QFETCH(QString, name);
        MiniMeterWindow window(images_);
        // A long view name and 754 seconds, shown as 12:34 according to the duration test.
        window.ShowView({QStringLiteral("Текущий бой с очень длинным названием вида"), 754},
                        SomeRows(rows, name.toStdString()));
        const QSize minimum = window.minimumSize();
        QVERIFY(minimum.width() > 0 && minimum.height() > 0);
        // Every width at the smallest height and every height at the smallest width, then both growing.
        std::vector<QSize> sizes;
        // 401 steps of one pixel each add three sizes, 1203 sizes in all, starting at the exact
        // minimum.
        for (int extra = 0; extra <= 400; ++extra) {
            sizes.emplace_back(minimum.width() + extra, minimum.height());
            sizes.emplace_back(minimum.width(), minimum.height() + extra);
            sizes.emplace_back(minimum.width() + extra, minimum.height() + extra);
        }
        for (const QSize& size : sizes) {
            window.resize(size);
            // The window must take each size exactly; a size it refused would leave the paint
            // checks at another size.
            QCOMPARE(window.size(), size);
            const QImage image = Render(window);
            // The background covers the whole window: nothing is left unpainted.
            QVERIFY2(image.pixel(size.width() / 2, size.height() - 2) != QColor(Qt::magenta).rgb(),
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            // The smallest window still has room for the fewest rows the meter offers.
            QVERIFY(window.FittingRows() >= std::min<int>(rows, MiniMeterSettings::kMinRows));
        }
    }

    // A long name is cut before the damage per second and the share: only the name's column changes.
    void longNamesLeaveTheNumbersAlone() {
        MiniMeterWindow window(images_);
        // At the minimum width the name column has the least room, so a cut that spilled into the
        // numbers would show.
        window.resize(window.minimumSize());
        window.ShowView({QStringLiteral("Весь лог"), 60}, SomeRows(1, "A"));
        const QImage shortName = Render(window);
        // 200 capital W's are far wider than any minimum window.
        window.ShowView({QStringLiteral("Весь лог"), 60}, SomeRows(1, std::string(200, 'W')));
        const QImage longName = Render(window);
        const QRect changed = DifferingArea(shortName, longName);
        QVERIFY(!changed.isEmpty());
        const QFontMetrics metrics = window.fontMetrics();
        // The widest numbers a single row from SomeRows shows: 99999 per second and a 100% share.
        const int numbers = metrics.horizontalAdvance(QStringLiteral("99999")) +
                            metrics.horizontalAdvance(QStringLiteral("100%"));
        // Every changed column must lie left of the numbers' width measured from the right edge.
        QVERIFY2(
            changed.right() < window.width() - numbers,
            qPrintable(QStringLiteral("changed up to %1 of %2").arg(changed.right()).arg(window.width())));
    }

    void durationIsMinutesAndSeconds_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64{0} << QStringLiteral("0:00");
        QTest::newRow("under a minute") << qint64{59} << QStringLiteral("0:59");
        QTest::newRow("a minute") << qint64{60} << QStringLiteral("1:00");
        QTest::newRow("minutes") << qint64{754} << QStringLiteral("12:34");
        // Minutes are not folded into hours: 3725 s is 62 min 5 s.
        QTest::newRow("past an hour") << qint64{3725} << QStringLiteral("62:05");
    }
    void durationIsMinutesAndSeconds() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(MiniMeterWindow::DurationText(seconds), text);
    }

    void isAToolWindowOnTopThatNeverTakesTheFocus() {
        MiniMeterWindow& window = meter_->Window();
        QCOMPARE(window.windowTitle(), QStringLiteral("Tallyscope — мини-метр"));
        for (Qt::WindowType flag :
             {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
            QVERIFY(window.windowFlags().testFlag(flag));
        QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(window.focusPolicy(), Qt::NoFocus);
        // Compared as a rounded percentage, because the opacity is a floating-point value.
        QCOMPARE(qRound(window.windowOpacity() * 100), 85);
        // About 280 by 220 at 96 DPI.
        QCOMPARE(window.size(), MiniMeterWindow::DefaultSize());

        // A plain top-level widget takes the focus first, so the test can see whether the meter
        // leaves it there.
        QWidget game;
        game.setWindowTitle(QStringLiteral("game"));
        game.resize(300, 200);
        game.show();
        game.activateWindow();
        // Activation is asynchronous, so the focus is waited for.
        QTRY_COMPARE(QGuiApplication::focusWindow(), game.windowHandle());
        meter_->SetShown(true);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The offscreen platform activates every window it shows, whatever its flags; that showing leaves
        // the focus where it was is checked under X11 (tools/x-session.sh minimeter). Dragging is ours.
        game.activateWindow();
        QTRY_COMPARE(QGuiApplication::focusWindow(), game.windowHandle());
        // Dragged: moved by as much as the pointer, and the game keeps the focus.
        QSignalSpy placed(&window, &MiniMeterWindow::placedByUser);
        const QPoint start = window.pos();
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(&window, QPoint(70, 60));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(70, 60));
        // The press at (40, 40) and release at (70, 60) move the pointer by (30, 20), and the
        // window follows by the same amount.
        QTRY_COMPARE(window.pos(), start + QPoint(30, 20));
        QCOMPARE(placed.count(), 1);
        QCOMPARE(QGuiApplication::focusWindow(), game.windowHandle());
        // The lower right corner resizes.
        const QSize before = window.size();
        // A point three pixels inside the lower right corner lies on the resize grip rather than
        // the drag area.
        const QPoint corner(window.width() - 3, window.height() - 3);
        QTest::mousePress(&window, Qt::LeftButton, {}, corner);
        QTest::mouseMove(&window, corner + QPoint(25, 15));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, corner + QPoint(25, 15));
        QTRY_COMPARE(window.size(), before + QSize(25, 15));
        // Locked, it stays where it is.
        meter_->SetLocked(true);
        // The same kind of drag as before. While locked it must change neither position nor size.
        const QRect locked = window.geometry();
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(&window, QPoint(90, 90));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(90, 90));
        QCOMPARE(window.geometry(), locked);
        QCOMPARE(QGuiApplication::focusWindow(), game.windowHandle());
    }

    void menuSwitchesReachTheWindowAndTheSettingsFile() {
        meter_->SetShown(true);
        MiniMeterWindow& window = meter_->Window();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The menu is returned to the caller and owned here.
        std::unique_ptr<QMenu> menu(meter_->BuildMenu());
        MenuAction(*menu, "aLock")->trigger();
        QVERIFY(window.Locked());
        MenuAction(*menu, "aClickThrough")->trigger();
        // Click-through is carried by Qt's input-transparency window flag as well as the window's
        // own switch.
        QVERIFY(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
        QVERIFY(window.ClickThrough());
        // Qt hides a widget whose window flags are set anew, so the window must have been shown
        // again. The stay-on-top flag must survive the change.
        QVERIFY(window.isVisible());  // the flags changed without hiding it
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The submenus' actions are told apart by their data: 50 is an opacity in percent, 15 a
        // row count.
        Choice(*menu, "mOpacity", 50)->trigger();
        QCOMPARE(qRound(window.windowOpacity() * 100), 50);
        Choice(*menu, "mRows", 15)->trigger();
        MenuAction(*menu, "aShowMobs")->trigger();
        MenuAction(*menu, "aCopy")->trigger();
        // The copy action reaches the callback given in init, once.
        QCOMPARE(copies_, 1);
        // Taken before hiding, because the saved Left, Top, Width and Height must equal it.
        const QRect where = window.geometry();
        MenuAction(*menu, "aHide")->trigger();
        QVERIFY(!window.isVisible());

        // Sections the program already has come before, and Save leaves them as they are. The new
        // [OVERLAY] section goes after them, with Visible=0 because the window was hidden and the
        // geometry because it was shown.
        WriteFile(SettingsFile(), "[DESKTOP]\r\nTop=5\r\n[FIGHTS]\r\nFightGap=30\r\n");
        meter_->Save(SettingsFile());
        QCOMPARE(FileLines(SettingsFile()),
                 QStringList({"[DESKTOP]", "Top=5", "[FIGHTS]", "FightGap=30", "[OVERLAY]", "Visible=0",
                              QStringLiteral("Left=%1").arg(where.left()),
                              QStringLiteral("Top=%1").arg(where.top()),
                              QStringLiteral("Width=%1").arg(where.width()),
                              QStringLiteral("Height=%1").arg(where.height()), "Opacity=50", "Rows=15",
                              "ClickThrough=1", "Locked=1", "ShowMobs=1"}));

        // Read back by the next start, they are the same switches.
        MiniMeter next(*shown_, *model_, images_, {});
        // A second meter with no copy callback, as at the next start. Loading alone must restore
        // every switch and apply opacity and click-through to its window.
        next.Load(SettingsFile());
        QCOMPARE(next.Settings(), meter_->Settings());
        QVERIFY(next.Window().ClickThrough());
        QCOMPARE(qRound(next.Window().windowOpacity() * 100), 50);
    }

    // A meter that was never shown or switched leaves a file without an [OVERLAY] section exactly
    // as it was.
    void unusedItWritesNothing() {
        WriteFile(SettingsFile(), "[VIEW]\r\nHideMobs=0\r\n");
        meter_->Save(SettingsFile());
        QCOMPARE(FileLines(SettingsFile()), QStringList({"[VIEW]", "HideMobs=0"}));
    }

    // A section the user started by hand is completed, in the keys' order after the user's own.
    void unusedItCompletesASectionThatIsThere() {
        // The unreadable Rows value loads as the default 8. Save rewrites it in place and appends
        // the missing keys after it, with no geometry because the window was never placed.
        WriteFile(SettingsFile(), "[OVERLAY]\r\nRows=oops\r\n");
        meter_->Load(SettingsFile());
        meter_->Save(SettingsFile());
        QCOMPARE(FileLines(SettingsFile()), QStringList({"[OVERLAY]", "Rows=8", "Visible=0", "Opacity=85",
                                                         "ClickThrough=0", "Locked=0", "ShowMobs=0"}));
    }

    void readsTheFileByItsRules_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("opacity");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("placed");
        // No keys at all gives opacity 85, 8 rows, unlocked and unplaced.
        QTest::newRow("missing") << QByteArray() << 85 << 8 << false << false;
        // All four geometry keys are present and readable, so a place is stored.
        QTest::newRow("every key")
            << QByteArray(
                   "Opacity=40\r\nRows=25\r\nLocked=1\r\nLeft=10\r\nTop=20\r\nWidth=300\r\n"
                   "Height=250\r\n")
            << 40 << 25 << true << true;
        // One unreadable geometry key, Left=x, drops the whole place although Top, Width and
        // Height read. Locked=yes is not taken as on.
        QTest::newRow("unreadable") << QByteArray(
                                           "Opacity=lots\r\nRows=\r\nLocked=yes\r\nLeft=x\r\nTop=1\r\n"
                                           "Width=300\r\nHeight=250\r\n")
                                    << 85 << 8 << false << false;
        // Values outside the range fall back to the defaults rather than being clamped: opacity
        // 10, 26 rows, Locked=2.
        QTest::newRow("outside the range")
            << QByteArray("Opacity=10\r\nRows=26\r\nLocked=2\r\n") << 85 << 8 << false << false;
        // Opacity 30 and 3 rows are accepted, the lower ends of the ranges.
        QTest::newRow("the ends of the range")
            << QByteArray("Opacity=30\r\nRows=3\r\n") << 30 << 3 << false << false;
    }
    void readsTheFileByItsRules() {
        QFETCH(QByteArray, file);
        QFETCH(int, opacity);
        QFETCH(int, rows);
        QFETCH(bool, locked);
        QFETCH(bool, placed);
        // The header is always written, so the missing case has an empty [OVERLAY] section.
        WriteFile(SettingsFile(), "[OVERLAY]\r\n" + file);
        // 150 by 100 is the minimum size passed in; aSmallStoredSizeIsRaisedToTheMinimum relies on
        // it.
        const MiniMeterSettings settings = tally::ui::LoadMiniMeterSettings(SettingsFile(), QSize(150, 100));
        QCOMPARE(settings.opacity, opacity);
        QCOMPARE(settings.rows, rows);
        QCOMPARE(settings.locked, locked);
        QCOMPARE(settings.geometry.has_value(), placed);
        // No row has a Visible key, so the window starts hidden in each case.
        QVERIFY(!settings.visible);
    }

    void aSmallStoredSizeIsRaisedToTheMinimum() {
        WriteFile(SettingsFile(), "[OVERLAY]\r\nLeft=10\r\nTop=20\r\nWidth=5\r\nHeight=5\r\n");
        const MiniMeterSettings settings = tally::ui::LoadMiniMeterSettings(SettingsFile(), QSize(150, 100));
        // A stored 5 by 5 is raised to 150 by 100 while Left and Top are kept.
        QCOMPARE(*settings.geometry, QRect(10, 20, 150, 100));
    }

    void aPlaceOffTheScreensGoesToThePrimaryScreen_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> areas{kPrimaryArea, {1600, 0, 1024, 768}};
        // Wholly inside the second screen, so it stays as stored.
        const QRect onSecond(1700, 100, 280, 220);
        QTest::newRow("on the second screen") << onSecond << onSecond;
        QTest::newRow("partly off the second screen")
            << QRect(2500, 100, 280, 220) << QRect(2624 - 280, 100, 280, 220);
        QTest::newRow("where a removed monitor was")
            << QRect(-1500, 300, 280, 220) << tally::ui::DefaultMiniMeterPlace({280, 220}, kPrimaryArea);
        QTest::newRow("far below") << QRect(100, 5000, 280, 220)
                                   << tally::ui::DefaultMiniMeterPlace({280, 220}, kPrimaryArea);
    }
    void aPlaceOffTheScreensGoesToThePrimaryScreen() {
        QFETCH(QRect, stored);
        QFETCH(QRect, placed);
        const QList<QRect> areas{kPrimaryArea, {1600, 0, 1024, 768}};
        QCOMPARE(tally::ui::PlaceMiniMeter(stored, areas), placed);
        // The default place itself lies inside the primary screen.
        QVERIFY(kPrimaryArea.contains(tally::ui::DefaultMiniMeterPlace({280, 220}, kPrimaryArea)));
    }

    // The feed reads the view when shown, again when the table changes, and nothing while hidden.
    void showsTheViewAndReadsNothingWhileHidden() {
        // Two rows share class 6 and one has class 0.
        AddCharacter(6, QStringLiteral("Алрик"), 2000);
        AddCharacter(0, QStringLiteral("Ледяная гарпия"), 800);
        AddCharacter(6, QStringLiteral("ВЫ"), 45);
        // The combat seconds become the heading's seconds.
        model_->setCombatSeconds(10);
        meter_->SetShown(true);
        MiniMeterWindow& window = meter_->Window();
        // The name of the whole-log view.
        QCOMPARE(window.Heading().viewName, QStringLiteral("Весь лог"));
        QCOMPARE(window.Heading().seconds, std::optional<std::int64_t>(10));
        // Two of the three rows show until monsters are shown.
        QCOMPARE(window.RowCount(), std::size_t{2});  // the monster is hidden
        meter_->SetShowMobs(true);
        QCOMPARE(window.RowCount(), std::size_t{3});

        // Refreshes counts how often the feed has read the view.
        const int before = meter_->Feed().Refreshes();
        AddCharacter(7, QStringLiteral("Лиса"), 3000);
        AddCharacter(7, QStringLiteral("Лиса2"), 3000);
        // The refresh is deferred, so two appends in a row are read together.
        QTRY_COMPARE(window.RowCount(), std::size_t{5});
        QCOMPARE(meter_->Feed().Refreshes(), before + 1);  // two rows, one refresh

        // Once hidden, neither a table change nor an explicit Refresh makes the feed read.
        meter_->SetShown(false);
        const int hidden = meter_->Feed().Refreshes();
        AddCharacter(7, QStringLiteral("Третий"), 1);
        meter_->Refresh();
        // Long enough for any deferred refresh to have run.
        QTest::qWait(20);
        QCOMPARE(meter_->Feed().Refreshes(), hidden);
        meter_->SetShown(true);
        // Showing the window reads at once: five rows before plus the one added while hidden.
        QCOMPARE(window.RowCount(), std::size_t{6});
    }

    // In the whole program: the main window's button, the settings window's switches, the view of a
    // calculation and a chosen fight, and the window back at start-up.
    void inTheProgram() {
        // The list files from the resources go into the directory the Application is given.
        for (const char* list : {"dots.txt", "skills.txt"})
            QVERIFY(QFile::copy(QStringLiteral(TALLYSCOPE_RESOURCES_DIR "/") + list, dir_->filePath(list)));
        const QString log = dir_->filePath(QStringLiteral("Chat.log"));
        WriteFile(log, LogBytes(kFight));
        {
            Application app(dir_->path());
            app.ShowMainWindow();
            tally::ui::TfMain& main = app.fMain();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            MiniMeterWindow& window = app.miniMeter().Window();
            // A fresh directory has no [OVERLAY] section, so the meter starts hidden.
            QVERIFY(!window.isVisible());
            auto* button = Find<QPushButton>(&main, "bMiniMeter");
            QCOMPARE(button->toolTip(), QStringLiteral("Мини-метр"));
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(window.isVisible());
            // The main window's button follows the meter's state.
            QVERIFY(button->isChecked());
            // The settings window shows the switch and switches it.
            auto* shown = Find<QCheckBox>(&app.fSettings(), "cbMiniMeterShown");
            QVERIFY(shown->isChecked());
            Find<QSpinBox>(&app.fSettings(), "seMiniMeterRows")->setValue(3);
            // The spin box reaches the meter's settings at once, without the settings window being
            // applied.
            QCOMPARE(app.miniMeter().Settings().rows, 3);
            // With clicks let through, the settings window is the way back.
            auto* clickThrough = Find<QCheckBox>(&app.fSettings(), "cbMiniMeterClickThrough");
            // With click-through on, the window cannot be clicked, so the switch in the settings
            // window must also turn it off. The window stays visible both ways.
            clickThrough->click();
            QVERIFY(window.ClickThrough());
            QVERIFY(window.isVisible());
            clickThrough->click();
            QVERIFY(!window.ClickThrough());
            app.miniMeter().SetShowMobs(true);
            // A change made through the meter shows in the settings window's check box.
            QVERIFY(Find<QCheckBox>(&app.fSettings(), "cbMiniMeterShowMobs")->isChecked());
            app.miniMeter().SetShowMobs(false);
            // The settings window must be tall enough to hold the meter's group box.
            QVERIFY(app.fSettings().height() >
                    Find<QWidget>(&app.fSettings(), "gbMiniMeter")->geometry().bottom());

            Find<QLineEdit>(&main, "eFN")->setText(log);
            // The calculation runs asynchronously, so the heading and rows are waited for.
            QTest::mouseClick(Find<QPushButton>(&main, "bCalc"), Qt::LeftButton);
            QTRY_COMPARE(window.Heading().viewName, QStringLiteral("Весь лог"));
            // The five log lines yield three rows.
            QTRY_COMPARE(window.RowCount(), std::size_t{3});
            QCOMPARE(window.Heading().seconds, std::optional<std::int64_t>(10));
            // Choosing the first fight makes the meter show that fight's view.
            main.cmbFightsSelect(0);
            QTRY_COMPARE(window.Heading().viewName, QStringLiteral("Бой №1"));

            // Switching off in the settings window hides the meter and unchecks the main window's
            // button. The second click shows it again, so the stored state is Visible=1.
            shown->click();
            QVERIFY(!window.isVisible());
            QVERIFY(!button->isChecked());
            shown->click();
            main.close();
        }
        // Rows=3 from the spin box and Visible=1 survive the Application's end.
        QVERIFY(OverlayLines().contains(QStringLiteral("Visible=1")));
        QVERIFY(OverlayLines().contains(QStringLiteral("Rows=3")));
        // A new Application in the same directory shows the meter at start and checks the button.
        Application again(dir_->path());
        QVERIFY(again.miniMeter().Window().isVisible());
        QVERIFY(Find<QPushButton>(&again.fMain(), "bMiniMeter")->isChecked());
    }
};

// Two offscreen screens, matching kPrimaryArea and the second area the placement cases use.
TALLY_GUI_TEST_MAIN_ON_SCREENS(MiniMeterTest,
                               R"([{"name": "primary", "x": 0, "y": 0, "width": 1600, "height": 1000},
                                   {"name": "second", "x": 1600, "y": 0, "width": 1024, "height": 768}])")
#include "mini_meter_test.moc"

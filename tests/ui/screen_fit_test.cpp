// Fitting a window's outer rectangle onto the screens' available areas, for laptop, desktop and
// two-monitor arrangements: what is wholly on the screens stays exactly, what is not goes onto the
// screen it overlaps most or lies nearest to, as little moved as it can be and no larger than that screen.
// A window opened from another one is placed over it that way, once.

#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QtTest>

#include "app/screen_fit.h"

using tally::ui::FitOntoScreens;
using tally::ui::PlaceOverFirstTime;

namespace {

using Areas = QList<QRect>;

// A laptop screen with a task bar of 40 pixels at the bottom.
const Areas kLaptop = {QRect(0, 0, 1024, 728)};
// A desktop screen with a laptop's screen right of it, their tops aligned.
const Areas kTwoScreens = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1024, 768)};
// A second screen left of the primary one, so at negative positions.
const Areas kScreenOnTheLeft = {QRect(0, 0, 1600, 1000), QRect(-1280, 200, 1280, 1024)};

}  // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

  private slots:
    void fitsOntoTheScreens_data() {
        QTest::addColumn<Areas>("areas");
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QRect>("fitted");
        QTest::newRow("wholly on the laptop")
            << kLaptop << QRect(10, 20, 450, 500) << QRect(10, 20, 450, 500);
        QTest::newRow("touching every edge") << kLaptop << QRect(0, 0, 1024, 728) << QRect(0, 0, 1024, 728);
        QTest::newRow("the layout's place on the laptop: a strip shows")
            << kLaptop << QRect(960, 228, 450, 629) << QRect(574, 99, 450, 629);
        QTest::newRow("one pixel over the task bar")
            << kLaptop << QRect(0, 229, 450, 500) << QRect(0, 228, 450, 500);
        QTest::newRow("left of the screen")
            << kLaptop << QRect(-167, 228, 590, 530) << QRect(0, 198, 590, 530);
        QTest::newRow("larger than the screen")
            << kLaptop << QRect(-50, -50, 1600, 1000) << QRect(0, 0, 1024, 728);
        QTest::newRow("far off, towards the bottom right")
            << kLaptop << QRect(3000, 2000, 600, 700) << QRect(424, 28, 600, 700);
        QTest::newRow("on the second screen")
            << kTwoScreens << QRect(1700, 50, 600, 700) << QRect(1700, 50, 600, 700);
        QTest::newRow("across both screens, within them")
            << kTwoScreens << QRect(1300, 50, 600, 700) << QRect(1300, 50, 600, 700);
        QTest::newRow("across both, below the second one's bottom: onto the one overlapped most")
            << kTwoScreens << QRect(1300, 100, 600, 700) << QRect(1000, 100, 600, 700);
        QTest::newRow("below the second screen, off both: onto the nearer first one")
            << kTwoScreens << QRect(1800, 1100, 600, 700) << QRect(1000, 300, 600, 700);
        QTest::newRow("below the second screen, off both: onto the nearer second one")
            << kTwoScreens << QRect(1800, 800, 600, 700) << QRect(1800, 68, 600, 700);
        QTest::newRow("a monitor removed: far right of both")
            << kTwoScreens << QRect(3000, 2000, 600, 700) << QRect(2024, 68, 600, 700);
        QTest::newRow("larger than the second screen, on it")
            << kTwoScreens << QRect(1700, 0, 1600, 1000) << QRect(1600, 0, 1024, 768);
        QTest::newRow("on the screen left of the primary one")
            << kScreenOnTheLeft << QRect(-900, 300, 600, 700) << QRect(-900, 300, 600, 700);
        QTest::newRow("above the screen on the left")
            << kScreenOnTheLeft << QRect(-900, 0, 600, 700) << QRect(-900, 200, 600, 700);
        QTest::newRow("no screens known")
            << Areas() << QRect(3000, 2000, 600, 700) << QRect(3000, 2000, 600, 700);
        QTest::newRow("an empty screen is none")
            << Areas({QRect(), QRect(0, 0, 800, 600)}) << QRect(700, 0, 450, 500) << QRect(350, 0, 450, 500);
    }

    void fitsOntoTheScreens() {
        QFETCH(Areas, areas);
        QFETCH(QRect, outer);
        QFETCH(QRect, fitted);
        QCOMPARE(FitOntoScreens(outer, areas), fitted);
        // What is fitted stays where it is.
        QCOMPARE(FitOntoScreens(fitted, areas), fitted);
    }

    // A window opened from a main window at the screen's right edge comes up over it and wholly on the
    // screen; once placed (or moved by the user) it stays where it is.
    void placesANewWindowOverTheOtherOnTheScreen() {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget main;
        main.setGeometry(screen.right() - 299, screen.top() + 40, 300, screen.height() / 2);
        QWidget window;
        window.resize(screen.width() * 3 / 4, screen.height() / 2);
        PlaceOverFirstTime(window, main);
        QVERIFY(screen.contains(QRect(window.pos(), window.size())));
        QCOMPARE(window.size(), QSize(screen.width() * 3 / 4, screen.height() / 2));
        QVERIFY(window.geometry().intersects(main.geometry()));

        window.move(screen.topLeft() + QPoint(5, 5));
        PlaceOverFirstTime(window, main);
        QCOMPARE(window.pos(), screen.topLeft() + QPoint(5, 5));
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"

// Times the mini-meter, in processor time of the window thread: one repaint with 25 rows, and the main
// window's follow pass over the sample log with the mini-meter hidden and shown, so that what it adds to the
// pass is seen beside the pass. Usage: tallyscope-minimeter-bench RESOURCES_DIR [PASSES] (RESOURCES_DIR holds
// dots.txt, skills.txt and samples/Chat.log). Runs on the offscreen platform unless another is chosen.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "app/application.h"
#include "grid/img_list.h"
#include "live/log_watch.h"
#include "minimeter/mini_meter.h"
#include "minimeter/mini_meter_feed.h"
#include "minimeter/mini_meter_window.h"
#include "windows/uMain.h"

namespace {

struct Figures {
    double medianUs;
    double p99Us;
};

// The processor time of the window thread in microseconds: on a machine shared with other work the
// wall-clock time of a pass says more about the others than about the pass.
double ThreadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

template <class Step>
Figures Time(int passes, Step&& step) {
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(passes));
    for (int pass = 0; pass < passes; ++pass) {
        const double start = ThreadMicroseconds();
        step();
        times.push_back(ThreadMicroseconds() - start);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

tally::ui::MeterRows TwentyFiveRows() {
    tally::ui::MeterRows rows;
    rows.groupDps = 0;
    for (int i = 0; i < 25; ++i) {
        tally::ui::MeterRow row;
        row.rank = i + 1;
        row.charClass = i % 13;
        row.name = "Персонаж-с-длинным-именем-" + std::to_string(i + 1);
        row.damage = 2500000 - i * 90000;
        row.dps = row.damage / 300;
        *rows.groupDps += *row.dps;
        row.sharePercent = 4;
        row.bar = static_cast<double>(row.damage) / 2500000.0;
        row.owner = i == 24;
        rows.rows.push_back(row);
    }
    return rows;
}

// Counts the paint events of the window it watches.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR [PASSES]\n", argv[0]);
        return 2;
    }
    const QString resources = QString::fromLocal8Bit(argv[1]);
    const int passes = argc > 2 ? std::max(10, std::atoi(argv[2])) : 2000;

    // The repaint: the whole window, 25 rows tall, drawn as the window system would ask it to be.
    tally::ui::ImgList images;
    tally::ui::MiniMeterWindow window(images);
    window.ShowView({QStringLiteral("Текущий бой"), 300}, TwentyFiveRows());
    window.resize(window.width(), window.minimumHeight() * 25 / 3 + 40);
    QImage canvas(window.size(), QImage::Format_ARGB32_Premultiplied);
    const Figures paint = Time(passes, [&] { window.render(&canvas); });
    std::printf("repaint, %d of 25 rows, %dx%d: median %.1f us, 99th percentile %.1f us\n",
                window.FittingRows(), window.width(), window.height(), paint.medianUs, paint.p99Us);

    // The follow pass over the sample log, read to its end.
    QTemporaryDir dir;
    for (const char* list : {"dots.txt", "skills.txt"})
        QFile::copy(resources + QStringLiteral("/") + QString::fromLatin1(list),
                    dir.filePath(QString::fromLatin1(list)));
    const QString log = dir.filePath(QStringLiteral("Chat.log"));
    QFile::copy(resources + QStringLiteral("/samples/Chat.log"), log);
    tally::ui::Application app(dir.path());
    app.ShowMainWindow();
    tally::ui::TfMain& main = app.fMain();
    main.findChild<QLineEdit*>(QStringLiteral("eFN"))->setText(log);
    main.cbFollowClick(true);
    while (!main.logWatch().CaughtUp() || main.logWatch().Analysis()->Fights().empty()) {
        main.logWatch().PollNow();
        QCoreApplication::processEvents();
    }
    // One pass: what the follower does when it has booked lines, and the events it leaves behind.
    auto pass = [&main] {
        emit main.logWatch().booked(false);
        QCoreApplication::processEvents();
    };
    const int followPasses = std::max(10, passes / 10);
    const Figures hidden = Time(followPasses, pass);
    // Every character of the fight shown, as many rows as the mini-meter offers.
    app.miniMeter().SetRows(tally::ui::MiniMeterSettings::kMaxRows);
    app.miniMeter().SetShowMobs(true);
    app.miniMeter().SetShown(true);
    app.miniMeter().Window().resize(app.miniMeter().Window().width(), 600);
    QCoreApplication::processEvents();
    const int refreshes = app.miniMeter().Feed().Refreshes();
    PaintCounter paints;
    app.miniMeter().Window().installEventFilter(&paints);
    // The pass's events include the mini-meter's repaint, as they include the grid's.
    const Figures shown = Time(followPasses, pass);
    std::printf(
        "follow pass, the fight in progress of %d rows: mini-meter hidden median %.1f us (99th %.1f), "
        "shown median %.1f us (99th %.1f); %d refreshes and %d repaints in %d passes\n",
        static_cast<int>(app.miniMeter().Window().RowCount()), hidden.medianUs, hidden.p99Us, shown.medianUs,
        shown.p99Us, app.miniMeter().Feed().Refreshes() - refreshes, paints.count, followPasses);
    // What the mini-meter itself adds to a pass: its rows read from the view and laid out, and drawn.
    tally::ui::MiniMeterWindow& shownWindow = app.miniMeter().Window();
    QImage shownCanvas(shownWindow.size(), QImage::Format_ARGB32_Premultiplied);
    const Figures own = Time(passes, [&] {
        app.miniMeter().Refresh();
        shownWindow.render(&shownCanvas);
    });
    std::printf(
        "the mini-meter's own part of a pass, refresh and repaint: median %.1f us, 99th percentile %.1f us\n",
        own.medianUs, own.p99Us);
    return 0;
}

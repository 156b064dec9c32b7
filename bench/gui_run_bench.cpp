// Times one analysis run in the main window, as the calculate button starts it, and counts how often
// the window repainted its progress bar meanwhile. Usage: tallyscope-gui-bench LOG APPDIR
// (APPDIR holds dots.txt and skills.txt). Runs on the offscreen platform unless another is chosen.
// The fights go on being stored in the history after the run, on a thread of their own: the time
// until they are is reported apart. The run's CPU time (all threads of the process) is reported too.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/application.h"
#include "history/history_desk.h"
#include "windows/uMain.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace {

// The CPU time the process has used so far, all its threads, in seconds: on a shared machine whose
// other guests take turns on the cores it moves less than the time on the clock.
double ProcessCpuSeconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0.0;
    auto seconds = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime) /
               1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#endif
}

// Records when the progress bar was painted.
class PaintClock : public QObject {
  public:
    explicit PaintClock(const QElapsedTimer& clock) : clock_(clock) {}
    std::vector<qint64> paints;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            paints.push_back(clock_.elapsed());
        return QObject::eventFilter(watched, event);
    }

  private:
    const QElapsedTimer& clock_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tallyscope-gui-bench LOG APPDIR\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    tally::ui::Application windows(QString::fromLocal8Bit(argv[2]));
    windows.ShowMainWindow();
    windows.settings().showAdvanced = 1;  // the per-skill statistics on, as the tool runs with --stats
    tally::ui::TfMain& main = windows.fMain();
    main.findChild<QLineEdit*>(QStringLiteral("eFN"))->setText(QString::fromLocal8Bit(argv[1]));
    auto* bar = main.findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
    QApplication::processEvents();

    QElapsedTimer clock;
    PaintClock paints(clock);
    bar->installEventFilter(&paints);
    const double cpuBefore = ProcessCpuSeconds();
    clock.start();
    main.bCalcClick();
    const qint64 elapsed = clock.elapsed();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    main.history().Finish();
    const qint64 stored = clock.elapsed();

    qint64 longestGap = 0;
    qint64 previous = 0;
    for (const qint64 at : paints.paints) {
        longestGap = std::max(longestGap, at - previous);
        previous = at;
    }
    longestGap = std::max(longestGap, elapsed - previous);
    std::printf(
        "run: %.3f s\nprogress bar repaints: %zu (%.1f per second), longest gap %lld ms\n",
        static_cast<double>(elapsed) / 1000.0, paints.paints.size(),
        elapsed > 0 ? 1000.0 * static_cast<double>(paints.paints.size()) / static_cast<double>(elapsed) : 0.0,
        static_cast<long long>(longestGap));
    std::printf("run CPU: %.3f s (all threads)\n", cpu);
    std::printf("fights stored in the history: %.3f s after the run\n",
                static_cast<double>(stored - elapsed) / 1000.0);
    return 0;
}

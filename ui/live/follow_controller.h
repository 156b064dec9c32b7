#pragma once
// "Следить за логом" in the main window: starts and stops reading the log as the game writes it, shows
// what was booked in the shown results and the fight selector, starts a new measurement, and says in
// the status bar what became of the log. The main window hands its follow switch, its new-measurement
// button and the path box's changes over to it.

#include <QObject>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "live/log_watch.h"
#include "settings/settings_store.h"
#include "tallyscope/accounting.h"
#include "tallyscope/analysis_run.h"

class QPushButton;

namespace tally::ui {

class FightSelector;
class RunProgress;
class ShownResults;

class FollowController final : public QObject {
    Q_OBJECT

  public:
    static constexpr char kStopped[] = "Слежение за логом остановлено";

    // tables: the whole log's, whose reference lists and mob filter following starts with.
    FollowController(LogWatch& watch, ShownResults& shown, FightSelector& selector, QPushButton& newMeasure,
                     RunProgress& status, const AnalysisTables& tables, QObject* parent = nullptr);

    bool IsFollowing() const { return watch_.IsFollowing(); }
    // Follows the log at path from its beginning with these switches, and shows the fight in progress.
    void Start(const std::filesystem::path& path, const AppSettings& settings, const FightSettings& fights);
    // Stops reading and leaves what is shown; "Весь лог" then shows the log as far as it was read.
    void Stop();
    // Follows the log at path when it is another one than the log followed.
    void FollowPath(const std::filesystem::path& path, const AppSettings& settings,
                    const FightSettings& fights);
    // "Новый замер": the fight in progress counts only what the game writes from now on.
    void StartNewMeasurement();
    // The log was deleted: reading starts again with what the game writes next.
    void LogCleared();
    // While an analysis run of the window is in progress nothing is read or shown.
    void SetRunning(bool running);

  signals:
    // What is shown was brought up to date with what the game wrote: windows that show the same view
    // follow in the same pass.
    void refreshed();
    // Reading stopped; what was shown stays.
    void stopped();

  private:
    void ShowBooked(bool restarted);
    void ShowState(LogWatch::State state, const QString& detail);

    LogWatch& watch_;
    ShownResults& shown_;
    FightSelector& selector_;
    QPushButton& newMeasure_;
    RunProgress& status_;
    const AnalysisTables& tables_;
    bool running_ = false;
    std::optional<std::string> error_;  // the booking error last said in the status bar
};

}  // namespace tally::ui

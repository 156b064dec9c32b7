#include "live/follow_controller.h"

#include <QPushButton>

#include "app/handler_guard.h"
#include "app/run_progress.h"
#include "fights/fight_selector.h"
#include "fights/shown_results.h"

namespace tally::ui {

FollowController::FollowController(LogWatch& watch, ShownResults& shown, FightSelector& selector,
                                   QPushButton& newMeasure, RunProgress& status, const AnalysisTables& tables,
                                   QObject* parent)
    : QObject(parent),
      watch_(watch),
      shown_(shown),
      selector_(selector),
      newMeasure_(newMeasure),
      status_(status),
      tables_(tables) {
    connect(&watch_, &LogWatch::booked, this, &FollowController::ShowBooked);
    connect(&watch_, &LogWatch::stateChanged, this, &FollowController::ShowState);
}

void FollowController::Start(const std::filesystem::path& path, const AppSettings& settings,
                             const FightSettings& fights) {
    LiveSettings live;
    live.settings = settings;
    live.hideMobs = tables_.mtList.IsFiltered();
    live.gap = fights.fightGap;
    watch_.Start(path, tables_.mtDots, tables_.mtSkills, live, fights.followInterval);
    error_.reset();
    // The fights listed are the followed log's from now on, and the fight in progress is shown.
    selector_.SetCurrentFightEntry(true);
    shown_.SetFights(path, {});
    selector_.SetFights(shown_.Fights());
    shown_.StartFollowing(*watch_.Analysis());
    selector_.ChooseCurrentFight();
    shown_.ShowCurrentFight(*watch_.Analysis());
    newMeasure_.setEnabled(!running_);
    emit refreshed();
}

void FollowController::Stop() {
    watch_.Stop();
    newMeasure_.setEnabled(false);
    // The whole log's tables become the followed log's as far as it was read, shown or not, so that
    // "Весь лог" shows what the fights listed belong to.
    if (const LiveAnalysis* live = watch_.Analysis()) {
        if (!shown_.CurrentFightShown() && !shown_.ShownFight())
            shown_.ShowFollowed(*live, watch_.Path());
        else
            shown_.KeepWholeLog(*live);
    }
    status_.ShowStatus(kStopped);
    emit refreshed();
    emit stopped();
}

void FollowController::FollowPath(const std::filesystem::path& path, const AppSettings& settings,
                                  const FightSettings& fights) {
    if (!watch_.IsFollowing() || running_ || path == watch_.Path())
        return;
    Start(path, settings, fights);
}

void FollowController::StartNewMeasurement() {
    if (running_ || !watch_.IsFollowing())
        return;
    watch_.StartNewMeasurement();
    selector_.ChooseCurrentFight();
    shown_.ShowCurrentFight(*watch_.Analysis());
    emit refreshed();
}

void FollowController::LogCleared() {
    if (!watch_.IsFollowing())
        return;
    // The follower starts again with the log the game writes next, from nothing.
    watch_.Restart();
    selector_.ChooseCurrentFight();
    shown_.ShowCurrentFight(*watch_.Analysis());
    emit refreshed();
}

void FollowController::SetRunning(bool running) {
    running_ = running;
    // The run pumps events: the follower must not show its tables meanwhile.
    watch_.SetPaused(running);
    newMeasure_.setEnabled(!running && watch_.IsFollowing());
}

void FollowController::ShowBooked(bool restarted) {
    const LiveAnalysis* live = watch_.Analysis();
    if (running_ || !live)
        return;
    Guarded(selector_.window(), [&] {
        if (restarted && !shown_.CurrentFightShown()) {
            // The log started again: what was shown belonged to the log before; the selector lists
            // the fights anew with "Текущий бой" chosen.
            shown_.ShowCurrentFight(*live);
            selector_.ChooseCurrentFight();
        }
        selector_.UpdateFights(live->Fights());
        shown_.ShowFollowed(*live, watch_.Path());
        if (shown_.CurrentFightShown() && !selector_.CurrentFightChosen())
            selector_.ChooseCurrentFight();
        // A line that cannot be booked ends the booking as it ends a run; said once, without a box.
        const auto& error = shown_.CurrentFightShown() ? live->CurrentFightError() : live->WholeLogError();
        if (error && error != error_)
            status_.ShowStatus(std::string(RunProgress::kRunStopped) + ": " + *error);
        error_ = error;
        emit refreshed();
    });
}

void FollowController::ShowState(LogWatch::State state, const QString& detail) {
    const char* text = LogWatch::kFollowing;
    switch (state) {
        case LogWatch::State::Following:
            break;
        case LogWatch::State::Missing:
            text = LogWatch::kMissing;
            break;
        case LogWatch::State::Restarted:
            text = LogWatch::kRestarted;
            break;
        case LogWatch::State::ReadFailed:
            text = LogWatch::kReadFailed;
            break;
    }
    QString shown = QString::fromUtf8(text);
    if (!detail.isEmpty())
        shown += (state == LogWatch::State::ReadFailed ? QStringLiteral(" ") : QStringLiteral(": ")) + detail;
    status_.ShowText(shown);
}

}  // namespace tally::ui

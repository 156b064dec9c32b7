#pragma once
// How an analysis run shows itself in the main window: the status text, the progress bar, the grids
// switched off and on, the statistics window and the sort marker. Pumping and stepping come every few
// lines, so the widgets are touched only when enough time has passed since the last repaint.

#include <QString>
#include <cstdint>
#include <optional>

#include "tallyscope/analysis_run.h"

class QLabel;
class QProgressBar;

namespace tally::ui {

class DBGrid;
class TfAdvanced;
class TfStat;

class RunProgress final : public RunFeedback {
  public:
    // What the status bar says when a line ended a run or the booking of the followed log.
    static constexpr char kRunStopped[] = "Анализ остановлен из-за ошибки";

    RunProgress(QLabel* statusPanel, QProgressBar* bar, DBGrid* grid);

    // The windows whose grids a run switches off and on, once they exist.
    void AttachWindows(TfStat* stat, TfAdvanced* advanced);

    // A run starts: its first pump processes events at once, so that the window shows that the run has
    // started however short the log is; later pumps wait for the repaint interval.
    void Begin();
    // Puts the position counted so far on the bar.
    void ShowPosition();
    // A status text of the window's own, not of a run.
    void ShowText(const QString& text);

    void ShowStatus(std::string_view text) override;
    void SetProgressPosition(std::int32_t position) override;
    void SetProgressMax(std::int32_t maximum) override;
    void StepProgress() override;
    void PumpEvents() override;
    void SetDataViewEnabled(DataView view, bool enabled) override;
    void SetStatisticsWindowVisible(bool visible) override;
    void MarkTotalDamageSorted() override;
    void TrimWorkingSet() override;

  private:
    QLabel* statusPanel_;
    QProgressBar* bar_;
    DBGrid* grid_;
    TfStat* stat_ = nullptr;
    TfAdvanced* advanced_ = nullptr;
    std::int32_t progressMax_ = 100;
    std::int32_t progressPosition_ = 0;
    // When the widgets were last repainted, on the platform's coarse clock: it is read at every pump.
    std::optional<std::int64_t> lastRepaint_;
};

}  // namespace tally::ui

#include "app/run_progress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>

#include "grid/db_grid.h"
#include "models/data_link.h"
#include "tallyscope/platform.h"
#include "windows/uAdvanced.h"
#include "windows/uStat.h"

namespace tally::ui {
namespace {

// The widgets are repainted at most this often while a run pumps events: often enough for the
// progress bar to move smoothly, rarely enough not to slow the analysis down.
constexpr int kRepaintIntervalMs = 40;

}  // namespace

RunProgress::RunProgress(QLabel* statusPanel, QProgressBar* bar, DBGrid* grid)
    : statusPanel_(statusPanel), bar_(bar), grid_(grid) {}

void RunProgress::AttachWindows(TfStat* stat, TfAdvanced* advanced) {
    stat_ = stat;
    advanced_ = advanced;
}

void RunProgress::Begin() {
    lastRepaint_.reset();
}

void RunProgress::ShowPosition() {
    bar_->setValue(progressPosition_);
}

void RunProgress::ShowText(const QString& text) {
    statusPanel_->setText(text);
}

void RunProgress::ShowStatus(std::string_view text) {
    statusPanel_->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void RunProgress::SetProgressPosition(std::int32_t position) {
    progressPosition_ = position;
    bar_->setValue(position);
}

void RunProgress::SetProgressMax(std::int32_t maximum) {
    progressMax_ = maximum;
    // A range of 0 to 0 would make the bar a busy indicator; an empty log shows an empty bar.
    bar_->setMaximum(maximum > 0 ? maximum : 1);
}

void RunProgress::StepProgress() {
    if (progressPosition_ < progressMax_)
        ++progressPosition_;
}

void RunProgress::PumpEvents() {
    const std::int64_t now = platform::CoarseMilliseconds();
    if (lastRepaint_ && now - *lastRepaint_ < kRepaintIntervalMs)
        return;
    bar_->setValue(progressPosition_);
    QCoreApplication::processEvents();
    lastRepaint_ = platform::CoarseMilliseconds();
}

void RunProgress::SetDataViewEnabled(DataView view, bool enabled) {
    switch (view) {
        case DataView::MainGrid:
            grid_->DataSource().setEnabled(enabled);
            break;
        case DataView::ReferenceList:
            if (stat_)
                stat_->DS().setEnabled(enabled);
            break;
        case DataView::Statistics:
            if (advanced_)
                advanced_->DS().setEnabled(enabled);
            break;
    }
}

void RunProgress::SetStatisticsWindowVisible(bool visible) {
    if (advanced_)
        advanced_->setVisible(visible);
}

void RunProgress::MarkTotalDamageSorted() {
    grid_->MarkTotalDamageSorted();
}

void RunProgress::TrimWorkingSet() {
    platform::TrimWorkingSet();
}

}  // namespace tally::ui

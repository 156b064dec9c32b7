#include "breakdown/breakdown_view.h"

#include <exception>

#include "tallyscope/platform.h"

namespace tally::ui {
namespace {

class QuietFeedback final : public RunFeedback {
  public:
    void ShowStatus(std::string_view text) override { status = std::string(text); }
    void SetProgressPosition(std::int32_t) override {}
    void SetProgressMax(std::int32_t) override {}
    void StepProgress() override {}
    void PumpEvents() override {}
    void SetDataViewEnabled(DataView, bool) override {}
    void SetStatisticsWindowVisible(bool) override {}
    void MarkTotalDamageSorted() override {}
    void TrimWorkingSet() override {}
    std::string status;
};

template <class Table>
void CopyRowsOf(const Table& from, Table& to) {
    to.Clear();
    for (const auto& row : from.Rows())
        to.Append(row);
}

}  // namespace

void MakeBreakdown(const BreakdownRequest& request, const AnalysisTables& lists, BreakdownView& view) {
    view.request = request;
    view.error.reset();
    CopyRowsOf(lists.mtSkills, view.tables.mtSkills);
    CopyRowsOf(lists.mtDots, view.tables.mtDots);
    view.tables.mtList.SetFiltered(request.hideMobs);
    view.breakdown.Reset(request.fight ? &*request.fight : nullptr);
    if (request.log.empty())
        return;
    QuietFeedback feedback;
    try {
        RunScope scope;
        scope.fight = request.fight ? &*request.fight : nullptr;
        scope.prior = request.fight ? &request.prior : nullptr;
        scope.breakdown = &view.breakdown;
        AnalysisRun(request.log, view.tables, request.settings, feedback, scope);
        if (feedback.status == kStatusNoFile)
            view.error = feedback.status;
    } catch (const std::exception& error) {
        view.error = error.what();
    }
}

}  // namespace tally::ui

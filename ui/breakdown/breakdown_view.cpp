/*
 * Fills a BreakdownView in one of two ways. MakeBreakdown runs the log afresh through AnalysisRun
 * into the view's own tables and breakdown. RestoreBreakdown copies a stored fight record into the
 * view without running anything. Both overwrite the request and the error first, so nothing of an
 * earlier view is carried over.
 */
#include "breakdown/breakdown_view.h"

#include <exception>

#include "tallyscope/platform.h"

namespace tally::ui {
void MakeBreakdown(const BreakdownRequest& request, const AnalysisTables& lists, BreakdownView& view) {
    view.request = request;
    view.error.reset();
    view.notStored = false;
    CopyRows(lists.mtSkills, view.tables.mtSkills);
    CopyRows(lists.mtDots, view.tables.mtDots);
    view.tables.mtList.SetFiltered(request.hideMobs);
    // The breakdown is reset before the early return on an empty log, so a view with nothing to
    // run shows empty tables rather than the previous run's.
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
        // A missing log file ends the run through the feedback status rather than by an exception,
        // so it is turned into the view's error here.
        if (feedback.status == kStatusNoFile)
            view.error = feedback.status;
    } catch (const std::exception& error) {
        view.error = error.what();
    }
}

void RestoreBreakdown(const BreakdownRequest& request, const history::FightRecord& record,
                      BreakdownView& view) {
    view.request = request;
    view.error = record.error;
    history::RestoreTables(record, view.tables);
    view.tables.mtList.SetFiltered(request.hideMobs);
    // A record without a breakdown marks the view notStored and empties its breakdown, so the
    // window shows its notice page instead of the tabs.
    view.notStored = !record.breakdown;
    if (record.breakdown)
        view.breakdown = *record.breakdown;
    else
        view.breakdown.Reset(nullptr);
}

}  // namespace tally::ui

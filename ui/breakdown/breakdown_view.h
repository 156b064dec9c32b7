#pragma once
// The breakdown of one of the views the main window shows, made when asked from the log's bytes: the
// whole log's run, a chosen fight's own run, or the fight in progress run over its bytes from what
// the live analysis knew before it. Each is the very run whose table the main grid shows, so the
// sums agree with it. A fight of the history is not run: its table and breakdown are shown as they
// were stored, which its own run left together.

#include <filesystem>
#include <optional>
#include <string>

#include "tallyscope/accounting.h"
#include "tallyscope/analysis_run.h"
#include "tallyscope/damage_breakdown.h"
#include "tallyscope/history/fight_record.h"
#include "tallyscope/prior_knowledge.h"

namespace tally::ui {

struct BreakdownRequest {
    std::filesystem::path log;
    std::optional<Fight> fight;  // none: the whole log
    PriorKnowledge prior;        // who was who before the fight
    AppSettings settings;
    bool hideMobs = false;
    bool currentFight = false;  // the fight in progress of a followed log
    // A fight of the history: the selector's entry for it (UTF-8).
    std::optional<std::string> stored;
};

struct BreakdownView {
    BreakdownRequest request;
    AnalysisTables tables;  // the run's own, with a copy of the reference lists
    DamageBreakdown breakdown;
    std::optional<std::string> error;  // what ended the run; what was booked before stays
    // A fight of the history stored before the history kept breakdowns: there is nothing to show.
    bool notStored = false;
};

// Runs the request into view (its reference lists copied from lists).
void MakeBreakdown(const BreakdownRequest& request, const AnalysisTables& lists, BreakdownView& view);

// Puts a fight of the history into view as it was stored: its tables, its breakdown and its run's error.
void RestoreBreakdown(const BreakdownRequest& request, const history::FightRecord& record,
                      BreakdownView& view);

}  // namespace tally::ui

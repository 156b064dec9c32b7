/*
 * Switches the main grid and the statistics window among three views: the whole log, one fight
 * (from the log or restored from the history), and the fight in progress while the log is
 * followed. Each View points at its own tables and remembers the grid's sort marker and the
 * statistics switches. A switch first Keeps the outgoing view's state from the widgets and then
 * Applies the incoming view. shown_, shownFight_ and storedShown_ together tell which view is
 * current, and Report reads them.
 */
#include "fights/shown_results.h"

#include <QScrollBar>

#include "grid/db_grid.h"
#include "grid/editable_grid.h"
#include "grid/title_header.h"
#include "models/character_list_model.h"
#include "models/data_link.h"
#include "models/skill_stat_model.h"
#include "tallyscope/damage_report.h"
#include "windows/uAdvanced.h"

namespace tally::ui {
namespace {

std::optional<std::int64_t> Seconds(std::int64_t seconds) {
    // Zero or negative combat time counts as none.
    return seconds > 0 ? std::optional<std::int64_t>(seconds) : std::nullopt;
}

}  // namespace

ShownResults::ShownResults(AnalysisTables& wholeLog)
    : wholeLogTables_(wholeLog),
      wholeLog_{&wholeLog.mtList, &wholeLog.mtAdv, std::nullopt},
      fightView_{&fight_.mtList, &fight_.mtAdv, std::nullopt},
      liveView_{&live_.mtList, &live_.mtAdv, std::nullopt} {}

void ShownResults::AttachMainGrid(DBGrid* grid) {
    grid_ = grid;
}

void ShownResults::AttachStatistics(TfAdvanced* statistics) {
    statistics_ = statistics;
}

// Reads the grid's sort marker and the statistics window's state back into the view, so returning
// to it restores them. Without attached widgets the view keeps what it had.
void ShownResults::Keep(View& view) const {
    if (grid_) {
        view.markerColumn = grid_->titleHeader()->markerColumn();
        view.markerOrder = grid_->titleHeader()->markerOrder();
    }
    if (statistics_) {
        view.statisticsLinked = statistics_->DS().isEnabled();
        view.statisticsVisible = statistics_->isVisible();
    }
}

void ShownResults::Show(View& view) {
    // Keep runs before shown_ changes, so the state it saves belongs to the view being left.
    Keep(*shown_);
    shown_ = &view;
    Apply(view);
}

void ShownResults::Apply(const View& view) {
    if (grid_) {
        CharacterListModel* model = grid_->characterModel();
        model->setCombatSeconds(view.combatSeconds);
        model->setTable(*view.mtList);
        grid_->titleHeader()->setMarker(view.markerColumn, view.markerOrder);
    }
    if (statistics_) {
        statistics_->statModel()->setTable(*view.mtAdv);
        statistics_->DS().setEnabled(view.statisticsLinked);
        statistics_->setVisible(view.statisticsVisible);
    }
}

void ShownResults::SetFights(const std::filesystem::path& logPath, std::vector<Fight> fights,
                             KnowledgeNotes notes) {
    // The whole log is shown first, so the fight view is left before its tables are cleared below.
    ShowWholeLog();
    logPath_ = logPath;
    fights_ = std::move(fights);
    notes_ = std::move(notes);
    wholeLog_.combatSeconds = Seconds(CombatSeconds(fights_));
    if (grid_)
        grid_->characterModel()->setCombatSeconds(wholeLog_.combatSeconds);
    fight_.mtList.Clear();
    fight_.mtAdv.Clear();
    NotifyChanged();
}

void ShownResults::ShowWholeLog() {
    shownFight_.reset();
    storedShown_ = false;
    Show(wholeLog_);
    NotifyChanged();
}

void ShownResults::ShowStoredFight(const history::FightRecord& record) {
    Keep(*shown_);
    // Restoring replaces the fight tables, so the mob filter is read from the whole log first and
    // set again afterwards.
    const bool hidden = wholeLogTables_.mtList.IsFiltered();
    history::RestoreTables(record, fight_);
    fight_.mtList.SetFiltered(hidden);
    fightView_.combatSeconds = record.fight.Duration();
    fightView_.markerColumn = grid_ ? grid_->characterModel()->columnOf("DmgAll") : -1;
    fightView_.markerOrder = Qt::DescendingOrder;
    fightView_.statisticsLinked = !record.skillStats.empty();
    // The statistics stay visible only if the stored fight has skill statistics and this view had
    // them visible before.
    fightView_.statisticsVisible = fightView_.statisticsLinked && fightView_.statisticsVisible;
    // Not a fight of the log: following leaves it shown, and the report is the stored fight's.
    shownFight_.reset();
    storedShown_ = true;
    storedFight_ = record;
    // Report builds a stored fight's report from shownFightAsRun_.
    shownFightAsRun_ = record.fight;
    shown_ = &fightView_;
    Apply(fightView_);
    NotifyChanged();
}

void ShownResults::StartFollowing(const LiveAnalysis& live) {
    Keep(*shown_);
    // showAdvanced 1 turns the whole log's statistics on. The view is applied at once only when it
    // is the one shown; otherwise the setting takes effect when the user returns to it.
    const bool statistics = live.Settings().settings.showAdvanced == 1;
    wholeLog_.statisticsLinked = statistics;
    wholeLog_.statisticsVisible = statistics;
    if (shown_ == &wholeLog_)
        Apply(wholeLog_);
}

void ShownResults::ShowCurrentFight(const LiveAnalysis& live) {
    // The skill and DoT rows and the filter are copied only when switching into the live view;
    // later calls only refresh it.
    if (shown_ != &liveView_) {
        CopyRows(wholeLogTables_.mtSkills, live_.mtSkills);
        CopyRows(wholeLogTables_.mtDots, live_.mtDots);
        live_.mtList.SetFiltered(wholeLogTables_.mtList.IsFiltered());
        Keep(*shown_);
        const bool statistics = live.Settings().settings.showAdvanced == 1;
        liveView_.markerColumn = grid_ ? grid_->characterModel()->columnOf("DmgAll") : -1;
        liveView_.markerOrder = Qt::DescendingOrder;
        liveView_.statisticsLinked = statistics;
        liveView_.statisticsVisible = statistics;
        shownFight_.reset();
        storedShown_ = false;
        shown_ = &liveView_;
        Apply(liveView_);
    }
    const Fight* fight = live.CurrentFight();
    liveFight_ = fight ? std::optional<Fight>(*fight) : std::nullopt;
    liveView_.combatSeconds = fight ? fight->Duration() : std::nullopt;
    if (grid_)
        grid_->characterModel()->setCombatSeconds(liveView_.combatSeconds);
    // Refill derives the live tables again, keeping the filter and the current character.
    Refill(live_, [&live](AnalysisTables& tables) { live.ShowCurrentFight(tables); });
    NotifyChanged();
}

void ShownResults::ShowFollowed(const LiveAnalysis& live, const std::filesystem::path& logPath) {
    // This refresh comes every second while following: a view that stays shown keeps both grids where
    // the user scrolled them.
    const View* before = shown_;
    QScrollBar* gridScroll = grid_ ? grid_->verticalScrollBar() : nullptr;
    QScrollBar* statisticsScroll = statistics_ ? statistics_->grid()->verticalScrollBar() : nullptr;
    const int gridScrolled = gridScroll ? gridScroll->value() : 0;
    const int statisticsScrolled = statisticsScroll ? statisticsScroll->value() : 0;
    Refresh(live, logPath);
    // When the refresh switched views, the new view keeps its own scroll position.
    if (shown_ != before)
        return;
    if (gridScroll)
        gridScroll->setValue(gridScrolled);
    if (statisticsScroll)
        statisticsScroll->setValue(statisticsScrolled);
}

void ShownResults::Refresh(const LiveAnalysis& live, const std::filesystem::path& logPath) {
    logPath_ = logPath;
    fights_ = live.Fights();
    notes_ = live.Notes();
    wholeLog_.combatSeconds = Seconds(CombatSeconds(fights_));
    // A shown fight index past the new list of fights (the log was started anew) falls back to the
    // current fight.
    if (shownFight_ && *shownFight_ >= fights_.size()) {
        ShowCurrentFight(live);
        return;
    }
    // A shown log fight or stored fight is left untouched; only the live and whole-log views
    // follow the log.
    if (shown_ == &liveView_) {
        ShowCurrentFight(live);
    } else if (shown_ == &wholeLog_) {
        if (grid_)
            grid_->characterModel()->setCombatSeconds(wholeLog_.combatSeconds);
        Refill(wholeLogTables_, [&live](AnalysisTables& tables) { live.ShowWholeLog(tables); });
        NotifyChanged();
    }
}

// Fills the whole-log tables from the live analysis without applying them or notifying, keeping
// the filter across the fill.
void ShownResults::KeepWholeLog(const LiveAnalysis& live) {
    fights_ = live.Fights();
    notes_ = live.Notes();
    wholeLog_.combatSeconds = Seconds(CombatSeconds(fights_));
    const bool hidden = wholeLogTables_.mtList.IsFiltered();
    live.ShowWholeLog(wholeLogTables_);
    wholeLogTables_.mtList.SetFiltered(hidden);
    // Derived, the table is sorted by the total, as after a run.
    wholeLog_.markerColumn = grid_ ? grid_->characterModel()->columnOf("DmgAll") : -1;
    wholeLog_.markerOrder = Qt::DescendingOrder;
}

template <class Fill>
void ShownResults::Refill(AnalysisTables& tables, Fill&& fill) {
    const bool hidden = tables.mtList.IsFiltered();
    std::optional<std::string> current;
    // The current character is saved by name before fill replaces the rows.
    if (tables.mtList.Current() < tables.mtList.RowCount())
        current = tables.mtList.At(tables.mtList.Current()).charName;
    fill(tables);
    tables.mtList.SetFiltered(hidden);
    if (grid_) {
        // The derived table comes sorted by the total; a title the user clicked sorts it again its way.
        const int column = grid_->titleHeader()->markerColumn();
        // A sort the user chose other than the total is applied again through the grid's header
        // click.
        if (column >= 0 && column != grid_->characterModel()->columnOf("DmgAll"))
            grid_->DBGridTitleBtnClick(column);
    }
    // The current row is found again by name, because rows may move. A character no longer present
    // leaves the current row as fill left it.
    if (current)
        for (std::size_t pos = 0; pos < tables.mtList.RowCount(); ++pos)
            if (tables.mtList.At(pos).charName == *current) {
                tables.mtList.SetCurrent(pos);
                break;
            }
}

void ShownResults::ShowFight(std::size_t index, const AppSettings& settings, RunFeedback& feedback) {
    // An index outside the list of fights does nothing.
    if (index >= fights_.size())
        return;
    const Fight& fight = fights_[index];
    // The run starts the DoTs' last users from the fight's past; these are the fight's, not the whole
    // log's.
    CopyRows(wholeLogTables_.mtSkills, fight_.mtSkills);
    CopyRows(wholeLogTables_.mtDots, fight_.mtDots);
    fight_.mtList.SetFiltered(wholeLogTables_.mtList.IsFiltered());
    // The fight starts as the grid does, marked as sorted by the total, with the statistics as they
    // stand; its run then sorts it and puts the statistics as its switches say.
    Keep(*shown_);
    fightView_.combatSeconds = fight.Duration();
    fightView_.markerColumn = grid_ ? grid_->characterModel()->columnOf("DmgAll") : -1;
    fightView_.markerOrder = Qt::DescendingOrder;
    // The statistics switches carry over from the view being left.
    fightView_.statisticsLinked = shown_->statisticsLinked;
    fightView_.statisticsVisible = shown_->statisticsVisible;
    shown_ = &fightView_;
    shownFight_ = index;
    storedShown_ = false;
    shownFightAsRun_ = fight;
    Apply(fightView_);
    // The run gets what the log taught before this fight.
    const PriorKnowledge prior = notes_.Before(index);
    try {
        FightAnalysisRun(logPath_, fight, &prior, fight_, settings, feedback);
    } catch (...) {
        // Listeners are still told of a failure, since the view has already switched, and the
        // error then goes on to the caller.
        NotifyChanged();
        throw;
    }
    NotifyChanged();
}

std::string ShownResults::Report() {
    // A log fight and a stored fight both report from fight_'s table and shownFightAsRun_.
    if (shownFight_ || storedShown_)
        return BuildFightDamageReport(fight_.mtList, *shownFightAsRun_);
    if (shown_ == &liveView_)
        return liveFight_ ? BuildFightDamageReport(live_.mtList, *liveFight_)
                          : BuildDamageReport(live_.mtList);
    return BuildDamageReport(wholeLogTables_.mtList);
}

void ShownResults::SetMobsHidden(bool hidden) {
    // The filter is set on all three sets of tables, so switching views keeps it.
    wholeLogTables_.mtList.SetFiltered(hidden);
    fight_.mtList.SetFiltered(hidden);
    live_.mtList.SetFiltered(hidden);
    NotifyChanged();
}

}  // namespace tally::ui

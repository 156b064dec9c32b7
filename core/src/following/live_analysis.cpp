/*
 * Books a followed log line by line into two bookings: the whole log, and the current fight of a
 * measurement that may start later. Two FightSplitters with the same gap split the lines into
 * fights, one over the log and one over the measurement, whose line numbers and offsets count from
 * its own first line. Lines that are not damage wait until a damage line shows whether they open a
 * new fight. A new fight's booking starts from the whole log's knowledge as it stood before those
 * waiting lines.
 */
#include "tallyscope/live_analysis.h"

#include <algorithm>

namespace tally {
LiveAnalysis::LiveAnalysis(const DotTable& mtDots, const SkillTable& mtSkills, const LiveSettings& settings)
    : settings_(settings), logFights_(settings.gap), measurement_(settings.gap) {
    // Each booking owns its copies of the dot and skill rows; Clear empties their last users but
    // keeps the rows.
    for (Booking* booking : {&wholeLog_, &currentFight_}) {
        CopyRows(mtDots, booking->tables.mtDots);
        CopyRows(mtSkills, booking->tables.mtSkills);
        booking->Clear();
    }
    notes_.Follow(wholeLog_.tables);
}

void LiveAnalysis::Booking::Clear() {
    tables.mtList.Clear();
    tables.mtAdv.Clear();
    tables.ownerClassVotes.fill(0);
    tables.classDotPool.fill(0);
    tables.mtDots.ClearLastUsed();
    tables.mtList.SetKnownClasses(nullptr);
    error.reset();
}

void LiveAnalysis::Booking::StartFrom(const PriorKnowledge& prior) {
    Clear();
    tally::StartFrom(&prior, tables);
}

void LiveAnalysis::Booking::Book(std::string_view line, const AppSettings& settings) {
    if (error)
        return;  // a run would have ended at the line that failed
    try {
        if (settings.calcType != 0)
            ProcessLineDotsDividing(line, tables);
        else
            ProcessLineDotsToLast(line, tables, settings.showAdvanced == 1);
    } catch (const std::exception& failure) {
        // The first throw is kept as the error, and every later line is then ignored.
        error = failure.what();
    }
}

void LiveAnalysis::Booking::ShowIn(AnalysisTables& out, const LiveSettings& live) const {
    // The post-steps of a run, on the copy: after an error the rows stay as booked, unsorted.
    out.mtList.SetFiltered(false);
    CopyRows(tables.mtList, out.mtList);
    CopyRows(tables.mtAdv, out.mtAdv);
    // Only rows present in both tables, and only last users that differ, are written.
    for (std::size_t pos = 0; pos < out.mtDots.RowCount() && pos < tables.mtDots.RowCount(); ++pos) {
        const std::string& lastUsed = tables.mtDots.At(pos).lastUsed;
        if (out.mtDots.At(pos).lastUsed != lastUsed)
            out.mtDots.Update(pos, [&lastUsed](DotRow& row) { row.lastUsed = lastUsed; });
    }
    out.ownerClassVotes = tables.ownerClassVotes;
    out.classDotPool = tables.classDotPool;
    if (!error) {
        if (live.settings.calcType != 0)
            DivideClassDots(out.mtList, out.classDotPool);
        out.mtList.Sort("DmgAll Desc");
        out.mtAdv.Sort("Char Asc,Skill Asc");
    }
    out.mtList.SetFiltered(live.hideMobs);
    if (!error && live.settings.showAdvanced == 1) {
        ComputeCriticalRates(out.mtList, out.mtAdv);
        AssignSkillClasses(out.mtSkills, out.mtDots, out.mtAdv);
    }
}

void LiveAnalysis::Restart() {
    wholeLog_.Clear();
    currentFight_.Clear();
    logFights_ = FightSplitter(settings_.gap);
    notes_ = KnowledgeNotes();
    notes_.Follow(wholeLog_.tables);
    measurementChangesFrom_ = 0;
    measurement_ = FightSplitter(settings_.gap);
    waiting_.clear();
    waitingEnds_.clear();
    lines_ = 0;
    measurementLines_ = 0;
    measurementStart_ = 0;
}

void LiveAnalysis::StartNewMeasurement() {
    measurement_ = FightSplitter(settings_.gap);
    currentFight_.Clear();
    waiting_.clear();
    waitingEnds_.clear();
    measurementLines_ = 0;
    measurementStart_ = 0;
    // Changes held before the measurement starts belong before it, so they are never taken back
    // for its fights.
    measurementChangesFrom_ = notes_.ChangesSinceDamage().size();
}

PriorKnowledge LiveAnalysis::KnowledgeBeforeWaitingLines() const {
    const auto& changes = notes_.ChangesSinceDamage();
    // Undoing the changes from measurementChangesFrom_ on gives the whole log's knowledge before
    // the waiting lines. The index is clamped because the list may have been cleared since it was
    // recorded.
    const std::size_t from = std::min(measurementChangesFrom_, changes.size());
    const std::vector<LastUsedChange> since(changes.begin() + static_cast<std::ptrdiff_t>(from),
                                            changes.end());
    return KnowledgeOf(wholeLog_.tables, since);
}

void LiveAnalysis::BookWaitingLines(Booking& booking) {
    std::size_t begin = 0;
    // Example: lines "ab" and "cde" give waiting_ "abcde" with ends 2 and 5, booked as [0,2) then
    // [2,5).
    for (const std::size_t end : waitingEnds_) {
        booking.Book(std::string_view(waiting_).substr(begin, end - begin), settings_.settings);
        begin = end;
    }
    waiting_.clear();
    waitingEnds_.clear();
}

void LiveAnalysis::Line(const LogLine& line) {
    ++lines_;
    const auto time = ParseLineTime(line.text);
    const bool damage = IsDamageLine(line.text);
    // A fight's knowledge is what the whole log knew before its lines, so it is taken before this line
    // is booked.
    if (logFights_.Add(line, time, damage) == FightStep::StartsFight && !wholeLog_.error)
        notes_.NoteFightStart(wholeLog_.tables);

    // The measurement counts its lines from its own first one, as in a log cleared at its start.
    if (measurementLines_ == 0) {
        measurementStart_ = line.beginOffset;
        measurementFirstLine_ = line.number - 1;
    }
    const LogLine own{line.text, ++measurementLines_, line.beginOffset - measurementStart_,
                      line.endOffset - measurementStart_};
    const FightStep step = measurement_.Add(own, time, damage);
    if (step == FightStep::StartsFight) {
        // Taken before the whole log books this line. The waiting lines, already booked in the
        // whole log, are then booked into this fresh fight.
        currentFightPrior_ = KnowledgeBeforeWaitingLines();
        currentFight_.StartFrom(currentFightPrior_);
    }

    // Only the line that first fails notes the stop. NoteStop clears the held changes, which is
    // why the index goes back to 0.
    const bool failedBefore = wholeLog_.error.has_value();
    wholeLog_.Book(line.text, settings_.settings);
    if (!failedBefore && wholeLog_.error) {
        // The later fights start from where the booking stopped.
        notes_.NoteStop(wholeLog_.tables);
        measurementChangesFrom_ = 0;
    } else if (damage && !wholeLog_.error) {
        notes_.DamageLineBooked();
        measurementChangesFrom_ = 0;
    }

    switch (step) {
        // A line that is not damage waits, so that it joins a new fight if the next damage line
        // starts one.
        case FightStep::Waiting:
            waiting_.append(line.text);
            waitingEnds_.push_back(waiting_.size());
            return;
        case FightStep::StartsFight:
        case FightStep::ContinuesFight:
            break;
    }
    BookWaitingLines(currentFight_);
    currentFight_.Book(line.text, settings_.settings);
}

void LiveAnalysis::ShowWholeLog(AnalysisTables& out) const {
    wholeLog_.ShowIn(out, settings_);
}

void LiveAnalysis::ShowCurrentFight(AnalysisTables& out) const {
    currentFight_.ShowIn(out, settings_);
}

const Fight* LiveAnalysis::CurrentFight() const {
    const auto& fights = measurement_.Fights();
    return fights.empty() ? nullptr : &fights.back();
}

std::optional<Fight> LiveAnalysis::CurrentFightInLog() const {
    const Fight* own = CurrentFight();
    if (!own)
        return std::nullopt;
    Fight fight = *own;
    fight.firstLine += measurementFirstLine_;
    fight.lastLine += measurementFirstLine_;
    fight.beginOffset += measurementStart_;
    fight.endOffset += measurementStart_;
    return fight;
}

}  // namespace tally

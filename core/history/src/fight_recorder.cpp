/*
 * Prepares and runs the recording of a calculation's fights. CopyForRecording copies the chosen
 * range of fights, the knowledge notes, the dots and skills reference lists and the switches into
 * a FightsToRecord that owns them all. RecordFights then works on that copy on whatever thread
 * holds it. For each fight it reads the bytes, runs the analysis on that fight alone into the
 * copy's tables and turns the tables into a FightRecord. Fights whose bytes cannot be read, and
 * fights the held callback reports as stored, get no record.
 */
#include "tallyscope/history/fight_recorder.h"

#include <algorithm>
#include <optional>
#include <string>

#include "tallyscope/errors.h"
#include "tallyscope/history/fight_bytes.h"
#include "tallyscope/platform.h"

namespace tally::history {
FightsToRecord CopyForRecording(const CalculatedFights& calculation) {
    FightsToRecord work;
    work.log = calculation.log;
    if (calculation.fights) {
        // end is clamped to the number of fights, so the default end takes every fight from first
        // on: with 10 fights and first 3, fights 3 to 9 are copied. A first at or past the clamped
        // end copies none.
        const std::size_t end = std::min(calculation.end, calculation.fights->size());
        if (calculation.first < end)
            work.fights.assign(calculation.fights->begin() + static_cast<std::ptrdiff_t>(calculation.first),
                               calculation.fights->begin() + static_cast<std::ptrdiff_t>(end));
    }
    // firstIndex stays first even when nothing was copied; RecordFights adds it to each position
    // to find the fight's index in the whole calculation.
    work.firstIndex = calculation.first;
    if (calculation.notes)
        work.notes = *calculation.notes;
    work.tables = std::make_unique<AnalysisTables>();
    // Only the two reference lists are copied; the other tables start empty, and each fight's run
    // fills them.
    if (calculation.lists) {
        CopyRows(calculation.lists->mtDots, work.tables->mtDots);
        CopyRows(calculation.lists->mtSkills, work.tables->mtSkills);
    }
    work.tables->mtList.SetFiltered(calculation.hideMobs);
    work.settings = calculation.settings;
    work.switches.calcType = calculation.settings.calcType;
    work.switches.showAdvanced = calculation.settings.showAdvanced;
    work.switches.hideMobs = calculation.hideMobs;
    work.switches.gap = calculation.gap;
    return work;
}

RecordedFights RecordFights(FightsToRecord& work, const HeldFight& held) {
    // The path is made absolute and normalized once, so that every record of this log names it the
    // same way whatever the working directory.
    const std::string logPath = platform::PathToUtf8(std::filesystem::absolute(work.log).lexically_normal());
    AnalysisTables& tables = *work.tables;
    RecordedFights recorded;
    for (std::size_t i = 0; i < work.fights.size(); ++i) {
        const Fight& fight = work.fights[i];
        FightBytes bytes;
        try {
            bytes = ReadFightBytes(work.log, fight);
        } catch (const FileError& error) {
            // A fight whose bytes cannot be read is counted and skipped; only the first failure's
            // message is kept.
            if (recorded.unreadable++ == 0)
                recorded.why = error.what();
            continue;
        }
        // held is asked only after the bytes are read, because the identity comes from them; a
        // held fight is not run at all.
        if (held && held(bytes.identity))
            continue;
        // The notes are asked at the fight's index in the whole calculation, not in this copy:
        // with firstIndex 3, the copy's third fight (i = 2) uses index 5.
        const PriorKnowledge prior = work.notes.Before(work.firstIndex + i);
        QuietFeedback feedback;
        std::optional<std::string> error;
        DamageBreakdown breakdown;
        try {
            RunScope scope;
            scope.fight = &fight;
            scope.prior = &prior;
            scope.breakdown = &breakdown;
            // Fights are short and worked out beside the window: one thread each, no pipeline to start.
            scope.threads = 1;
            AnalysisRun(work.log, tables, work.settings, feedback, scope);
        } catch (const std::exception& failure) {
            // A run that throws still yields a record, holding whatever the tables have with the
            // error text, so the fight is not silently lost.
            error = failure.what();
        }
        // The same tables serve every fight in turn, so each record must be taken from them before
        // the next run overwrites them.
        FightRecord record = RecordOfRun(tables, fight, work.switches);
        record.breakdown = std::move(breakdown);
        record.logPath = logPath;
        record.status = feedback.status;
        record.error = error;
        record.progressMax = feedback.progressMax;
        record.identity = bytes.identity;
        record.firstLineText = std::move(bytes.firstLine);
        record.lastLineText = std::move(bytes.lastLine);
        recorded.records.push_back(std::move(record));
    }
    return recorded;
}

}  // namespace tally::history

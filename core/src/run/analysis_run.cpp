/*
 * Runs one analysis pass over a combat log, or over one fight's byte range of it, and books every
 * line into the analysis tables with Method 1 or Method 2. Run resets the tables and disables the
 * grids. It then reads either on the calling thread, building one LineFacts per line (BookLines),
 * or through a LinePipeline that computes lines on worker threads and books them here in log order
 * (BookComputedLines). Both loops pump window events every few lines, step the progress bar, and
 * feed an optional fight splitter, knowledge notes and damage breakdown. Afterwards Run sorts the
 * tables, re-enables the views and shows the elapsed time; the public entry points differ only in
 * the RunScope they pass.
 */
#include "tallyscope/analysis_run.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include <thread>

#include "accounting/accounting_rules.h"
#include "accounting/line_facts.h"
#include "reading/line_reader.h"
#include "run/computed_line.h"
#include "run/line_pipeline.h"
#include "tallyscope/errors.h"
#include "tallyscope/platform.h"

namespace tally {

std::int32_t ProgressMaximum(std::uint64_t sizeInBytes) {
    // (size div 128) * 1.33, rounded half to even, in exact integer arithmetic.
    const std::uint64_t hundredths = (sizeInBytes / 128) * 133;
    std::uint64_t whole = hundredths / 100;
    const std::uint64_t rest = hundredths % 100;
    // Half-way cases go to the even neighbour. 150 units give 19950 hundredths: whole 199, rest
    // 50, odd, so 200. 50 units give 6650: whole 66, rest 50, even, so 66. 1000 bytes give 7 units
    // and 931 hundredths, so 9.
    if (rest > 50 || (rest == 50 && whole % 2 == 1))
        ++whole;
    // A huge log saturates at the int32 maximum instead of wrapping when narrowed.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(whole < limit ? whole : limit);
}

namespace {

// Lines between two moments at which the window may process its waiting events.
constexpr int kLinesPerEventPump = 20;

std::int64_t NowMilliseconds() {
    using namespace std::chrono;
    // Wall-clock milliseconds, used only to measure how long a run took.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The bytes of one stretch of an open file.
class FileRange final : public ByteSource {
  public:
    // The constructor seeks the shared file at once, so the range is built just before its reads;
    // an end at or before begin gives an empty range.
    FileRange(platform::SharedReadFile& file, std::uint64_t begin, std::uint64_t end)
        : file_(file), left_(end > begin ? end - begin : 0) {
        file_.Seek(begin);
    }
    std::size_t Read(char* buffer, std::size_t capacity) override {
        // Never asks the file for more than the bytes left, so reading stops at the range's end
        // even though the file goes on, and returns 0 once left_ is used up.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(capacity, left_));
        if (want == 0)
            return 0;
        const std::size_t got = file_.Read(buffer, want);
        // left_ counts down by what the file actually delivered, so after a short read the rest of
        // the range is still there for the next call.
        left_ -= got;
        return got;
    }

  private:
    platform::SharedReadFile& file_;
    std::uint64_t left_;
};

// Method 2's shares of the classes' DoT pools have no line: they go to each character with no target.
void BookDotShares(const CharacterTable& mtList, DamageBreakdown& breakdown) {
    // Only characters with a nonzero DoT share are booked.
    for (const CharacterRow& row : mtList.Rows())
        if (row.charDots != 0)
            breakdown.BookWithoutLine(row.charName, row.charDots);
}

unsigned WorkerThreads(const RunScope& scope) {
    // A thread count of zero means one per hardware thread, with at least one because
    // hardware_concurrency may report 0.
    return scope.threads != 0 ? scope.threads : std::max(1u, std::thread::hardware_concurrency());
}

// The fight splitter's view of a line, from the facts the accounting works out anyway.
FightStep SplitWith(FightSplitter& splitter, const LogLine& line, const std::optional<LineTime>& time,
                    LineFacts& facts) {
    const bool damage = facts.IsDamage();
    // The receiver, and with it the amount, is looked for only on damage lines; an empty receiver
    // leaves the amount empty too.
    const std::string_view receiver = damage ? facts.Receiver() : std::string_view{};
    std::optional<std::int64_t> amount;
    if (!receiver.empty()) {
        try {
            // Only a ConversionError is swallowed, and the splitter then gets no amount for this
            // line; any other error stops the run.
            amount = facts.Amount();
        } catch (const ConversionError&) {
            // Raised again where the accounting asks for the amount.
        }
    }
    return splitter.Add(line, time, damage, receiver, amount);
}

// The read loop on the calling thread alone.
void BookLines(ByteSource& source, AnalysisTables& tables, const AppSettings& settings, bool dividing,
               RunFeedback& feedback, FightSplitter* splitter, KnowledgeNotes* notes,
               DamageBreakdown* breakdown) {
    const bool timeline = breakdown && breakdown->HasTimeline();
    LineReader reader(source);
    KeyScratch scratch;
    LineTimeReader times;
    std::string_view line;
    std::uint64_t lineNumber = 0;
    int linesSincePump = 0;
    while (reader.Next(line)) {
        // The counter reaches 20 on the 20th line, pumps, and restarts at 0, so events are
        // processed once per 20 lines.
        if (++linesSincePump == kLinesPerEventPump) {
            feedback.PumpEvents();
            linesSincePump = 0;
        }
        feedback.StepProgress();
        LineFacts facts(line, tables, scratch);
        // Times are read only when a splitter or a timeline needs them, since the timeline wants
        // every line's time and not only damage lines.
        const std::optional<LineTime> time = splitter || timeline ? times.Read(line) : std::nullopt;
        // lineNumber advances only when there is a splitter, because the increment sits inside the
        // short-circuited call, so lines are numbered from 1; a fight start is noted only when
        // notes are kept.
        if (splitter &&
            SplitWith(*splitter, {line, ++lineNumber, reader.LineBegin(), reader.LineEnd()}, time, facts) ==
                FightStep::StartsFight &&
            notes)
            notes->NoteFightStart(tables);
        if (timeline)
            breakdown->SeeTime(time);
        // The breakdown opens the line under its target before the rules run, which then book into
        // it.
        if (breakdown && facts.IsDamage()) {
            const std::string_view target = facts.Target();
            breakdown->StartLine(target, TextIndex::Hash(target));
        }
        // dividing picks Method 2; Method 1 also books the advanced statistics when showAdvanced
        // is 1.
        if (dividing)
            DotsDividing<LineFacts>(facts, tables, breakdown).Run();
        else
            DotsToLast<LineFacts>(facts, tables, settings.showAdvanced == 1, breakdown).Run();
        if (notes && facts.IsDamage())
            notes->DamageLineBooked();
    }
}

// The read loop with the lines worked out on other threads and booked here, in log order.
void BookComputedLines(ByteSource& source, AnalysisTables& tables, const AppSettings& settings, bool dividing,
                       RunFeedback& feedback, FightSplitter* splitter, KnowledgeNotes* notes,
                       DamageBreakdown* breakdown, unsigned workers) {
    // A snapshot of the reference tables taken before the workers start; it is declared before the
    // pipeline, so it outlives the pipeline's threads.
    const ReferenceLookup lookup(tables.mtSkills, tables.mtDots);
    const bool timeline = breakdown && breakdown->HasTimeline();
    // The workers compute only what this run will ask for: times and receivers for a splitter,
    // targets for a breakdown, and every line's time for a timeline.
    LinePipeline pipeline(source, LineWork{dividing, splitter != nullptr, breakdown != nullptr, timeline},
                          lookup, workers);
    const ComputedLine* line = nullptr;
    std::uint64_t lineNumber = 0;
    int linesSincePump = 0;
    // line points into a block that the pipeline recycles on the next call, so it is used up
    // within this iteration.
    while (pipeline.Next(line)) {
        if (++linesSincePump == kLinesPerEventPump) {
            feedback.PumpEvents();
            linesSincePump = 0;
        }
        feedback.StepProgress();
        if (splitter &&
            splitter->Add({line->text, ++lineNumber, line->beginOffset, line->endOffset}, line->time,
                          line->damage, line->receiver,
                          line->amountFailed ? std::nullopt : std::optional<std::int64_t>(line->amount)) ==
                FightStep::StartsFight &&
            notes)
            notes->NoteFightStart(tables);
        // The statistics switch is read for every line, as the window may change it meanwhile.
        if (timeline)
            breakdown->SeeTime(line->time);
        // Books the line as the single-threaded rules would book the line it was computed from,
        // raising a kept conversion error where the rules ask for the amount.
        BookComputedLine(*line, tables, dividing, settings.showAdvanced == 1, breakdown);
        if (notes && line->damage)
            notes->DamageLineBooked();
    }
}

void Run(const std::filesystem::path& logPath, AnalysisTables& tables, const AppSettings& settings,
         RunFeedback& feedback, const RunScope& scope) {
    // The state is reset before anything can fail. The main and advanced tables are emptied, the
    // class votes and DoT pools zeroed and the DoT last-use marks cleared, and only then does
    // StartFrom get scope.prior.
    const std::int64_t start = NowMilliseconds();
    tables.mtList.Clear();
    tables.mtAdv.Clear();
    // The upserts must see every row, so the mob filter is off for the whole pass.
    const bool wasFiltered = tables.mtList.IsFiltered();
    tables.mtList.SetFiltered(false);
    tables.ownerClassVotes.fill(0);
    tables.classDotPool.fill(0);
    tables.mtDots.ClearLastUsed();
    StartFrom(scope.prior, tables);
    // The breakdown starts over for the fight being analysed, or for the whole log when there is
    // none.
    if (scope.breakdown)
        scope.breakdown->Reset(scope.fight);
    // Notes are taken only of the fights the run splits.
    KnowledgeNotes* notes = scope.fights ? scope.notes : nullptr;

    // A missing log is reported as a status, not an exception, and the emptied tables stay empty.
    if (!platform::FileExists(logPath)) {
        feedback.ShowStatus(kStatusNoFile);
        tables.mtList.SetFiltered(wasFiltered);
        feedback.TrimWorkingSet();
        return;
    }

    try {
        // The file is closed explicitly after booking, and by its destructor when an exception
        // leaves this block.
        platform::SharedReadFile log(logPath);
        std::optional<FileRange> range;
        if (scope.fight)
            range.emplace(log, scope.fight->beginOffset, scope.fight->endOffset);
        // Everything below reads from this source, either the fight's byte range or the whole
        // file.
        ByteSource& source = range ? static_cast<ByteSource&>(*range) : log;
        // The progress bar is sized from the bytes actually read: the fight's length, or the whole
        // file.
        const std::int32_t progressMax =
            ProgressMaximum(scope.fight ? scope.fight->endOffset - scope.fight->beginOffset : log.Size());
        feedback.SetProgressPosition(0);
        feedback.SetProgressMax(progressMax);
        feedback.ShowStatus(kStatusAnalysing);
        // Disconnected grids do not repaint for every booked line.
        feedback.SetDataViewEnabled(DataView::MainGrid, false);
        feedback.SetDataViewEnabled(DataView::ReferenceList, false);
        feedback.SetDataViewEnabled(DataView::Statistics, false);
        feedback.SetStatisticsWindowVisible(false);

        // The method is chosen once: a change made while the run pumps events waits for the next run.
        const bool dividing = settings.calcType != 0;
        const unsigned workers = WorkerThreads(scope);
        if (notes)
            notes->Follow(tables);
        // With one worker or fewer, the lines are read and booked on this thread without a
        // pipeline.
        if (workers <= 1)
            BookLines(source, tables, settings, dividing, feedback, scope.fights, notes, scope.breakdown);
        else
            BookComputedLines(source, tables, settings, dividing, feedback, scope.fights, notes,
                              scope.breakdown, workers);
        if (notes)
            notes->StopFollowing(tables);
        // Method 2 can divide the class DoT pools among the characters only after every line is
        // in; the shares are then booked into the breakdown.
        if (dividing) {
            DivideClassDots(tables.mtList, tables.classDotPool);
            if (scope.breakdown)
                BookDotShares(tables.mtList, *scope.breakdown);
        }
        log.Close();

        // The bar is set to its maximum outright, since per-line steps need not add up to it.
        feedback.SetProgressPosition(progressMax);
        // Sorting happens once, after booking, and only on success.
        tables.mtList.Sort("DmgAll Desc");
        tables.mtAdv.Sort("Char Asc,Skill Asc");
        feedback.MarkTotalDamageSorted();
    } catch (...) {
        // The log is closed by now; the rows booked so far stay, unsorted.
        if (notes) {
            // On any failure, a ConversionError included, the notes stop following the tables and
            // the mob filter is restored before the error goes on to the caller.
            notes->NoteStop(tables);
            notes->StopFollowing(tables);
        }
        tables.mtList.SetFiltered(wasFiltered);
        throw;
    }
    // The filter switched off at the start is restored, and the reference list and main grid are
    // connected again.
    tables.mtList.SetFiltered(wasFiltered);
    feedback.SetDataViewEnabled(DataView::ReferenceList, true);
    feedback.SetDataViewEnabled(DataView::MainGrid, true);
    // The critical rates and skill classes are worked out only with advanced statistics on, after
    // the tables are sorted, and then the statistics view is shown again.
    if (settings.showAdvanced == 1) {
        ComputeCriticalRates(tables.mtList, tables.mtAdv);
        AssignSkillClasses(tables.mtSkills, tables.mtDots, tables.mtAdv);
        feedback.SetDataViewEnabled(DataView::Statistics, true);
        feedback.SetStatisticsWindowVisible(true);
    }
    feedback.ShowStatus(std::string(kStatusDonePrefix) +
                        platform::FormatElapsedAsLongTime(NowMilliseconds() - start));
    feedback.TrimWorkingSet();
}

}  // namespace

void AnalysisRun(const std::filesystem::path& logPath, AnalysisTables& tables, const AppSettings& settings,
                 RunFeedback& feedback) {
    // An empty scope: the whole log, with no fight splitting, notes or breakdown.
    Run(logPath, tables, settings, feedback, {});
}

void AnalysisRun(const std::filesystem::path& logPath, AnalysisTables& tables, const AppSettings& settings,
                 RunFeedback& feedback, const RunScope& scope) {
    Run(logPath, tables, settings, feedback, scope);
}

void AnalysisRun(const std::filesystem::path& logPath, AnalysisTables& tables, const AppSettings& settings,
                 RunFeedback& feedback, FightSplitter& fights) {
    Run(logPath, tables, settings, feedback, RunScope{nullptr, &fights});
}

void FightAnalysisRun(const std::filesystem::path& logPath, const Fight& fight, const PriorKnowledge* prior,
                      AnalysisTables& tables, const AppSettings& settings, RunFeedback& feedback) {
    // Analyses only the fight's bytes, starting from prior when one is given.
    RunScope scope;
    scope.fight = &fight;
    scope.prior = prior;
    Run(logPath, tables, settings, feedback, scope);
}

FightsOfLog ReadFightsOfLog(const std::filesystem::path& logPath, std::int64_t gapSeconds,
                            AnalysisTables& tables, const AppSettings& settings, unsigned threads) {
    FightsOfLog read;
    // Splits the log into fights with gapSeconds as the gap, while booking it silently through
    // QuietFeedback and keeping notes on each fight start.
    FightSplitter splitter(gapSeconds);
    QuietFeedback quiet;
    RunScope scope;
    scope.fights = &splitter;
    scope.notes = &read.notes;
    scope.threads = threads;
    try {
        Run(logPath, tables, settings, quiet, scope);
        read.fights = splitter.Fights();
    } catch (const ConversionError&) {
        // The booking stopped there; the fights are split from the whole log all the same.
        read.fights = SplitLogIntoFights(logPath, gapSeconds);
    }
    return read;
}

std::vector<Fight> SplitLogIntoFights(const std::filesystem::path& logPath, std::int64_t gapSeconds) {
    // Reads the whole log on this thread and gives the splitter only each line and its offsets,
    // with no damage facts.
    platform::SharedReadFile log(logPath);
    LineReader reader(log);
    FightSplitter splitter(gapSeconds);
    std::string_view line;
    std::uint64_t lineNumber = 0;
    while (reader.Next(line))
        splitter.Add({line, ++lineNumber, reader.LineBegin(), reader.LineEnd()});
    return splitter.Fights();
}

}  // namespace tally

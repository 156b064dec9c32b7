#pragma once
// One complete pass over a chat log: what happens when the user presses the calculate button.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tallyscope/accounting.h"
#include "tallyscope/damage_breakdown.h"
#include "tallyscope/fights.h"
#include "tallyscope/prior_knowledge.h"

namespace tally {

// The process-wide user switches. The run reads CalcType (0: Method 1, otherwise Method 2) when it
// starts and ShowAdvanced (statistics only when exactly 1) for every line and after the last one, so
// a change made while the run pumps events takes effect from the next line.
struct AppSettings {
    std::int32_t calcType = 0;
    std::int32_t showDots = 0;
    std::int32_t hideMobs = 0;
    std::int32_t showAdvanced = 0;
};

enum class DataView { MainGrid, ReferenceList, Statistics };

// How a run reports to the front end. Texts are UTF-8.
class RunFeedback {
  public:
    virtual ~RunFeedback() = default;
    virtual void ShowStatus(std::string_view text) = 0;
    virtual void SetProgressPosition(std::int32_t position) = 0;
    virtual void SetProgressMax(std::int32_t maximum) = 0;
    virtual void StepProgress() = 0;
    virtual void PumpEvents() = 0;
    virtual void SetDataViewEnabled(DataView view, bool enabled) = 0;
    virtual void SetStatisticsWindowVisible(bool visible) = 0;
    virtual void MarkTotalDamageSorted() = 0;
    virtual void TrimWorkingSet() = 0;
};

// A run that shows nothing: it keeps only its last status text and its progress maximum. For the runs
// made besides the main window's: the fights' notes, the breakdown, the history, the benchmarks.
class QuietFeedback final : public RunFeedback {
  public:
    std::string status;
    std::int32_t progressMax = 0;

    void ShowStatus(std::string_view text) override { status = std::string(text); }
    void SetProgressPosition(std::int32_t) override {}
    void SetProgressMax(std::int32_t maximum) override { progressMax = maximum; }
    void StepProgress() override {}
    void PumpEvents() override {}
    void SetDataViewEnabled(DataView, bool) override {}
    void SetStatisticsWindowVisible(bool) override {}
    void MarkTotalDamageSorted() override {}
    void TrimWorkingSet() override {}
};

inline constexpr std::string_view kStatusNoFile = "Файла не существует!";
inline constexpr std::string_view kStatusAnalysing = "Анализируем лог...";
inline constexpr std::string_view kStatusDonePrefix = "Готов! Время выполнения: ";

// The progress maximum for a log of this size: (size div 128) * 1.33, half to even.
std::int32_t ProgressMaximum(std::uint64_t sizeInBytes);

// Runs the analysis of the log at logPath. Errors (a log that cannot be opened or read, an amount
// that cannot be read) end the run and propagate; the log is closed, the row filter of mtList is
// restored to its state before the run, and the rows booked so far stay, unsorted.
void AnalysisRun(const std::filesystem::path& logPath, AnalysisTables& tables, const AppSettings& settings,
                 RunFeedback& feedback);

// Which part of the log a run reads, what else it does with the lines, and on how many threads.
struct RunScope {
    const Fight* fight = nullptr;     // only this fight's bytes; the whole log when null
    FightSplitter* fights = nullptr;  // also splits the log into fights
    // Threads that work out the lines while the calling thread books them in log order; 0 for one per
    // processor. With one (or on a machine with one processor) the calling thread does it all.
    unsigned threads = 0;
    // With fights: also notes who is who at each fight's first line.
    KnowledgeNotes* notes = nullptr;
    // A fight's run starts from what the log showed before it; from nothing when null.
    const PriorKnowledge* prior = nullptr;
    // Also where the damage went: per target, and over the fight's seconds for a fight's run. It is
    // emptied when the run starts.
    DamageBreakdown* breakdown = nullptr;
};

void AnalysisRun(const std::filesystem::path& logPath, AnalysisTables& tables, const AppSettings& settings,
                 RunFeedback& feedback, const RunScope& scope);

// The same run, which also splits the log into fights: every line it reads goes to fights as well.
void AnalysisRun(const std::filesystem::path& logPath, AnalysisTables& tables, const AppSettings& settings,
                 RunFeedback& feedback, FightSplitter& fights);

// The run over the lines of one fight alone: its tables count only the fight's lines, starting from
// what the log showed before it (prior; nothing when null). The progress maximum comes from the size
// of the fight's bytes.
void FightAnalysisRun(const std::filesystem::path& logPath, const Fight& fight, const PriorKnowledge* prior,
                      AnalysisTables& tables, const AppSettings& settings, RunFeedback& feedback);

// The fights of a log and who was who at each one's start, as a whole-log run with these switches
// notes them (its tables are those of the whole log). An error that ends the booking leaves the rest
// of the log split all the same; the fights after it start from where the booking stopped.
struct FightsOfLog {
    std::vector<Fight> fights;
    KnowledgeNotes notes;
};
FightsOfLog ReadFightsOfLog(const std::filesystem::path& logPath, std::int64_t gapSeconds,
                            AnalysisTables& tables, const AppSettings& settings, unsigned threads = 0);

// Reads the log only to split it into fights, booking nothing. Throws FileError when the log cannot be
// opened or read.
std::vector<Fight> SplitLogIntoFights(const std::filesystem::path& logPath, std::int64_t gapSeconds);

}  // namespace tally

#pragma once
// Working out the history's records of a calculation's fights: each fight run on its own, as
// `tallyscope history import` does it. The work takes copies of what the runs need, so that it can go
// on on another thread while its caller starts the next calculation.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tallyscope/accounting.h"
#include "tallyscope/analysis_run.h"
#include "tallyscope/fights.h"
#include "tallyscope/history/fight_record.h"
#include "tallyscope/prior_knowledge.h"

namespace tally::history {

// The fights of one calculation and how they were calculated, as the caller holds them.
struct CalculatedFights {
    std::filesystem::path log;
    const std::vector<Fight>* fights = nullptr;
    const KnowledgeNotes* notes = nullptr;
    const AnalysisTables* lists = nullptr;  // the reference lists the calculation used
    AppSettings settings;
    bool hideMobs = false;
    std::int64_t gap = kDefaultFightGap;
    // Only the fights from index first, and before index end (all of them by default).
    std::size_t first = 0;
    std::size_t end = static_cast<std::size_t>(-1);
};

// The same, owning everything: the caller's fights, notes and lists change with its next calculation.
struct FightsToRecord {
    std::filesystem::path log;
    std::vector<Fight> fights;   // only those to record
    std::size_t firstIndex = 0;  // the index of fights[0] among the calculation's fights
    KnowledgeNotes notes;
    std::unique_ptr<AnalysisTables> tables;  // the reference lists; each fight's run fills the rest
    AppSettings settings;
    FightSwitches switches;
};

FightsToRecord CopyForRecording(const CalculatedFights& calculation);

// Whether the history holds a fight already; such a fight is not run again.
using HeldFight = std::function<bool(const FightIdentity&)>;

struct RecordedFights {
    std::vector<FightRecord> records;
    // Fights whose bytes the log no longer holds (it was cut short or deleted since the calculation):
    // not recorded, rather than recorded with other bytes. The first one's reason.
    std::size_t unreadable = 0;
    std::string why;
};

// The record of each fight, with its breakdown, the bytes' identity and the run's status; a run that
// stopped at a line keeps its error in the record.
RecordedFights RecordFights(FightsToRecord& work, const HeldFight& held = {});

}  // namespace tally::history

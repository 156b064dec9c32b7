#pragma once
// The desktop program's side of the history of fights: history.db beside options.ini, opened at
// start-up (a damaged file set aside), and the fights of a calculation stored after it, or before the
// clear button deletes the log.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tallyscope/accounting.h"
#include "tallyscope/analysis_run.h"
#include "tallyscope/history/history_store.h"
#include "tallyscope/prior_knowledge.h"

namespace tally::ui {

// The fights of one calculation and how they were calculated.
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

class HistoryKeeper {
  public:
    static constexpr char kFileName[] = "history.db";
    static constexpr char kStoreFailed[] = "История боёв не сохранена: ";
    static constexpr char kOpenFailed[] = "История боёв не открыта: ";

    explicit HistoryKeeper(std::filesystem::path database) : path_(std::move(database)) {}

    // Opens the database, setting a damaged file aside; returns what the status bar should say.
    std::vector<std::string> Open();
    // The store, opened on demand; none when it cannot be opened (see Open).
    history::HistoryStore* Store();
    const std::filesystem::path& Path() const { return path_; }

    // Stores the fights of a calculation in one transaction, each worked out as `tallyscope history
    // import` does it; with onlyMissing, only those the history does not hold yet. Returns what the
    // status bar should say when storing failed; a failure loses nothing stored before.
    std::optional<std::string> StoreFights(const CalculatedFights& calculation, bool onlyMissing);

  private:
    std::filesystem::path path_;
    std::unique_ptr<history::HistoryStore> store_;
};

}  // namespace tally::ui

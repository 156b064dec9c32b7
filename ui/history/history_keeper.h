#pragma once
// The desktop program's side of the history of fights: history.db beside options.ini, opened at
// start-up (a damaged file set aside), and the fights of a calculation stored after it, or before the
// clear button deletes the log.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tallyscope/history/fight_recorder.h"
#include "tallyscope/history/history_store.h"

namespace tally::ui {

class HistoryKeeper {
  public:
    static constexpr char kFileName[] = "history.db";
    static constexpr char kStoreFailed[] = "История боёв не сохранена: ";
    static constexpr char kOpenFailed[] = "История боёв не открыта: ";
    static constexpr char kSomeNotStored[] = "Не сохранено в историю боёв: ";

    explicit HistoryKeeper(std::filesystem::path database) : path_(std::move(database)) {}

    // Opens the database, setting a damaged file aside; returns what the status bar should say.
    std::vector<std::string> Open();
    // The store, opened on demand; none when it cannot be opened (see Open).
    history::HistoryStore* Store();
    const std::filesystem::path& Path() const { return path_; }

    // Stores the fights of a calculation in one transaction, each worked out as `tallyscope history
    // import` does it; with onlyMissing, only those the history does not hold yet. Returns what the
    // status bar should say when storing failed; a failure loses nothing stored before.
    std::optional<std::string> StoreFights(const history::CalculatedFights& calculation, bool onlyMissing);
    // Stores records worked out before, in one transaction; with onlyMissing, only those of fights the
    // history does not hold yet. Fights whose bytes the log had lost are said.
    std::optional<std::string> StoreRecords(history::RecordedFights recorded, bool onlyMissing);

  private:
    // The store, opened for writing; throws when it cannot be.
    history::HistoryStore& Writable();

    std::filesystem::path path_;
    std::unique_ptr<history::HistoryStore> store_;
};

}  // namespace tally::ui

#pragma once
// The history of fights: a SQLite database (history.db) that keeps every fight the program analysed,
// so that a fight outlives its log. The file runs in WAL mode with a busy timeout, so that a second
// running copy of the program waits for the first instead of failing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tallyscope/history/fight_record.h"
#include "tallyscope/history/sqlite_handle.h"

namespace tally::history {

// The schema version this program writes; a database with a higher PRAGMA user_version is opened
// read-only and never changed.
inline constexpr int kSchemaVersion = 2;

struct OpenOptions {
    // The path is created when missing (and, with writable access, a new database made there).
    bool create = true;
    // A file there that is not a database, or fails its integrity check, is renamed to
    // "<name>.corrupt-YYYYMMDD-HHMMSS" (never deleted) and a new database made in its place. Without
    // it such a file makes Open throw and is left as it was.
    bool setAsideCorrupt = true;
    int busyTimeoutMilliseconds = 5000;
};

struct StoreResult {
    int added = 0;
    int replaced = 0;
};

class HistoryStore {
  public:
    // Opens the database at path. Throws SqliteError when it cannot be opened; messages says what was
    // done on the way (a damaged file set aside, a newer database opened read-only), in Russian.
    static std::unique_ptr<HistoryStore> Open(const std::filesystem::path& path, const OpenOptions& options,
                                              std::vector<std::string>& messages);

    // A database of a newer version than this program knows: it is read, never written.
    bool ReadOnly() const { return readOnly_; }
    int Version() const { return version_; }

    // The fights of one calculation, stored in one transaction: a fight already there (the same
    // identity) gets the later tables and keeps its id. Nothing is stored until Commit; a batch
    // destroyed without it stores nothing. Add and Commit throw SqliteError when the write fails; then
    // nothing of the batch is stored and nothing stored before is lost.
    class Batch {
      public:
        explicit Batch(HistoryStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        void Add(const FightRecord& record);
        StoreResult Commit();

      private:
        void AddBreakdown(std::int64_t id, const DamageBreakdown& breakdown);
        struct Statements;
        HistoryStore& store_;
        Transaction transaction_;
        std::unique_ptr<Statements> statements_;
        StoreResult result_;
    };
    std::unique_ptr<Batch> BeginBatch();

    // The fights in one batch.
    StoreResult Store(const std::vector<FightRecord>& fights);

    // Whether a fight of this identity is stored.
    bool Holds(const FightIdentity& identity);

    // Stored fights, newest first (by date and start, then by id).
    std::vector<FightListing> List(const ListingFilter& filter = {});
    std::optional<FightRecord> Load(std::int64_t id);
    // Deletes the fights of these ids in one transaction; returns how many there were.
    int Delete(const std::vector<std::int64_t>& ids);
    std::int64_t Count();

    HistoryStore(std::unique_ptr<Connection> connection, bool readOnly, int version);

  private:
    void RequireWritable() const;
    // The breakdown stored with the fight of this id; none when it was stored without one.
    std::optional<DamageBreakdown> LoadBreakdown(std::int64_t id);
    // Deletes the reference lists no stored fight names any more.
    void DropUnusedLists();
    std::int64_t ReferenceListId(const char* kind, const std::string& rows);
    // Writes the fight's own row: a new one when id is 0, otherwise over the row of that id. Returns the id.
    std::int64_t WriteFight(std::int64_t id, const FightRecord& record, std::int64_t dotsList,
                            std::int64_t skillsList);

    std::unique_ptr<Connection> db_;
    bool readOnly_ = false;
    int version_ = 0;
};

// A message the front end shows when the history could not be written: "История боёв не сохранена: ...".
std::string StoreFailureMessage(const std::exception& error);

}  // namespace tally::history

#pragma once
// Works out the history's records of calculated fights on a thread of its own, one piece of work after
// another in the order given, so that a window answers while a long log's fights are run again. The
// records are taken back on the caller's thread and stored there, where the database is.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tallyscope/history/fight_recorder.h"

namespace tally::history {

class RecordWorker {
  public:
    struct Done {
        RecordedFights fights;
        bool onlyMissing = false;
        std::optional<std::string> error;  // why the work failed as a whole; no records then
    };

    // ready is called on the worker's thread each time a piece of work is done.
    explicit RecordWorker(std::function<void()> ready);
    // Finishes the piece of work under way; what waits behind it is dropped (WaitIdle first to keep it).
    ~RecordWorker();
    RecordWorker(const RecordWorker&) = delete;
    RecordWorker& operator=(const RecordWorker&) = delete;

    // With onlyMissing, the records are of fights the history may hold already by the time they are
    // stored; the one who stores them skips those.
    void Submit(FightsToRecord work, bool onlyMissing);
    // Waits until every piece of work given so far is done.
    void WaitIdle();
    // The work done since the last call, oldest first.
    std::vector<Done> TakeDone();
    bool Idle();

  private:
    struct Queued {
        FightsToRecord work;
        bool onlyMissing = false;
    };
    void Run();

    std::function<void()> ready_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Queued> queue_;
    std::vector<Done> done_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once everything it uses is there
};

}  // namespace tally::history

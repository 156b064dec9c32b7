/*
 * Opens history.db on demand and writes calculated fights into it. Open reports its problems as
 * status-bar text, and Store gives the window a store or none. Writable, used by both storing
 * paths, opens without reporting and throws instead, also when the store is read-only. StoreFights
 * works out records from a calculation and hands them to StoreRecords, which filters and writes
 * them, then reports fights whose log bytes were lost.
 */
#include "history/history_keeper.h"

#include <stdexcept>

namespace tally::ui {
std::vector<std::string> HistoryKeeper::Open() {
    std::vector<std::string> messages;
    // Dropped first, so that a failing open leaves no store behind and the next Store call tries
    // again.
    store_.reset();
    try {
        store_ = history::HistoryStore::Open(path_, {}, messages);
    } catch (const std::exception& error) {
        messages.push_back(kOpenFailed + std::string(error.what()));
    }
    return messages;
}

history::HistoryStore* HistoryKeeper::Store() {
    // The messages of this open are not shown; a failure leaves Store returning null.
    if (!store_)
        Open();
    return store_.get();
}

history::HistoryStore& HistoryKeeper::Writable() {
    if (!store_) {
        std::vector<std::string> messages;
        store_ = history::HistoryStore::Open(path_, {}, messages);
    }
    if (store_->ReadOnly())
        throw std::runtime_error("база записана более новой версией программы");
    return *store_;
}

std::optional<std::string> HistoryKeeper::StoreFights(const history::CalculatedFights& calculation,
                                                      bool onlyMissing) {
    // A calculation without fights neither opens the database nor says anything.
    if (!calculation.fights || calculation.fights->empty())
        return std::nullopt;
    history::RecordedFights recorded;
    try {
        history::HistoryStore& store = Writable();
        history::FightsToRecord work = history::CopyForRecording(calculation);
        history::HeldFight held;
        // Without onlyMissing, held stays empty and every fight is worked out.
        if (onlyMissing)
            held = [&store](const history::FightIdentity& identity) { return store.Holds(identity); };
        recorded = history::RecordFights(work, held);
    } catch (const std::exception& error) {
        return kStoreFailed + std::string(error.what());
    }
    // Fights already worked out are held by now: nothing of them is run again.
    return StoreRecords(std::move(recorded), false);
}

std::optional<std::string> HistoryKeeper::StoreRecords(history::RecordedFights recorded, bool onlyMissing) {
    std::vector<history::FightRecord>& records = recorded.records;
    try {
        if (!records.empty()) {
            history::HistoryStore& store = Writable();
            if (onlyMissing)
                std::erase_if(records, [&store](const history::FightRecord& record) {
                    return store.Holds(record.identity);
                });
            if (!records.empty())
                store.Store(records);
        }
    } catch (const std::exception& error) {
        return kStoreFailed + std::string(error.what());
    }
    // Said even after a successful store: with unreadable 2 the status bar reads «Не сохранено в
    // историю боёв: 2, лог изменился после расчёта (…)», the reason taken from recorded.why.
    if (recorded.unreadable > 0)
        return kSomeNotStored + std::to_string(recorded.unreadable) + ", лог изменился после расчёта (" +
               recorded.why + ")";
    return std::nullopt;
}

}  // namespace tally::ui

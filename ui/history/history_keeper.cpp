#include "history/history_keeper.h"

#include "tallyscope/history/fight_bytes.h"
#include "tallyscope/platform.h"

namespace tally::ui {
namespace {

template <class TableType>
void CopyRows(const TableType& from, TableType& to) {
    to.Clear();
    for (const auto& row : from.Rows())
        to.Append(row);
}

}  // namespace

std::vector<std::string> HistoryKeeper::Open() {
    std::vector<std::string> messages;
    store_.reset();
    try {
        store_ = history::HistoryStore::Open(path_, {}, messages);
    } catch (const std::exception& error) {
        messages.push_back(kOpenFailed + std::string(error.what()));
    }
    return messages;
}

history::HistoryStore* HistoryKeeper::Store() {
    if (!store_)
        Open();
    return store_.get();
}

std::optional<std::string> HistoryKeeper::StoreFights(const CalculatedFights& calculation, bool onlyMissing) {
    if (!calculation.fights || calculation.fights->empty())
        return std::nullopt;
    try {
        if (!store_) {
            std::vector<std::string> messages;
            store_ = history::HistoryStore::Open(path_, {}, messages);
        }
        if (store_->ReadOnly())
            return kStoreFailed + std::string("база записана более новой версией программы");
        AnalysisTables tables;
        CopyRows(calculation.lists->mtDots, tables.mtDots);
        CopyRows(calculation.lists->mtSkills, tables.mtSkills);
        tables.mtList.SetFiltered(calculation.hideMobs);
        history::FightSwitches switches;
        switches.calcType = calculation.settings.calcType;
        switches.showAdvanced = calculation.settings.showAdvanced;
        switches.hideMobs = calculation.hideMobs;
        switches.gap = calculation.gap;
        const std::string logPath =
            platform::PathToUtf8(std::filesystem::absolute(calculation.log).lexically_normal());
        std::vector<history::FightRecord> records;
        const std::size_t end = std::min(calculation.end, calculation.fights->size());
        for (std::size_t index = calculation.first; index < end; ++index) {
            const Fight& fight = (*calculation.fights)[index];
            history::FightBytes bytes = history::ReadFightBytes(calculation.log, fight);
            if (onlyMissing && store_->Holds(bytes.identity))
                continue;
            const PriorKnowledge prior = calculation.notes->Before(index);
            QuietFeedback feedback;
            std::optional<std::string> error;
            DamageBreakdown breakdown;
            try {
                RunScope scope;
                scope.fight = &fight;
                scope.prior = &prior;
                scope.breakdown = &breakdown;
                AnalysisRun(calculation.log, tables, calculation.settings, feedback, scope);
            } catch (const std::exception& failure) {
                error = failure.what();
            }
            history::FightRecord record = history::RecordOfRun(tables, fight, switches);
            record.breakdown = std::move(breakdown);
            record.logPath = logPath;
            record.status = feedback.status;
            record.error = error;
            record.progressMax = feedback.progressMax;
            record.identity = bytes.identity;
            record.firstLineText = std::move(bytes.firstLine);
            record.lastLineText = std::move(bytes.lastLine);
            records.push_back(std::move(record));
        }
        if (!records.empty())
            store_->Store(records);
    } catch (const std::exception& error) {
        return kStoreFailed + std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace tally::ui

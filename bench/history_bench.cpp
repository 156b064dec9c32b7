// tallyscope-history-bench LOG [DIR]: what keeping fights in the history costs.
//  1. Storing every fight of LOG (a large generated log), against the calculation's own time: the
//     calculation as `tallyscope history import` does it, then reading each fight's bytes for its
//     identity, then the one transaction that stores them all, and storing them all again (replacing).
//  2. Listing and filtering 10,000 stored fights: the whole list, a search by name, a date range, the
//     first screen, loading one fight, and opening the database (with its integrity check).
//  3. The size on disk per fight, with the fights' breakdowns and without them.
// The databases are written into DIR (default: the system's temporary directory) and deleted after.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tallyscope/analysis_run.h"
#include "tallyscope/codepage.h"
#include "tallyscope/history/fight_bytes.h"
#include "tallyscope/history/history_store.h"
#include "tallyscope/reference_tables.h"

namespace {

using namespace tally;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::uintmax_t SizeOnDisk(const std::filesystem::path& db) {
    std::uintmax_t size = 0;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::path file = db;
        file += suffix;
        std::error_code error;
        if (std::filesystem::exists(file, error))
            size += std::filesystem::file_size(file);
    }
    return size;
}

std::unique_ptr<history::HistoryStore> Open(const std::filesystem::path& path) {
    std::vector<std::string> messages;
    return history::HistoryStore::Open(path, {}, messages);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s LOG [DIR]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path log = argv[1];
    const std::filesystem::path dir =
        (argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::temp_directory_path()) /
        "tallyscope-history-bench";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const double logMegabytes = static_cast<double>(std::filesystem::file_size(log)) / (1 << 20);

    // 1. The calculation, as import does it (both switches on that cost most: statistics, Method 1).
    AnalysisTables tables;
    LoadReferenceTables(tables.mtDots, tables.mtSkills, std::filesystem::path(BENCH_RESOURCES) / "dots.txt",
                        std::filesystem::path(BENCH_RESOURCES) / "skills.txt");
    AppSettings settings;
    settings.showAdvanced = 1;
    history::FightSwitches switches;
    switches.showAdvanced = 1;
    auto begin = Clock::now();
    AppSettings noting = settings;
    noting.showAdvanced = 0;
    const FightsOfLog read = ReadFightsOfLog(log, kDefaultFightGap, tables, noting);
    std::vector<history::FightRecord> records;
    for (std::size_t index = 0; index < read.fights.size(); ++index) {
        const PriorKnowledge prior = read.notes.Before(index);
        QuietFeedback feedback;
        DamageBreakdown breakdown;
        RunScope scope;
        scope.fight = &read.fights[index];
        scope.prior = &prior;
        scope.breakdown = &breakdown;
        AnalysisRun(log, tables, settings, feedback, scope);
        history::FightRecord record = history::RecordOfRun(tables, read.fights[index], switches);
        record.breakdown = std::move(breakdown);
        record.logPath = log.string();
        record.status = feedback.status;
        record.progressMax = feedback.progressMax;
        records.push_back(std::move(record));
    }
    const double calculation = Seconds(begin);

    begin = Clock::now();
    for (history::FightRecord& record : records) {
        history::FightBytes bytes = history::ReadFightBytes(log, record.fight);
        record.identity = bytes.identity;
        record.firstLineText = std::move(bytes.firstLine);
        record.lastLineText = std::move(bytes.lastLine);
    }
    const double identities = Seconds(begin);

    const auto logDb = dir / "log.db";
    double store = 0;
    double restore = 0;
    {
        auto history = Open(logDb);
        begin = Clock::now();
        history->Store(records);
        store = Seconds(begin);
        begin = Clock::now();
        history->Store(records);
        restore = Seconds(begin);
    }
    const std::uintmax_t logDbSize = SizeOnDisk(logDb);
    // The same fights without their breakdowns, as the history kept them before it kept breakdowns.
    const auto tablesDb = dir / "tables.db";
    {
        std::vector<history::FightRecord> tablesOnly = records;
        for (history::FightRecord& record : tablesOnly)
            record.breakdown.reset();
        Open(tablesDb)->Store(tablesOnly);
    }
    const std::uintmax_t tablesDbSize = SizeOnDisk(tablesDb);
    std::printf("Storing every fight of a %.0f MB log: %zu fights\n", logMegabytes, records.size());
    std::printf("  calculation (whole-log notes + a run per fight)  %8.3f s\n", calculation);
    std::printf("  identities (reading each fight's bytes, SHA-256)  %8.3f s  %5.1f %% of the calculation\n",
                identities, 100 * identities / calculation);
    std::printf("  one transaction storing them all                  %8.3f s  %5.1f %% of the calculation\n",
                store, 100 * store / calculation);
    std::printf("  storing them all again (replacing)                %8.3f s  %5.1f %% of the calculation\n",
                restore, 100 * restore / calculation);
    std::printf("  on disk: %.2f MB, %.0f bytes per fight\n", static_cast<double>(logDbSize) / (1 << 20),
                static_cast<double>(logDbSize) / static_cast<double>(records.size()));
    std::printf("  on disk without the breakdowns: %.2f MB, %.0f bytes per fight\n\n",
                static_cast<double>(tablesDbSize) / (1 << 20),
                static_cast<double>(tablesDbSize) / static_cast<double>(records.size()));

    // 2. Ten thousand fights over a year of evenings, made from the log's fights.
    constexpr int kFights = 10000;
    const auto manyDb = dir / "many.db";
    {
        auto history = Open(manyDb);
        std::vector<history::FightRecord> batch;
        for (int i = 0; i < kFights; ++i) {
            history::FightRecord record = records[static_cast<std::size_t>(i) % records.size()];
            record.identity.digest[0] = static_cast<unsigned char>(i);
            record.identity.digest[1] = static_cast<unsigned char>(i >> 8);
            record.identity.digest[2] ^= 0x5A;
            char date[16];
            std::snprintf(date, sizeof date, "2026.%02d.%02d", 1 + (i / 28) % 12, 1 + i % 28);
            record.fight.startText = std::string(date) + " 21:14:03";
            record.fight.start = i;
            batch.push_back(std::move(record));
            if (batch.size() == 1000) {
                history->Store(batch);
                batch.clear();
            }
        }
        history->Store(batch);
    }
    const std::uintmax_t manySize = SizeOnDisk(manyDb);
    begin = Clock::now();
    auto history = Open(manyDb);
    const double open = Seconds(begin);
    const std::string someName = Cp1251ToUtf8(records.front().characters.back().charName).substr(0, 6);
    struct Query {
        const char* what;
        history::ListingFilter filter;
    };
    const Query queries[] = {
        {"the whole list", {}},
        {"a name search", {someName, {}, {}, {}}},
        {"a month", {"", "2026.03.01", "2026.03.31", {}}},
        {"the first 100", {"", {}, {}, 100}},
    };
    std::printf("Listing %d stored fights (%.1f MB on disk, %.0f bytes per fight):\n", kFights,
                static_cast<double>(manySize) / (1 << 20), static_cast<double>(manySize) / kFights);
    std::printf("  opening (with the integrity check)  %8.2f ms\n", 1000 * open);
    for (const Query& query : queries) {
        constexpr int kRepeats = 10;
        std::size_t rows = 0;
        begin = Clock::now();
        for (int repeat = 0; repeat < kRepeats; ++repeat)
            rows = history->List(query.filter).size();
        std::printf("  %-34s  %8.2f ms  (%zu fights)\n", query.what, 1000 * Seconds(begin) / kRepeats, rows);
    }
    begin = Clock::now();
    const auto loaded = history->Load(kFights / 2);
    std::printf("  loading one fight's tables          %8.2f ms  (%zu characters)\n", 1000 * Seconds(begin),
                loaded ? loaded->characters.size() : 0);
    history.reset();
    std::filesystem::remove_all(dir);
    return 0;
}

// Working out the records of a calculation's fights, in place and on the worker's thread, while the
// caller goes on with the next calculation of the same log.

#include <gtest/gtest.h>

#include <atomic>

#include "tallyscope/history/fight_recorder.h"
#include "tallyscope/history/record_worker.h"
#include "tallyscope/reference_tables.h"
#include "test_support.h"

namespace tally::history {
namespace {

const std::filesystem::path kSample = TALLYSCOPE_RESOURCES "/samples/Chat.log";

struct Calculation {
    AnalysisTables tables;
    FightsOfLog read;
    CalculatedFights fights;
};

std::unique_ptr<Calculation> Calculate(const std::filesystem::path& log) {
    auto calculation = std::make_unique<Calculation>();
    LoadReferenceTables(calculation->tables.mtDots, calculation->tables.mtSkills, TALLYSCOPE_RESOURCES);
    AppSettings settings;
    settings.showAdvanced = 1;
    calculation->read = ReadFightsOfLog(log, kDefaultFightGap, calculation->tables, settings);
    calculation->fights.log = log;
    calculation->fights.fights = &calculation->read.fights;
    calculation->fights.notes = &calculation->read.notes;
    calculation->fights.lists = &calculation->tables;
    calculation->fights.settings = settings;
    return calculation;
}

TEST(RecordWorker, RecordsWhatIsWorkedOutInPlaceWhileTheCallerCalculatesAgain) {
    const auto calculation = Calculate(kSample);
    ASSERT_EQ(calculation->read.fights.size(), 4u);
    FightsToRecord inPlace = CopyForRecording(calculation->fights);
    const std::vector<FightRecord> expected = RecordFights(inPlace).records;
    ASSERT_EQ(expected.size(), 4u);

    std::atomic<int> readyCalls = 0;
    RecordWorker worker([&readyCalls] { ++readyCalls; });
    // Two pieces, the second only of the fights after the first two.
    worker.Submit(CopyForRecording(calculation->fights), false);
    CalculatedFights later = calculation->fights;
    later.first = 2;
    worker.Submit(CopyForRecording(later), true);
    // The caller's next calculation of the same log, while the worker runs.
    const auto again = Calculate(kSample);
    worker.WaitIdle();
    EXPECT_TRUE(worker.Idle());

    const std::vector<RecordWorker::Done> done = worker.TakeDone();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_FALSE(done[0].onlyMissing);
    EXPECT_TRUE(done[1].onlyMissing);
    ASSERT_EQ(done[0].fights.records.size(), 4u);
    ASSERT_EQ(done[1].fights.records.size(), 2u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FightRecord& record = done[0].fights.records[i];
        EXPECT_EQ(record.identity.digest, expected[i].identity.digest);
        EXPECT_EQ(record.Damage(), expected[i].Damage());
        EXPECT_EQ(record.characters.size(), expected[i].characters.size());
        EXPECT_FALSE(record.error);
        ASSERT_TRUE(record.breakdown);
        EXPECT_EQ(record.breakdown->Characters().size(), expected[i].breakdown->Characters().size());
    }
    // The later piece's fights know what the log showed before them, as in the whole calculation.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(done[1].fights.records[i].identity.digest, expected[i + 2].identity.digest);
        EXPECT_EQ(done[1].fights.records[i].Damage(), expected[i + 2].Damage());
    }
    EXPECT_TRUE(worker.TakeDone().empty());
    EXPECT_GE(readyCalls.load(), 1);
}

// The log changed after the calculation: fights whose bytes are gone are counted, not recorded with
// other bytes; those it still holds are recorded.
TEST(RecordWorker, FightsTheLogNoLongerHoldsAreCountedNotRecorded) {
    struct Case {
        const char* change;
        std::uintmax_t keptBytes;  // the log cut to this many bytes; all of it deleted when 0
        std::size_t recorded;
    };
    const std::uintmax_t firstFightEnd = [] {
        const auto calculation = Calculate(kSample);
        return static_cast<std::uintmax_t>(calculation->read.fights[0].endOffset);
    }();
    const Case cases[] = {{"cut after the first fight", firstFightEnd, 1}, {"deleted", 0, 0}};
    for (const Case& c : cases) {
        test::ScratchDir dir;
        const auto log = dir.path() / "Chat.log";
        std::filesystem::copy_file(kSample, log);
        const auto calculation = Calculate(log);
        FightsToRecord work = CopyForRecording(calculation->fights);
        if (c.keptBytes > 0)
            std::filesystem::resize_file(log, c.keptBytes);
        else
            std::filesystem::remove(log);
        RecordWorker worker({});
        worker.Submit(std::move(work), false);
        worker.WaitIdle();
        const std::vector<RecordWorker::Done> done = worker.TakeDone();
        ASSERT_EQ(done.size(), 1u) << c.change;
        EXPECT_FALSE(done[0].error) << c.change;
        EXPECT_EQ(done[0].fights.records.size(), c.recorded) << c.change;
        EXPECT_EQ(done[0].fights.unreadable, 4 - c.recorded) << c.change;
        EXPECT_FALSE(done[0].fights.why.empty()) << c.change;
    }
}

TEST(RecordFights, SkipsTheFightsTheHistoryHolds) {
    const auto calculation = Calculate(kSample);
    FightsToRecord all = CopyForRecording(calculation->fights);
    const std::vector<FightRecord> records = RecordFights(all).records;
    ASSERT_EQ(records.size(), 4u);
    FightsToRecord again = CopyForRecording(calculation->fights);
    const std::vector<FightRecord> missing = RecordFights(again, [&records](const FightIdentity& identity) {
                                                 return identity.digest == records[1].identity.digest;
                                             }).records;
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[1].identity.digest, records[2].identity.digest);
    EXPECT_EQ(missing[1].Damage(), records[2].Damage());
}

}  // namespace
}  // namespace tally::history

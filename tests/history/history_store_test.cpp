// The history's store: identity, replacing, the reference lists kept once, the list's filters, the
// fight's breakdown, a database of the first version migrated, and what happens to a database that is
// newer, damaged, locked or killed in the middle of a write.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

#include "schema.h"
#include "tallyscope/codepage.h"
#include "tallyscope/history/fight_bytes.h"
#include "tallyscope/history/history_store.h"
#include "test_support.h"

namespace tally::history {
namespace {

using test::Cp;
using test::ScratchDir;

// Reads the whole file as raw bytes, so a test can compare a database before and after byte for
// byte.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fight as a calculation would leave it; seed makes its identity and numbers its own.
FightRecord MakeRecord(int seed, const std::string& date = "2026.12.09") {
    // The seed sets the two low digest bytes and the identity length, so records from different
    // seeds below 65536 are different fights. Seed 5, for example, gives digest bytes 5 and 0,
    // length 1005, and times 5000 to 5060, a 60-second fight.
    FightRecord record;
    record.logPath = "/logs/Chat.log";
    record.identity.digest[0] = static_cast<unsigned char>(seed);
    record.identity.digest[1] = static_cast<unsigned char>(seed >> 8);
    record.identity.length = 1000 + static_cast<std::uint64_t>(seed);
    record.fight.number = seed;
    record.fight.start = 1000 * seed;
    record.fight.end = 1000 * seed + 60;
    record.fight.startText = date + " 21:14:03";
    record.fight.endText = date + " 21:15:03";
    record.fight.target = Cp("Тёмный жрец");
    record.status = "Готов! Время выполнения: 00:00:01";
    // Each record has three characters. The tests count fight_character rows as three per stored
    // fight.
    record.characters = {{6, Cp("ВЫ"), 600 + seed, 60, 660 + seed, 123456},
                         {2, Cp("Лиана"), 300, 0, 300, std::nullopt},
                         {0, Cp("Тёмный жрец"), 50, 0, 50, std::nullopt}};
    record.skillStats = {{Cp("ВЫ"), Cp("Ледяной шип"), 3, 1, 600 + seed, 6}};
    // The second dot has an empty lastUsed, which the replacement test later fills in to see that
    // the change is stored.
    record.dots = {{6, Cp("Тлеющая метка"), Cp("ВЫ")}, {6, Cp("Огненный след"), ""}};
    record.skills = {{6, Cp("Ледяной шип")}};
    record.ownerClassVotes[6] = seed;
    record.classDotPool[5] = 7;
    return record;
}

// Hands the messages from Open back only when said is given. Tests use them to see whether opening
// reported anything.
std::unique_ptr<HistoryStore> OpenStore(const std::filesystem::path& path,
                                        std::vector<std::string>* said = nullptr, OpenOptions options = {}) {
    std::vector<std::string> messages;
    auto store = HistoryStore::Open(path, options, messages);
    if (said)
        *said = messages;
    return store;
}

// Counts through a separate read-only connection, so it sees only what the store has written to
// the file. The table name is joined straight into the SQL and comes only from the test's
// literals.
std::int64_t CountRows(const std::filesystem::path& path, const std::string& table) {
    Connection db(path.string(), Connection::Access::ReadOnly);
    Statement count(db, "SELECT count(*) FROM " + table);
    count.Step();
    return count.Int(0);
}

// Returns only the first row of the integrity check, which reads "ok" when the file is sound.
std::string IntegrityCheck(const std::filesystem::path& path) {
    Connection db(path.string(), Connection::Access::ReadOnly);
    Statement check(db, "PRAGMA integrity_check");
    check.Step();
    return check.Text(0);
}

using CharacterDamage = DamageBreakdown::CharacterDamage;

// A character of a breakdown with a timeline: damage at the given seconds, booked where it is above 0.
CharacterDamage Character(const std::string& name, std::vector<DamageBreakdown::TargetDamage> targets,
                          std::int64_t points, std::vector<std::pair<std::int64_t, std::int64_t>> seconds) {
    // Both vectors get one slot per point. Each pair adds its damage to that second and marks the
    // second booked only when the damage is above 0, so {11, -5} leaves seconds[11] at -5 and
    // booked[11] at 0. Seconds must be below points, since they are indexed unchecked.
    CharacterDamage character;
    character.name = name;
    character.targets = std::move(targets);
    character.seconds.assign(static_cast<std::size_t>(points), 0);
    character.booked.assign(static_cast<std::size_t>(points), 0);
    for (const auto& [second, damage] : seconds) {
        character.seconds[static_cast<std::size_t>(second)] += damage;
        character.booked[static_cast<std::size_t>(second)] = damage > 0;
    }
    return character;
}

// Compares field by field, because the breakdown types have no equality of their own shown here.
void ExpectSameBreakdown(const DamageBreakdown& loaded, const DamageBreakdown& stored, const char* what) {
    EXPECT_EQ(loaded.HasTimeline(), stored.HasTimeline()) << what;
    EXPECT_EQ(loaded.Start(), stored.Start()) << what;
    EXPECT_EQ(loaded.Points(), stored.Points()) << what;
    ASSERT_EQ(loaded.Characters().size(), stored.Characters().size()) << what;
    for (std::size_t i = 0; i < stored.Characters().size(); ++i) {
        const CharacterDamage& a = loaded.Characters()[i];
        const CharacterDamage& b = stored.Characters()[i];
        EXPECT_EQ(a.name, b.name) << what;
        ASSERT_EQ(a.targets.size(), b.targets.size()) << what;
        for (std::size_t t = 0; t < b.targets.size(); ++t) {
            EXPECT_EQ(a.targets[t].target, b.targets[t].target) << what;
            EXPECT_EQ(a.targets[t].damage, b.targets[t].damage) << what;
        }
        EXPECT_EQ(a.seconds, b.seconds) << what;
        EXPECT_EQ(a.booked, b.booked) << what;
        EXPECT_EQ(DamageBreakdown::ActiveSecondsOf(a), DamageBreakdown::ActiveSecondsOf(b)) << what;
        // Find must return the element at the same index of the loaded breakdown. This holds only
        // if names are unique and the character order survives storing.
        EXPECT_EQ(loaded.Find(b.name), &a) << what;
    }
}

// A breakdown of three characters over a minute: the boss and an add, a name with the byte 0x98 (no
// character in the code page), damage without a target, the first and last second, long gaps, a
// second with damage but no booking, and amounts too large for one varint byte.
DamageBreakdown SampleBreakdown() {
    // 61 points cover seconds 0 through 60 of the minute.
    constexpr std::int64_t kPoints = 61;
    std::vector<CharacterDamage> characters;
    characters.push_back(Character(Cp("ВЫ"), {{Cp("Тёмный жрец"), 5000}, {Cp("Волк"), 700}, {"", 60}},
                                   kPoints, {{0, 2000}, {1, 1000}, {3, 2000}, {40, 700}}));
    // The byte 0x98 is appended after the code page conversion, so the name holds a byte outside
    // the code page.
    characters.push_back(Character(Cp("Лиана") + "\x98", {{Cp("Волк"), 1}, {Cp("Тёмный жрец"), 1LL << 40}},
                                   kPoints, {{60, 1}, {30, 1LL << 40}}));
    characters.push_back(Character(Cp("Тёмный жрец"), {{Cp("ВЫ"), 300}}, kPoints, {{10, 300}, {11, -5}}));
    // Sets damage on second 12 while booked stays 0, a case that Character itself cannot make.
    characters.back().seconds[12] = 5;  // booked by no line above 0
    return DamageBreakdown::Restore(std::move(characters), 1000, kPoints);
}

TEST(HistoryStore, ABreakdownComesBackAsItWas) {
    struct Case {
        const char* what;
        std::optional<DamageBreakdown> breakdown;
    };
    // These characters have empty seconds and booked vectors, and they are restored with no start
    // and 0 points.
    std::vector<CharacterDamage> targetsOnly = {
        {Cp("ВЫ"), {{Cp("Тёмный жрец"), 500}, {"", 60}}, {}, {}},
        {Cp("Лиана"), {{Cp("Тёмный жрец"), 300}}, {}, {}},
    };
    const Case cases[] = {
        {"a timeline", SampleBreakdown()},
        {"no timeline: targets only", DamageBreakdown::Restore(targetsOnly, std::nullopt, 0)},
        {"a timeline of one second and nobody", DamageBreakdown::Restore({}, 5000, 1)},
        {"no breakdown", std::nullopt},
    };
    ScratchDir dir;
    auto store = OpenStore(dir.path() / "history.db");
    // The store starts empty and each case adds one new fight, so the ids 1 to 4 that Load takes
    // match the seeds 1 to 4.
    int seed = 1;
    for (const Case& c : cases) {
        FightRecord record = MakeRecord(seed);
        record.breakdown = c.breakdown;
        store->Store({record});
        const auto loaded = store->Load(seed++);
        ASSERT_TRUE(loaded) << c.what;
        ASSERT_EQ(loaded->breakdown.has_value(), c.breakdown.has_value()) << c.what;
        if (c.breakdown)
            ExpectSameBreakdown(*loaded->breakdown, *c.breakdown, c.what);
    }
}

// Storing a fight again replaces its breakdown with the later one's, or with none; deleting a fight
// keeps the names another fight's breakdown still needs.
TEST(HistoryStore, AFightStoredAgainReplacesItsBreakdown) {
    ScratchDir dir;
    const auto path = dir.path() / "history.db";
    auto store = OpenStore(path);
    FightRecord first = MakeRecord(1);
    first.breakdown = SampleBreakdown();
    FightRecord second = MakeRecord(2);
    second.breakdown = SampleBreakdown();
    store->Store({first, second});
    // Three characters in each of the two fights.
    EXPECT_EQ(CountRows(path, "fight_breakdown_character"), 6);

    const DamageBreakdown later =
        DamageBreakdown::Restore({{Cp("ВЫ"), {{Cp("Волк"), 10}}, {}, {}}}, std::nullopt, 0);
    first.breakdown = later;
    EXPECT_EQ(store->Store({first}).replaced, 1);
    ExpectSameBreakdown(*store->Load(1)->breakdown, later, "stored again");
    EXPECT_EQ(CountRows(path, "fight_breakdown"), 2);
    // The second fight keeps 3 characters and 6 targets (3 + 2 + 1 in SampleBreakdown); the first
    // now has one of each. The old rows of the first fight are therefore removed, not added to.
    EXPECT_EQ(CountRows(path, "fight_breakdown_character"), 3 + 1);
    EXPECT_EQ(CountRows(path, "fight_breakdown_target"), 6 + 1);

    first.breakdown.reset();
    store->Store({first});
    EXPECT_FALSE(store->Load(1)->breakdown);
    // Storing with no breakdown removes the fight's breakdown row instead of keeping the old one.
    EXPECT_EQ(CountRows(path, "fight_breakdown"), 1);

    // The second fight has no skill row that names "Волк" or "Тёмный жрец" as a target.
    EXPECT_EQ(store->Delete({1}), 1);
    ExpectSameBreakdown(*store->Load(2)->breakdown, *second.breakdown, "after the other fight went");
    EXPECT_EQ(store->Delete({2}), 1);
    // Once both fights are gone, the name table is empty too, so names that no breakdown uses any
    // more are removed.
    for (const char* table :
         {"fight_breakdown", "fight_breakdown_character", "fight_breakdown_target", "name"})
        EXPECT_EQ(CountRows(path, table), 0) << table;
}

// A history of the first version, with a fight stored by a program that kept no breakdowns: it is
// migrated, keeps its fight, says that the fight has no breakdown, and takes one when it is stored again.
TEST(HistoryStore, AFirstVersionDatabaseIsMigrated) {
    ScratchDir dir;
    const auto path = dir.path() / "history.db";
    {
        // Builds a version-1 file by running only the first migration and setting user_version to
        // 1. It then inserts a fight in that layout, which points at reference lists 1 and 2.
        Connection db(path.string(), Connection::Access::ReadWriteCreate);
        db.Execute(std::string(kMigrations[0]));
        db.Execute("PRAGMA user_version = 1");
        db.Execute(
            "INSERT INTO reference_list (id, kind, digest, rows) VALUES (1, 'dots', x'01', x''), "
            "(2, 'skills', x'02', x'');"
            "INSERT INTO fight (digest, byte_length, log_path, number, first_line, last_line, begin_offset, "
            "end_offset, first_line_text, last_line_text, date, start_seconds, end_seconds, start_text, "
            "end_text, "
            "duration, target, damage, group_dps, owner_dps, search_names, calc_type, show_advanced, "
            "hide_mobs, "
            "gap, status, error, progress_max, owner_class_votes, class_dot_pool, dots_list, skills_list, "
            "stored_at) VALUES (zeroblob(32), 1234, '/logs/Chat.log', 1, 1, 9, 0, 1234, x'', x'', "
            "'2026.12.09', "
            "1000, 1060, '2026.12.09 21:14:03', '2026.12.09 21:15:03', 60, 'Страж', 660, 11, 11, "
            "'\nстраж\nвы\n', "
            "0, 0, 0, 30, 'Готов!', NULL, 9, '0', '0', 1, 2, 0);"
            "INSERT INTO fight_character VALUES (1, 0, 6, 'ВЫ', 600, 60, 660, NULL, 11);");
    }
    std::vector<std::string> said;
    // Opening migrates the file. said stays empty, so a migration is not reported as a message.
    auto store = OpenStore(path, &said);
    EXPECT_FALSE(store->ReadOnly());
    EXPECT_EQ(store->Version(), kSchemaVersion);
    EXPECT_TRUE(said.empty());
    ASSERT_EQ(store->List().size(), 1u);
    const auto old = store->Load(1);
    ASSERT_TRUE(old);
    ASSERT_EQ(old->characters.size(), 1u);
    EXPECT_EQ(old->characters[0].dmgAll, 660);
    EXPECT_FALSE(old->breakdown);

    FightRecord again = MakeRecord(1);
    // Takes the migrated fight's identity, a zero digest with length 1234, so that Store replaces
    // the fight instead of adding one.
    again.identity = old->identity;
    again.breakdown = SampleBreakdown();
    EXPECT_EQ(store->Store({again}).replaced, 1);
    ExpectSameBreakdown(*store->Load(1)->breakdown, *again.breakdown, "stored again after the migration");
    EXPECT_EQ(IntegrityCheck(path), "ok");
}

TEST(FightBytes, IdentityAndTheFirstAndLastLine) {
    ScratchDir dir;
    struct Case {
        std::string log;
        std::uint64_t begin, end;
        std::string first, last;
    };
    // In the second case "x\r\n" is 3 bytes, and "abc\r\ndef\r\nghi\r\n" is 15 more, so the fight
    // spans bytes 3 to 18 and leaves out "y". The first and last lines come back without their CR
    // LF.
    const Case cases[] = {
        {"abc", 0, 3, "abc", "abc"},
        {"x\r\nabc\r\ndef\r\nghi\r\ny", 3, 18, "abc", "ghi"},
        {"one\nlast", 0, 8, "one", "last"},
        {"only\r\n", 0, 6, "only", "only"},
    };
    for (const Case& c : cases) {
        const auto path = dir.Write("Chat.log", c.log);
        Fight fight;
        fight.beginOffset = c.begin;
        fight.endOffset = c.end;
        const FightBytes bytes = ReadFightBytes(path, fight);
        EXPECT_EQ(bytes.firstLine, c.first) << c.log;
        EXPECT_EQ(bytes.lastLine, c.last) << c.log;
        // The identity's length is the fight's byte span, whatever the lines inside it.
        EXPECT_EQ(bytes.identity.length, c.end - c.begin);
    }
    // SHA-256 of "abc" (FIPS 180-2, appendix B.1).
    const auto path = dir.Write("Chat.log", "abc");
    Fight fight;
    fight.endOffset = 3;
    const auto digest = ReadFightBytes(path, fight).identity.digest;
    const unsigned char expected[] = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                      0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                      0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), std::begin(expected)));
    // A log cut shorter than its fight is an error, not a silent short identity.
    fight.endOffset = 10;
    EXPECT_THROW(ReadFightBytes(path, fight), std::exception);
}

TEST(HistoryStore, AFightStoredAgainIsReplacedInItsPlace) {
    ScratchDir dir;
    const auto path = dir.path() / "history.db";
    auto store = OpenStore(path);
    EXPECT_EQ(store->Store({MakeRecord(1), MakeRecord(2)}).added, 2);

    // Same identity as seed 1, so this record replaces fight 1. It changes a switch, drops a
    // character and fills the empty lastUsed.
    FightRecord again = MakeRecord(1);
    again.switches.calcType = 1;
    again.characters.pop_back();
    again.dots[1].lastUsed = Cp("Лиана");
    const StoreResult result = store->Store({again, MakeRecord(3)});
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.replaced, 1);
    // Fight 1 replaced and fight 3 added: 3 fights in all.
    EXPECT_EQ(store->Count(), 3);

    const auto loaded = store->Load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->switches.calcType, 1);
    EXPECT_EQ(loaded->characters.size(), 2u);
    EXPECT_EQ(loaded->dots[1].lastUsed, Cp("Лиана"));
    // Fight 1 now has 2 characters and fights 2 and 3 have 3 each, so the replaced fight's old
    // character rows are gone.
    EXPECT_EQ(CountRows(path, "fight_character"), 2 + 3 + 3);
    // The reference lists are the same for every fight: kept once.
    EXPECT_EQ(CountRows(path, "reference_list"), 2);
}

TEST(HistoryStore, WhatIsStoredComesBackAsItWas) {
    ScratchDir dir;
    auto store = OpenStore(dir.path() / "history.db");
    FightRecord record = MakeRecord(5);
    // An error text with quotes, and a first line with the byte 0x98, must both come back byte for
    // byte.
    record.error = "'' is not a valid integer value";
    record.firstLineText = Cp("2026.12.09 21:14:00 : Первая строка") + "\x98";
    store->Store({record});
    const auto loaded = store->Load(1);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->identity.digest, record.identity.digest);
    EXPECT_EQ(loaded->firstLineText, record.firstLineText);
    EXPECT_EQ(loaded->error, record.error);
    EXPECT_EQ(loaded->fight.target, record.fight.target);
    EXPECT_EQ(loaded->ownerClassVotes, record.ownerClassVotes);
    EXPECT_EQ(loaded->classDotPool, record.classDotPool);
    ASSERT_EQ(loaded->characters.size(), record.characters.size());
    for (std::size_t i = 0; i < record.characters.size(); ++i) {
        EXPECT_EQ(loaded->characters[i].charName, record.characters[i].charName);
        EXPECT_EQ(loaded->characters[i].critical, record.characters[i].critical);
    }
    EXPECT_EQ(loaded->skillStats[0].attDmg, record.skillStats[0].attDmg);
    EXPECT_EQ(loaded->skillStats[0].skillClass, record.skillStats[0].skillClass);
    // The store holds one fight, stored first, so only id 1 exists.
    EXPECT_FALSE(store->Load(2));
}

TEST(HistoryStore, ListFiltersByNameAndDateNewestFirst) {
    ScratchDir dir;
    auto store = OpenStore(dir.path() / "history.db");
    // Fight 3 gets a later date, a target that contains "Волк" and a second character renamed from
    // "Лиана", so each filter picks out a known set.
    FightRecord other = MakeRecord(3, "2026.12.11");
    other.fight.target = Cp("Волк-вожак");
    other.characters[1].charName = Cp("Ёжик");
    store->Store({MakeRecord(1, "2026.12.09"), MakeRecord(2, "2026.12.10"), other});
    struct Case {
        ListingFilter filter;
        std::vector<std::int64_t> ids;
    };
    // Name matching ignores case, including "ё" against "Ё". "лиана" misses fight 3 because it was
    // renamed. A from-date of 12.10 keeps that day, and from and to on the same day keep that day
    // alone. The listings come newest date first.
    const Case cases[] = {
        {{}, {3, 2, 1}},
        {{"волк", {}, {}, {}}, {3}},
        {{"ёЖИК", {}, {}, {}}, {3}},
        {{"лиана", {}, {}, {}}, {2, 1}},
        {{"", "2026.12.10", {}, {}}, {3, 2}},
        {{"", "2026.12.10", "2026.12.10", {}}, {2}},
        {{"", {}, {}, 1}, {3}},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> ids;
        for (const FightListing& listing : store->List(c.filter))
            ids.push_back(listing.id);
        EXPECT_EQ(ids, c.ids) << c.filter.nameContains;
    }
}

TEST(HistoryStore, ANewerDatabaseIsReadOnlyAndNeverChanged) {
    ScratchDir dir;
    const auto path = dir.path() / "history.db";
    // Stores one fight, then sets user_version one above the schema version through its own
    // connection, as a newer program would leave it.
    OpenStore(path)->Store({MakeRecord(1)});
    {
        Connection db(path.string(), Connection::Access::ReadWrite);
        db.Execute("PRAGMA user_version = " + std::to_string(kSchemaVersion + 1));
    }
    // Taken before opening. The comparison after the inner scope, once the store is closed, shows
    // that opening and the failed writes changed no byte.
    const std::string before = ReadBytes(path);
    std::vector<std::string> said;
    {
        auto store = OpenStore(path, &said);
        EXPECT_TRUE(store->ReadOnly());
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(store->List().size(), 1u);
        // A store opened read-only refuses Store and Delete with SqliteError instead of writing.
        EXPECT_THROW(store->Store({MakeRecord(2)}), SqliteError);
        EXPECT_THROW(store->Delete({1}), SqliteError);
    }
    EXPECT_EQ(ReadBytes(path), before);
}

// Overwrites part of the first table's page: a database whose header is sound but whose tree is not.
void DamagePage(const std::filesystem::path& path) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(4096 + 8);
    const std::string junk(64, '\xEE');
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

TEST(HistoryStore, ADamagedFileIsSetAsideAndANewOneMade) {
    struct Case {
        const char* what;
        void (*spoil)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"not a database",
         [](const std::filesystem::path& path) {
             std::ofstream(path, std::ios::binary) << "not a database\n";
         }},
        {"a damaged page", DamagePage},
    };
    // Each case gets a fresh folder and a file of 200 fights before it is spoiled.
    for (const Case& c : cases) {
        ScratchDir dir;
        const auto path = dir.path() / "history.db";
        std::vector<FightRecord> many;
        for (int i = 1; i <= 200; ++i)
            many.push_back(MakeRecord(i));
        OpenStore(path)->Store(many);
        c.spoil(path);
        const std::string damaged = ReadBytes(path);

        // With setting aside turned off, opening a spoiled file throws and leaves it unchanged.
        OpenOptions keep;
        keep.setAsideCorrupt = false;
        EXPECT_THROW(OpenStore(path, nullptr, keep), SqliteError) << c.what;
        EXPECT_EQ(ReadBytes(path), damaged) << c.what;

        std::vector<std::string> said;
        // With the default options, the spoiled file is renamed aside with one message naming it,
        // and the store starts with no fights.
        auto store = OpenStore(path, &said);
        EXPECT_EQ(store->Count(), 0) << c.what;
        ASSERT_EQ(said.size(), 1u) << c.what;
        EXPECT_NE(said[0].find("history.db.corrupt-"), std::string::npos) << said[0];
        std::vector<std::filesystem::path> aside;
        // Files ending in -wal or -shm next to the set-aside file are skipped, so only the
        // database copy is checked.
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (const std::string name = entry.path().filename().string();
                name.starts_with("history.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                aside.push_back(entry.path());
        ASSERT_FALSE(aside.empty()) << c.what;
        // history.db.corrupt-YYYYMMDD-HHMMSS
        EXPECT_EQ(aside[0].filename().string().size(),
                  std::string("history.db.corrupt-20261213-091500").size());
        EXPECT_EQ(ReadBytes(aside[0]), damaged) << c.what;
        store->Store({MakeRecord(1)});
        EXPECT_EQ(store->Count(), 1);
    }
}

TEST(HistoryStore, AWriteThatFailsLosesNothingStored) {
    ScratchDir dir;
    const auto path = dir.path() / "history.db";
    OpenOptions impatient;
    // A 50 ms busy timeout lets the held lock make Store fail quickly instead of waiting.
    impatient.busyTimeoutMilliseconds = 50;
    auto store = OpenStore(path, nullptr, impatient);
    store->Store({MakeRecord(1), MakeRecord(2)});
    {
        // A second copy of the program holds the write lock longer than the store waits.
        Connection other(path.string(), Connection::Access::ReadWrite);
        // The other connection's open transaction holds the lock until the end of this scope.
        // Store must fail even though fight 1 in its batch already exists.
        Transaction held(other);
        EXPECT_THROW(store->Store({MakeRecord(1), MakeRecord(3)}), SqliteError);
    }
    // The failed batch changed nothing: fight 1 keeps its 3 characters, fight 3 was not added, and
    // the store still takes writes afterwards.
    EXPECT_EQ(store->Count(), 2);
    EXPECT_EQ(store->Load(1)->characters.size(), 3u);
    EXPECT_EQ(store->Store({MakeRecord(3)}).added, 1);
}

#ifndef _WIN32
// A folder the program may not write: storing fails with a message, and the fights stored before stay.
// As root the attempt runs in a child that gives up root first, since root writes anywhere.
TEST(HistoryStore, AReadOnlyFolderIsReportedAndLosesNothing) {
    ScratchDir dir;
    const auto folder = dir.path() / "portable";
    std::filesystem::create_directories(folder);
    const auto path = folder / "history.db";
    OpenStore(path)->Store({MakeRecord(1), MakeRecord(2)});
    const std::string before = ReadBytes(path);
    ::chmod(path.c_str(), 0444);
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.path().c_str(), 0755);
    // The child's exit code tells the parent what happened. 0 means Store failed with the expected
    // message. 4 means another message, 3 means giving up root failed, and 1 means the store
    // succeeded.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::getuid() == 0 && ::setuid(65534) != 0)
            ::_exit(3);
        try {
            std::vector<std::string> messages;
            auto store = HistoryStore::Open(path, OpenOptions{}, messages);
            store->Store({MakeRecord(3)});
        } catch (const std::exception& error) {
            ::_exit(StoreFailureMessage(error).find("История боёв не сохранена: ") == 0 ? 0 : 4);
        }
        ::_exit(1);  // stored in a folder it may not write
    }
    // Permissions are restored before any assertion, so a failed check still leaves a folder that
    // can be cleaned up and reopened.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(folder.c_str(), 0755);
    ::chmod(path.c_str(), 0644);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refused write left the file byte for byte as it was, with both fights.
    EXPECT_EQ(ReadBytes(path), before);
    auto store = OpenStore(path);
    EXPECT_EQ(store->Count(), 2);
}

// A process killed at a random moment while it stores one calculation's fights leaves a whole database
// with all of them or none.
TEST(HistoryStore, AKilledWriterLeavesAllOrNone) {
    // 1500 fights make the store take long enough for a kill to land inside it.
    constexpr int kFights = 1500;
    std::vector<FightRecord> calculation;
    for (int i = 100; i < 100 + kFights; ++i)
        calculation.push_back(MakeRecord(i));
    // How long the store takes here, to spread the kills over it.
    double storeMilliseconds = 0;
    {
        ScratchDir probe;
        auto store = OpenStore(probe.path() / "history.db");
        const auto begin = std::chrono::steady_clock::now();
        // Timed in its own folder, so the rounds below start from a store of only two fights.
        store->Store(calculation);
        storeMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    }
    std::mt19937 random(std::random_device{}());
    int sawNone = 0;
    int sawAll = 0;
    for (int round = 0; round < 8; ++round) {
        ScratchDir dir;
        const auto path = dir.path() / "history.db";
        // Each round starts with fights 1 and 2 already committed.
        OpenStore(path)->Store({MakeRecord(1), MakeRecord(2)});
        const pid_t child = ::fork();
        if (child == 0) {
            // The child opens its own store after the fork instead of sharing the parent's
            // connection.
            auto store = OpenStore(path);
            store->Store(calculation);
            ::_exit(0);
        }
        // The kill moment is uniform over 0 to 1.5 times the measured time plus 5 ms, so some
        // kills come before the commit and some after it.
        std::uniform_real_distribution<double> moment(0, storeMilliseconds * 1.5 + 5);
        ::usleep(static_cast<useconds_t>(moment(random) * 1000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        EXPECT_EQ(IntegrityCheck(path), "ok");
        auto store = OpenStore(path);
        const std::int64_t count = store->Count();
        // Either only the two earlier fights or all 1502. The character rows, three per fight,
        // must match the count, so no half-written fight remains.
        EXPECT_TRUE(count == 2 || count == 2 + kFights) << count;
        EXPECT_EQ(CountRows(path, "fight_character"), 3 * count);
        (count == 2 ? sawNone : sawAll) += 1;
    }
    // Records how many rounds landed each way. These are not asserted, since the split depends on
    // the random moments.
    RecordProperty("killed_before_commit", sawNone);
    RecordProperty("killed_after_commit", sawAll);
}
#endif

}  // namespace
}  // namespace tally::history

// Table behaviour shared by every table: sort specs, empty values, stability, the row filter,
// widths, and what observers are told.
#include "tallyscope/table.h"

#include <gtest/gtest.h>

#include "tallyscope/result_tables.h"
#include "tallyscope/text_index.h"
#include "test_support.h"

namespace tally {
namespace {

using test::Cp;
using test::U8;

// Builds one character row; the name goes through Cp, so tests write names as UTF-8. Leaving
// critical unset gives the empty value that the sort specs place first when ascending and last
// when descending.
CharacterRow Character(const char* name, std::int32_t charClass, std::int64_t total,
                       std::optional<std::int64_t> critical = std::nullopt) {
    CharacterRow row;
    row.charName = Cp(name);
    row.charClass = charClass;
    row.dmgAll = total;
    row.critical = critical;
    return row;
}

// Collects the names in the table's current row order, turned back into UTF-8 by U8, so expected
// orders can be written as UTF-8 literals.
std::vector<std::string> Names(const CharacterTable& table) {
    std::vector<std::string> names;
    for (const auto& row : table.Rows())
        names.push_back(U8(row.charName));
    return names;
}

TEST(TableSort, OrdersBySpecWithEmptyValuesFirstAscendingAndLastDescending) {
    struct Case {
        const char* spec;
        std::vector<std::string> order;
    };
    // Worked order for "Critical Asc": Бета and Дельта have no critical, so they come first in the
    // order they were added. Альфа (100000) and Гамма (200000) follow. For "CharClass Asc;CharName
    // DESC", Дельта (class 0) leads and the class-1 names run in reverse. The lowercase spec,
    // together with the ";" and " , " separators, shows that field names, directions and
    // separators are all accepted in these forms.
    const Case cases[] = {
        {"DmgAll Desc", {"Бета", "Альфа", "Гамма", "Дельта"}},
        {"dmgall desc", {"Бета", "Альфа", "Гамма", "Дельта"}},
        {"DmgAll", {"Дельта", "Альфа", "Гамма", "Бета"}},  // stable: Альфа before Гамма
        {"Critical Desc", {"Гамма", "Альфа", "Бета", "Дельта"}},
        {"Critical ASC", {"Бета", "Дельта", "Альфа", "Гамма"}},
        {"CharClass Asc;CharName DESC", {"Дельта", "Гамма", "Бета", "Альфа"}},
        {"CharClass Asc , DmgAll Desc", {"Дельта", "Бета", "Альфа", "Гамма"}},
        {"CharName Asc", {"Альфа", "Бета", "Гамма", "Дельта"}},
    };
    for (const auto& c : cases) {
        CharacterTable table;
        table.Append(Character("Альфа", 1, 500, 100000));
        table.Append(Character("Бета", 1, 900));
        table.Append(Character("Гамма", 1, 500, 200000));
        table.Append(Character("Дельта", 0, 100));
        table.Sort(c.spec);
        EXPECT_EQ(Names(table), c.order) << c.spec;
        // With nothing filtered, every sort moves the current row to the first row.
        EXPECT_EQ(table.Current(), 0u) << c.spec;
    }
}

// Text is ordered by the code values of the stored text, not by the alphabet. The empty name comes
// first, "Zed" precedes "zed", "Ёлка" precedes "Аня", and "ёж" falls after "яма". Descending gives
// the exact reverse.
TEST(TableSort, TextOrdersByCodeValue) {
    CharacterTable table;
    for (const char* name : {"ёж", "Ёлка", "Аня", "яма", "zed", "Zed", ""})
        table.Append(Character(name, 1, 0));
    table.Sort("CharName Asc");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"", "Zed", "zed", "Ёлка", "Аня", "яма", "ёж"}));
    table.Sort("CharName Desc");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"ёж", "яма", "Аня", "Ёлка", "zed", "Zed", ""}));
}

// A spec naming a field the table lacks throws std::invalid_argument rather than being ignored.
TEST(TableSort, UnknownFieldIsAnError) {
    CharacterTable table;
    table.Append(Character("Альфа", 1, 1));
    EXPECT_THROW(table.Sort("Nope Asc"), std::invalid_argument);
}

// The filter hides class-0 rows only from the visible count and traversals. Sort still reorders
// every row: Моб (900) stays at index 0, so the first visible row is 1.
TEST(TableFilter, HidesClassZeroFromTraversalsButSortsAllRows) {
    CharacterTable table;
    table.Append(Character("Моб", 0, 900));
    table.Append(Character("Ария", 6, 100));
    table.Append(Character("Страж", 2, 500));
    table.SetFiltered(true);
    EXPECT_EQ(table.VisibleCount(), 2u);
    EXPECT_EQ(table.FirstVisible(), 1u);
    table.Sort("DmgAll Desc");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Моб", "Страж", "Ария"}));
    EXPECT_EQ(table.Current(), 1u);  // the first visible row
    table.SetFiltered(false);
    EXPECT_EQ(table.VisibleCount(), 3u);
}

// When the filter hides every row, Sort leaves the order as it was, so Б stays before А. Sorting
// an empty table sets the current row to kNoRow.
TEST(TableFilter, SortWithNoVisibleRowChangesNothing) {
    CharacterTable table;
    table.Append(Character("Б", 0, 1));
    table.Append(Character("А", 0, 2));
    table.SetFiltered(true);
    table.Sort("CharName Asc");
    EXPECT_EQ(Names(table), (std::vector<std::string>{"Б", "А"}));
    CharacterTable empty;
    empty.Sort("DmgAll Desc");
    EXPECT_EQ(empty.Current(), kNoRow);
}

// A 60-character name is truncated to kNameWidth characters when it is stored, not when it is
// shown.
TEST(TableWidths, TextIsCutWhenStored) {
    CharacterTable table;
    table.Append(Character(std::string(60, 'n').c_str(), 1, 0));
    EXPECT_EQ(table.At(0).charName.size(), kNameWidth);
}

// Counts each observer callback separately, so the test can tell which kind of notice every
// operation sends.
struct CountingObserver : TableObserver {
    int resets = 0, inserts = 0, changes = 0, removes = 0;
    void AfterReset() override { ++resets; }
    void AfterInsert() override { ++inserts; }
    void AfterRemove() override { ++removes; }
    void RowChanged(std::size_t) override { ++changes; }
};

// Traced count: Append and Insert give 2 inserts, Update and Set give 2 row changes, and Sort,
// SetFiltered and Clear give 3 resets. Remove gives 1 remove. After RemoveObserver, the final
// Append is no longer heard.
TEST(TableObserver, HearsEveryKindOfChange) {
    CharacterTable table;
    CountingObserver observer;
    table.AddObserver(&observer);
    table.Append(Character("А", 1, 1));
    table.Insert(0, Character("Б", 1, 2));
    table.Update(1, [](CharacterRow& row) { row.dmgAll = 5; });
    table.Set(0, Character("В", 1, 3));
    table.Sort("DmgAll");
    table.SetFiltered(true);
    table.Remove(0);
    table.Clear();
    EXPECT_EQ(observer.inserts, 2);
    EXPECT_EQ(observer.changes, 2);
    EXPECT_EQ(observer.resets, 3);
    EXPECT_EQ(observer.removes, 1);
    table.RemoveObserver(&observer);
    table.Append(Character("Г", 1, 1));
    EXPECT_EQ(observer.inserts, 2);
}

// The name index must follow row positions. Б is at 1, then at 0 after the descending sort, then
// at {0, 1} once a second Б is inserted in front. It is at {1} after Set renames row 0, and absent
// after Remove(1).
TEST(TableIndex, FollowsRowsMovedBySortsInsertsAndEdits) {
    CharacterTable table;
    table.Append(Character("А", 1, 1));
    table.Append(Character("Б", 1, 2));
    EXPECT_EQ(table.RowsNamed(Cp("Б")), (TextIndex::Positions{1}));
    table.Sort("DmgAll Desc");
    EXPECT_EQ(table.RowsNamed(Cp("Б")), (TextIndex::Positions{0}));
    table.Insert(0, Character("Б", 1, 0));
    EXPECT_EQ(table.RowsNamed(Cp("Б")), (TextIndex::Positions{0, 1}));
    table.Set(0, Character("В", 1, 0));
    EXPECT_EQ(table.RowsNamed(Cp("Б")), (TextIndex::Positions{1}));
    table.Remove(1);
    EXPECT_TRUE(table.RowsNamed(Cp("Б")).empty());
}

}  // namespace
// Keys are compared a word at a time, the last word overlapping the one before: texts of every length
// up to three words, differing at any one place, must differ, and equal ones be equal.
TEST(TextIndex, SameTextAtEveryLengthAndPlace) {
    // Lengths 0 through 24 cover one, two and three words as well as the partial lengths in
    // between. Appending 'x' checks that a length difference alone makes texts unequal.
    for (std::size_t length = 0; length <= 24; ++length) {
        const std::string text(length, '\xc0');
        EXPECT_TRUE(TextIndex::SameText(text, std::string(length, '\xc0'))) << length;
        EXPECT_FALSE(TextIndex::SameText(text, text + 'x')) << length;
        for (std::size_t place = 0; place < length; ++place) {
            std::string other = text;
            other[place] = '\xc1';
            EXPECT_FALSE(TextIndex::SameText(text, other)) << "length " << length << ", place " << place;
        }
    }
}

}  // namespace tally

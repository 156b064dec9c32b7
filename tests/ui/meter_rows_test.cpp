// The mini-meter's rows worked out from a character table: order, top rows with the owner kept, shares,
// bars, the mob filter and the group's damage per second, as tables of cases.

#include <QtTest>
#include <optional>
#include <string>
#include <vector>

#include "minimeter/meter_rows.h"

using tally::ui::BuildMeterRows;
using tally::ui::MeterEntry;
using tally::ui::MeterOptions;
using tally::ui::MeterRows;

namespace {

// One table row: the input characters, the fight length in seconds and the meter options. In the
// cases, the options' first field caps the number of rows and the second shows class-0 characters
// (mobs).
struct Case {
    const char* name;
    std::vector<MeterEntry> entries;
    // Absent or 0 means no duration. The rows then order by damage and show "-" for both the row
    // value and the group value.
    std::optional<std::int64_t> seconds;
    MeterOptions options;
    // "rank name value share% bar[*]" per row, the value the damage per second or "-" without duration,
    // the bar in per cent of the first row's, "*" on the owner's row; then "group=" the group's DPS.
    const char* expected;
};

// Flattens the rows into one comparable line. The bar fraction is turned into a rounded
// percentage: 2000/3000 = 0.667 gives 0.667*100+0.5 = 67.2, which truncates to 67.
std::string Render(const MeterRows& rows) {
    std::string text;
    for (const auto& row : rows.rows) {
        text += std::to_string(row.rank) + " " + row.name + " " + (row.dps ? std::to_string(*row.dps) : "-") +
                " " + std::to_string(row.sharePercent) + "% " +
                std::to_string(static_cast<int>(row.bar * 100 + 0.5)) + (row.owner ? "*" : "") + " | ";
    }
    // With no characters the expected text is just "group=0", so an empty row list still carries a
    // group value when a duration is given.
    return text + "group=" + (rows.groupDps ? std::to_string(*rows.groupDps) : "-");
}

// Class 1 by default. Passing 0 makes the character count as a mob, which the filter hides unless
// the options show mobs.
MeterEntry Player(const char* name, std::int64_t damage, int charClass = 1) {
    return {charClass, name, damage, false};
}
// Owner rows are the ones marked with "*" by Render. An owner with class 0 is still expected to
// show with the mob filter on.
MeterEntry Owner(std::int64_t damage, int charClass = 2) {
    return {charClass, "ВЫ", damage, true};
}

// Built once on first call and shared by rows_data and rows, so an index stays valid between them.
// In "by dps", 1000/3000/2000 over 10 s give 100/300/200 per second, shares 17/50/33 of 6000, and
// bars against the top row's 300.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        // Order.
        {"by dps",
         {Player("a", 1000), Player("b", 3000), Player("c", 2000)},
         10,
         {8, false},
         "1 b 300 50% 100 | 2 c 200 33% 67 | 3 a 100 17% 33 | group=600"},
        {"by damage without duration",
         {Player("a", 1000), Player("b", 3000)},
         std::nullopt,
         {8, false},
         "1 b - 75% 100 | 2 a - 25% 33 | group=-"},
        {"zero seconds is no duration",
         {Player("a", 10), Player("b", 30)},
         0,
         {8, false},
         "1 b - 75% 100 | 2 a - 25% 33 | group=-"},
        {"a rounded dps tie goes to the damage",
         {Player("a", 1000), Player("b", 1004)},
         10,
         {8, false},
         "1 b 100 50% 100 | 2 a 100 50% 100 | group=200"},
        {"equal damage keeps the table's order",
         {Player("a", 500), Player("b", 500), Player("c", 500)},
         5,
         {8, false},
         "1 a 100 33% 100 | 2 b 100 33% 100 | 3 c 100 33% 100 | group=300"},
        // Top rows and the owner.
        {"owner below the rows takes the last place",
         {Player("a", 500), Player("b", 400), Owner(100), Player("c", 300), Player("d", 200)},
         1,
         {3, false},
         "1 a 500 33% 100 | 2 b 400 27% 80 | 5 ВЫ 100 7% 20* | group=1000"},
        {"owner within the rows stays at its rank",
         {Player("a", 500), Owner(450), Player("b", 400), Player("c", 300)},
         1,
         {3, false},
         "1 a 500 30% 100 | 2 ВЫ 450 27% 90* | 3 b 400 24% 80 | group=1350"},
        {"without an owner the top rows",
         {Player("a", 5), Player("b", 4), Player("c", 3), Player("d", 2)},
         1,
         {3, false},
         "1 a 5 36% 100 | 2 b 4 29% 80 | 3 c 3 21% 60 | group=12"},
        {"fewer characters than rows", {Player("a", 5)}, 1, {25, false}, "1 a 5 100% 100 | group=5"},
        {"no characters", {}, 10, {8, false}, "group=0"},
        // The mob filter.
        {"mobs hidden and left out of the shares",
         {Player("mob", 9000, 0), Player("a", 300), Player("b", 100)},
         10,
         {8, false},
         "1 a 30 75% 100 | 2 b 10 25% 33 | group=40"},
        {"mobs shown",
         {Player("mob", 600, 0), Player("a", 300), Player("b", 100)},
         10,
         {8, true},
         "1 mob 60 60% 100 | 2 a 30 30% 50 | 3 b 10 10% 17 | group=100"},
        {"an owner without a class is still shown",
         {Player("a", 300), Owner(100, 0)},
         10,
         {8, false},
         "1 a 30 75% 100 | 2 ВЫ 10 25% 33* | group=40"},
        // Shares round each row on its own.
        {"thirds round down together",
         {Player("a", 1), Player("b", 1), Player("c", 1)},
         std::nullopt,
         {8, false},
         "1 a - 33% 100 | 2 b - 33% 100 | 3 c - 33% 100 | group=-"},
        {"a first row without damage draws no bars",
         {Player("a", 0), Player("b", 0)},
         3,
         {8, false},
         "1 a 0 0% 0 | 2 b 0 0% 0 | group=0"},
    };
    return cases;
}

}  // namespace

class MeterRowsTest : public QObject {
    Q_OBJECT

  private slots:
    // Each data row carries only an index into Cases(), named after the case so a failure reports
    // which one.
    void rows_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < Cases().size(); ++i)
            QTest::newRow(Cases()[i].name) << static_cast<int>(i);
    }
    void rows() {
        QFETCH(int, index);
        // The index always comes from rows_data, so it is within the table's size.
        const Case& c = Cases()[static_cast<std::size_t>(index)];
        QCOMPARE(QString::fromStdString(Render(BuildMeterRows(c.entries, c.seconds, c.options))),
                 QString::fromUtf8(c.expected));
    }

    // However the damage is spread, the shares of all characters add up to 100 give or take the rounding
    // of each row.
    void sharesAddUpToAHundred() {
        // Each count gets at most 25 rows, so no character is cut and the shares cover everyone.
        for (int count = 1; count <= 25; ++count) {
            std::vector<std::string> names;
            std::vector<MeterEntry> entries;
            for (int i = 0; i < count; ++i)
                names.push_back("p" + std::to_string(i));
            for (int i = 0; i < count; ++i)
                entries.push_back({1, names[static_cast<std::size_t>(i)], (i * 7919) % 1000 + 1, false});
            const MeterRows rows = BuildMeterRows(entries, 60, {25, false});
            int sum = 0;
            for (const auto& row : rows.rows)
                sum += row.sharePercent;
            // The allowed drift is half the row count rounded up, e.g. 3 rows allow 2 points and
            // 25 rows allow 13, because each row rounds its share on its own.
            QVERIFY2(std::abs(sum - 100) <= (count + 1) / 2,
                     qPrintable(QStringLiteral("%1 rows: %2").arg(count).arg(sum)));
        }
    }
};

// Runs the test class without creating a Qt application object.
QTEST_APPLESS_MAIN(MeterRowsTest)
#include "meter_rows_test.moc"

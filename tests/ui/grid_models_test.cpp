// The grid models over the four tables: following the table through every kind of change, the row
// filter, the data link, the shown texts and the editing of the statistics.

#include <QAbstractItemModelTester>
#include <QLocale>
#include <functional>

#include "gui_test_main.h"
#include "models/character_list_model.h"
#include "models/reference_list_models.h"
#include "models/skill_stat_model.h"
#include "table_fixtures.h"

using namespace tally;
using namespace tally::test;
using tally::ui::CharacterListModel;
using tally::ui::SkillStatModel;

namespace {

// Reads the display text of one column for every row the model reports, top to bottom, so a test
// can compare what is visible, in order, against an expected list; a model with no rows gives an
// empty list.
QStringList ShownNames(const QAbstractItemModel& model, int nameColumn) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, nameColumn).data().toString();
    return names;
}

// Table positions 0 to 4 in this order; positions 0 and 2 have class 0, so with filtering on the
// shown rows are positions 1, 3 and 4.
void FillList(CharacterTable& mtList) {
    mtList.Append(Character(0, "Манекен", 4000));
    mtList.Append(Character(8, "Лиана", 13130, 2100));
    mtList.Append(Character(0, "Страж", 700));
    mtList.Append(Character(2, "ВЫ", 9800));
    mtList.Append(Character(12, "Элементаль огня", 1200));
}

}  // namespace

// Qt Test runs each private slot as a test function, and a slot with a _data twin runs once for
// each row that twin adds.
class GridModelsTest : public QObject {
    Q_OBJECT

  private slots:
    void characterModelFollowsTheTable();
    void linkOffShowsNothingAndLinkOnShowsTheTable();
    void currentRowFollowsTheTable();
    void criticalIsShownWithTwoDecimals_data();
    void criticalIsShownWithTwoDecimals();
    void numbersAndIconColumnsShowTheirValues();
    void classIconsAreNamedInTheirHint();
    void damagePerSecondIsTheTotalOverTheTimeInCombat_data();
    void damagePerSecondIsTheTotalOverTheTimeInCombat();
    void modelTurnsToAnotherTable();
    void skillStatCellsTakeValidValuesOnly_data();
    void skillStatCellsTakeValidValuesOnly();
    void skillStatRowsCanBeInsertedAndRemoved();
    void referenceListModelsFollowTheirTables();
};

// Each case gets a fresh table, model and tester, so one change cannot carry over into the next;
// the tester, attached before the change, checks that the model's change signals stay consistent
// with its row counts while it follows the table.
void GridModelsTest::characterModelFollowsTheTable() {
    // Each case starts from the five rows of FillList with the filter on, so that "Манекен" and
    // "Страж" (class 0) are hidden, and changes the table once.
    struct Case {
        const char* name;
        std::function<void(CharacterTable&)> change;
        QStringList shown;
    };
    // Traced on the table from FillList: "insert hidden between" puts a class-0 row at position 2
    // and leaves the shown list unchanged, "remove hidden" deletes position 2 (Страж), and "remove
    // shown" deletes position 3 (ВЫ).
    const std::vector<Case> cases = {
        {"nothing", [](CharacterTable&) {}, {"Лиана", "ВЫ", "Элементаль огня"}},
        {"append hidden",
         [](CharacterTable& t) { t.Append(Character(0, "Моб", 1)); },
         {"Лиана", "ВЫ", "Элементаль огня"}},
        {"append shown",
         [](CharacterTable& t) { t.Append(Character(3, "Ария", 1)); },
         {"Лиана", "ВЫ", "Элементаль огня", "Ария"}},
        {"insert shown at top",
         [](CharacterTable& t) { t.Insert(0, Character(3, "Ария", 1)); },
         {"Ария", "Лиана", "ВЫ", "Элементаль огня"}},
        {"insert hidden between",
         [](CharacterTable& t) { t.Insert(2, Character(0, "Моб", 1)); },
         {"Лиана", "ВЫ", "Элементаль огня"}},
        {"remove hidden", [](CharacterTable& t) { t.Remove(2); }, {"Лиана", "ВЫ", "Элементаль огня"}},
        {"remove shown", [](CharacterTable& t) { t.Remove(3); }, {"Лиана", "Элементаль огня"}},
        {"class 0 becomes 4",
         [](CharacterTable& t) {
             // Row 2 is Страж; giving it class 4 must bring it back between Лиана and ВЫ in table
             // order, not at the end.
             CharacterRow row = t.At(2);
             row.charClass = 4;
             t.Set(2, row);
         },
         {"Лиана", "Страж", "ВЫ", "Элементаль огня"}},
        {"class 8 becomes 0",
         [](CharacterTable& t) {
             // Row 1 is Лиана; once it has class 0 it must drop out, leaving two shown rows.
             CharacterRow row = t.At(1);
             row.charClass = 0;
             t.Set(1, row);
         },
         {"ВЫ", "Элементаль огня"}},
        {"damage of a shown row",
         [](CharacterTable& t) { t.Update(3, [](CharacterRow& row) { row.dmgAll = 1; }); },
         {"Лиана", "ВЫ", "Элементаль огня"}},
        {"sort by name",
         [](CharacterTable& t) { t.Sort("CharName Asc"); },
         {"ВЫ", "Лиана", "Элементаль огня"}},
        {"filter off",
         [](CharacterTable& t) { t.SetFiltered(false); },
         {"Манекен", "Лиана", "Страж", "ВЫ", "Элементаль огня"}},
        {"clear", [](CharacterTable& t) { t.Clear(); }, {}},
    };
    for (const Case& c : cases) {
        CharacterTable mtList;
        FillList(mtList);
        mtList.SetFiltered(true);
        CharacterListModel model(mtList);
        // Linking comes before the tester is made, so the tester starts from the three shown rows
        // and watches only the change that follows.
        model.setLinked(true);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        c.change(mtList);
        // The case name is the failure message, since all cases run inside one test function.
        QVERIFY2(ShownNames(model, CharacterListModel::CharNameColumn) == c.shown, c.name);
        // Every row shows the values of the table row it stands for.
        for (int row = 0; row < model.rowCount(); ++row) {
            // position() maps a shown row back to its table index; on the untouched filtered
            // table, shown row 1 maps to table index 3 (ВЫ).
            const CharacterRow& tableRow = mtList.At(model.position(row));
            QCOMPARE(model.index(row, CharacterListModel::DmgAllColumn).data().toString(),
                     QString::number(tableRow.dmgAll));
        }
    }
}

// Linking is what connects a model to its table, and unlinking disconnects it.
void GridModelsTest::linkOffShowsNothingAndLinkOnShowsTheTable() {
    CharacterTable mtList;
    FillList(mtList);
    CharacterListModel model(mtList);
    QCOMPARE(model.rowCount(), 0);  // a model shows nothing until a data link switches it on
    model.setLinked(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 5);

    model.setLinked(false);
    QCOMPARE(model.rowCount(), 0);
    // Unlinked, the model does not follow the table.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    mtList.Clear();
    mtList.Append(Character(5, "Ария", 10));
    mtList.Append(Character(6, "Борей", 20));
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(model.rowCount(), 0);

    // Relinking shows the table as it is now, with the two rows appended while unlinked, not the
    // five rows seen before.
    model.setLinked(true);
    QCOMPARE(ShownNames(model, CharacterListModel::CharNameColumn), QStringList({"Ария", "Борей"}));
}

// The current row is kept in step both ways, from table to model and from model to table.
void GridModelsTest::currentRowFollowsTheTable() {
    CharacterTable mtList;
    FillList(mtList);
    mtList.SetFiltered(true);
    CharacterListModel model(mtList);
    model.setLinked(true);
    QSignalSpy current(&model, &ui::LinkedTableModel::currentRowChanged);

    mtList.SetCurrent(3);  // "ВЫ", the second row shown
    QCOMPARE(current.count(), 1);
    // The signal carries the shown row, not the table index: table index 3 is shown row 1 because
    // index 0 is hidden.
    QCOMPARE(current.takeFirst().at(0).toInt(), 1);
    QCOMPARE(model.currentRow(), 1);

    // Shown row 2 is Элементаль огня, which is table index 4.
    model.setCurrentRow(2);
    QCOMPARE(mtList.Current(), std::size_t{4});

    mtList.SetCurrent(0);  // a hidden row
    // A current row that is hidden has no shown row, so the model reports -1.
    QCOMPARE(model.currentRow(), -1);

    // Switched on again, the model reports the table's current row.
    mtList.SetCurrent(1);
    // Table index 1 (Лиана) is shown row 0, so relinking must emit currentRowChanged once, with 0.
    model.setLinked(false);
    current.clear();
    model.setLinked(true);
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.takeFirst().at(0).toInt(), 0);
}

void GridModelsTest::criticalIsShownWithTwoDecimals_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QVariant>("critical");
    QTest::addColumn<QString>("shown");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // An invalid QVariant stands for a missing critical value, which must show as empty text, not
    // 0.00.
    QTest::newRow("none") << english << QVariant() << QString();
    // The stored number is scaled so that 1000000 shows as 100.00: 333333 is 33.3333 and shows
    // 33.33, 666667 rounds up to 66.67, and 23438 is 2.3438 and shows 2.34.
    QTest::newRow("zero") << english << QVariant(0LL) << "0.00";
    QTest::newRow("one in three") << english << QVariant(333333LL) << "33.33";
    QTest::newRow("two in three") << english << QVariant(666667LL) << "66.67";
    QTest::newRow("one in 128") << english << QVariant(7812LL) << "0.78";
    QTest::newRow("three in 128") << english << QVariant(23438LL) << "2.34";
    QTest::newRow("all") << english << QVariant(1000000LL) << "100.00";
    // The decimal separator comes from the locale, so the Russian row shows a comma.
    QTest::newRow("comma separator") << russian << QVariant(333333LL) << "33,33";
}

void GridModelsTest::criticalIsShownWithTwoDecimals() {
    QFETCH(QLocale, locale);
    QFETCH(QVariant, critical);
    QFETCH(QString, shown);
    // A default-constructed QLocale copies the current default, so it can be restored afterwards.
    const QLocale previous;
    // The Russian row still expects a comma although the default is restored before the cell is
    // read, so the locale in force while the table and model were built decides the separator.
    QLocale::setDefault(locale);
    CharacterTable mtList;
    mtList.Append(
        Character(1, "Ария", 10, 0,
                  critical.isValid() ? std::optional<long long>(critical.toLongLong()) : std::nullopt));
    CharacterListModel model(mtList);
    QLocale::setDefault(previous);
    model.setLinked(true);
    QCOMPARE(model.index(0, CharacterListModel::CriticalColumn).data().toString(), shown);
}

void GridModelsTest::numbersAndIconColumnsShowTheirValues() {
    CharacterTable mtList;
    mtList.Append(Character(12, "Элементаль огня", -15, 2100));
    CharacterListModel model(mtList);
    model.setLinked(true);
    // An icon column gives no display text; its class number is read through RawValueRole instead.
    const QModelIndex icon = model.index(0, CharacterListModel::CharClassColumn);
    QCOMPARE(icon.data(Qt::DisplayRole).toString(), QString());  // an icon column shows no text
    QCOMPARE(icon.data(ui::RawValueRole).toLongLong(), 12);
    QCOMPARE(model.index(0, CharacterListModel::CharDamageColumn).data().toString(), QString("-15"));
    QCOMPARE(model.index(0, CharacterListModel::CharDotsColumn).data().toString(), QString("2100"));
    // Damage -15 plus dots 2100 gives the total 2085.
    QCOMPARE(model.index(0, CharacterListModel::DmgAllColumn).data().toString(), QString("2085"));
    // The display header is the visible title, while FieldNameRole gives the field name behind the
    // column.
    QCOMPARE(model.headerData(CharacterListModel::DmgAllColumn, Qt::Horizontal).toString(),
             QString("Урон|Обший"));
    QCOMPARE(
        model.headerData(CharacterListModel::CriticalColumn, Qt::Horizontal, ui::FieldNameRole).toString(),
        QString("Critical"));
}

void GridModelsTest::classIconsAreNamedInTheirHint() {
    // The hint names the class as the reference lists' sections do; a cell without a known class has none.
    CharacterTable mtList;
    FillList(mtList);
    CharacterListModel characters(mtList);
    characters.setLinked(true);
    QStringList hints;
    for (int row = 0; row < characters.rowCount(); ++row)
        hints << characters.index(row, CharacterListModel::CharClassColumn).data(Qt::ToolTipRole).toString();
    // There is one hint per row in table order; rows 0 and 2 both have class 0 and share a hint.
    QCOMPARE(hints, QStringList({"НПС/Неведом", "Целитель", "НПС/Неведом", "Страж", "ГС,Призывные"}));
    // A column that is not a class column has no tooltip at all: the QVariant is invalid, not an
    // empty string.
    QVERIFY(!characters.index(0, CharacterListModel::CharNameColumn).data(Qt::ToolTipRole).isValid());

    SkillStatTable mtAdv;
    mtAdv.Append(SkillStat("Лиана", "Удар", 1, 0, 10, 8));
    mtAdv.Append(SkillStat("Лиана", "Укол", 1, 0, 10));
    mtAdv.Append(SkillStat("Лиана", "Взмах", 1, 0, 10, 40));
    SkillStatModel skills(mtAdv);
    skills.setLinked(true);
    QStringList skillHints;
    for (int row = 0; row < skills.rowCount(); ++row)
        skillHints << skills.index(row, SkillStatModel::ClassColumn).data(Qt::ToolTipRole).toString();
    // A missing class (second row) and class 40 (third row) both give empty hint text.
    QCOMPARE(skillHints, QStringList({"Целитель", QString(), QString()}));
}

void GridModelsTest::damagePerSecondIsTheTotalOverTheTimeInCombat_data() {
    QTest::addColumn<qlonglong>("damage");
    QTest::addColumn<qlonglong>("seconds");  // -1: none
    QTest::addColumn<QString>("shown");
    // Traced: 45/4 = 11.25 shows 11, 4005/18 = 222.5 shows 223, 1/3 shows 0, and -5/2 = -2.5 shows
    // -2, so halves round upward, even below zero; zero seconds shows empty, the same as no time
    // at all.
    QTest::newRow("no time in combat") << 4005LL << -1LL << "";
    QTest::newRow("zero seconds") << 4005LL << 0LL << "";
    QTest::newRow("whole") << 2000LL << 4LL << "500";
    QTest::newRow("rounded down") << 45LL << 4LL << "11";
    QTest::newRow("half goes up") << 4005LL << 18LL << "223";
    QTest::newRow("below one") << 1LL << 3LL << "0";
    QTest::newRow("negative half goes up") << -5LL << 2LL << "-2";
}

void GridModelsTest::damagePerSecondIsTheTotalOverTheTimeInCombat() {
    QFETCH(qlonglong, damage);
    QFETCH(qlonglong, seconds);
    QFETCH(QString, shown);
    CharacterTable mtList;
    mtList.Append(Character(1, "Ария", damage));
    CharacterListModel model(mtList);
    model.setLinked(true);
    // The spy is set before the seconds: a missing time on a model that had none emits nothing,
    // while any number, even 0, emits dataChanged.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setCombatSeconds(seconds < 0 ? std::nullopt : std::optional<std::int64_t>(seconds));
    const QModelIndex cell = model.index(0, CharacterListModel::DpsColumn);
    QCOMPARE(cell.data().toString(), shown);
    // The raw value exists only when text is shown, so sorting or other code reading RawValueRole
    // gets nothing for an empty cell.
    QCOMPARE(cell.data(ui::RawValueRole).isValid(), !shown.isEmpty());
    // A change of the seconds repaints the column.
    QCOMPARE(changed.isEmpty(), seconds < 0);
    QCOMPARE(model.headerData(CharacterListModel::DpsColumn, Qt::Horizontal).toString(), QString("Урон|ДПС"));
}

void GridModelsTest::modelTurnsToAnotherTable() {
    CharacterTable wholeLog;
    FillList(wholeLog);
    wholeLog.SetFiltered(true);
    CharacterTable fight;
    fight.Append(Character(5, "Ария", 10));
    fight.Append(Character(0, "Моб", 20));
    fight.SetCurrent(1);
    CharacterListModel model(wholeLog);
    model.setLinked(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy current(&model, &ui::LinkedTableModel::currentRowChanged);

    // fight is not filtered, so its class-0 row stays visible; switching tables emits
    // currentRowChanged once, with fight's current row 1.
    model.setTable(fight);
    QCOMPARE(ShownNames(model, CharacterListModel::CharNameColumn), QStringList({"Ария", "Моб"}));
    QCOMPARE(current.count(), 1);
    QCOMPARE(current.takeFirst().at(0).toInt(), 1);
    // It follows the new table and no longer the old one.
    fight.Append(Character(6, "Борей", 5));
    // Clearing the old table must leave the model untouched, since it now follows fight.
    wholeLog.Clear();
    QCOMPARE(ShownNames(model, CharacterListModel::CharNameColumn), QStringList({"Ария", "Моб", "Борей"}));

    // Unlinked, it takes the table but shows it only once linked again.
    model.setLinked(false);
    // wholeLog keeps its filter through Clear, which is why only three rows are expected once
    // relinked.
    FillList(wholeLog);
    model.setTable(wholeLog);
    // Unlinked, the model reports no rows even though it already has the new table.
    QCOMPARE(model.rowCount(), 0);
    model.setLinked(true);
    QCOMPARE(ShownNames(model, CharacterListModel::CharNameColumn),
             QStringList({"Лиана", "ВЫ", "Элементаль огня"}));
}

void GridModelsTest::skillStatCellsTakeValidValuesOnly_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    // The row starts as Ария / Ледяной шип / 5 attacks / 2 crits / 1500 damage / class 6.
    QTest::newRow("count") << int(SkillStatModel::AttCntColumn) << "12" << true << "12";
    // Blanks around a number are trimmed, an empty text is accepted and clears the value, and a
    // count may be negative.
    QTest::newRow("count blanks") << int(SkillStatModel::AttCntColumn) << " 7 " << true << "7";
    QTest::newRow("count emptied") << int(SkillStatModel::AttCntColumn) << "" << true << "";
    QTest::newRow("count negative") << int(SkillStatModel::CritCntColumn) << "-3" << true << "-3";
    // A rejected value leaves the old count 5 in place; 2147483648 is one past the largest 32-bit
    // int.
    QTest::newRow("count not a number") << int(SkillStatModel::AttCntColumn) << "12a" << false << "5";
    QTest::newRow("count too big") << int(SkillStatModel::AttCntColumn) << "2147483648" << false << "5";
    // The damage column takes the same text that a count refuses, so it holds wider values.
    QTest::newRow("damage past 32 bits")
        << int(SkillStatModel::AttDmgColumn) << "2147483648" << true << "2147483648";
    QTest::newRow("class") << int(SkillStatModel::ClassColumn) << "12" << true << "12";
    // Both 65536 and -1 are refused for the class, which keeps 6.
    QTest::newRow("class too big") << int(SkillStatModel::ClassColumn) << "65536" << false << "6";
    QTest::newRow("class negative") << int(SkillStatModel::ClassColumn) << "-1" << false << "6";
    QTest::newRow("name") << int(SkillStatModel::CharColumn) << "Борей" << true << "Борей";
    // A name longer than 50 characters is cut rather than refused.
    QTest::newRow("name cut to 50") << int(SkillStatModel::CharColumn) << QString(60, u'я') << true
                                    << QString(50, u'я');
    QTest::newRow("skill outside the code page")
        << int(SkillStatModel::SkillColumn) << "Удар 日本" << true << "Удар ??";
}

void GridModelsTest::skillStatCellsTakeValidValuesOnly() {
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    SkillStatTable mtAdv;
    mtAdv.Append(SkillStat("Ария", "Ледяной шип", 5, 2, 1500, 6));
    SkillStatModel model(mtAdv);
    model.setLinked(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QModelIndex cell = model.index(0, column);
    // Every column tried here must be editable before setData is checked.
    QVERIFY(model.flags(cell) & Qt::ItemIsEditable);
    QCOMPARE(model.setData(cell, typed), accepted);
    // The edit text after the attempt is the new value if it was accepted and the original value
    // if not.
    QCOMPARE(cell.data(Qt::EditRole).toString(), shown);
}

void GridModelsTest::skillStatRowsCanBeInsertedAndRemoved() {
    SkillStatTable mtAdv;
    mtAdv.Append(SkillStat("Ария", "Ледяной шип", 5, 2, 1500));
    mtAdv.Append(SkillStat("ВЫ", "Автоатака", 3, 0, 300));
    SkillStatModel model(mtAdv);
    model.setLinked(true);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // insertRows adds an empty row at table position 1: an empty name and no attack count.
    QVERIFY(model.insertRows(1, 1));
    QCOMPARE(mtAdv.RowCount(), std::size_t{3});
    QVERIFY(mtAdv.At(1).charName.empty());
    QVERIFY(!mtAdv.At(1).attCnt.has_value());
    // setData writes through to the table, which stores the name through Cp.
    QVERIFY(model.setData(model.index(1, SkillStatModel::CharColumn), "Борей"));
    QCOMPARE(mtAdv.At(1).charName, Cp("Борей"));

    // Position 3 equals the row count, so inserting there appends.
    QVERIFY(model.insertRows(3, 1));  // at the end
    QCOMPARE(mtAdv.RowCount(), std::size_t{4});

    // This removes positions 0 and 1, Ария and the inserted Борей row, so ВЫ moves to the first
    // row.
    QVERIFY(model.removeRows(0, 2));
    QCOMPARE(mtAdv.RowCount(), std::size_t{2});
    QCOMPARE(mtAdv.At(0).charName, Cp("ВЫ"));

    // Five rows from position 1 run past the end of a two-row table, so the call fails and the
    // count stays at 2.
    QVERIFY(!model.removeRows(1, 5));
    model.setLinked(false);
    QVERIFY(!model.insertRows(0, 1));  // nothing changes the table while the link is off
    QCOMPARE(mtAdv.RowCount(), std::size_t{2});
}

// Both models are linked while their tables are still empty, so every row comes through the append
// notifications the testers watch.
void GridModelsTest::referenceListModelsFollowTheirTables() {
    SkillTable mtSkills;
    DotTable mtDots;
    ui::SkillListModel skills(mtSkills);
    ui::DotListModel dots(mtDots);
    skills.setLinked(true);
    dots.setLinked(true);
    QAbstractItemModelTester skillTester(&skills, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QAbstractItemModelTester dotTester(&dots, QAbstractItemModelTester::FailureReportingMode::QtTest);

    mtSkills.Append(SkillRow{6, Cp("Ледяной шип")});
    DotRow dot;
    dot.classNo = 9;
    dot.skillName = Cp("Проклятие");
    mtDots.Append(dot);
    // RecordUser sets the last user of the Проклятие dot to Ария; the skill list gets no such
    // call, so its last-used cell stays empty.
    mtDots.RecordUser(Cp("Проклятие"), Cp("Ария"));

    QCOMPARE(skills.index(0, ui::SkillNameColumn).data().toString(), QString("Ледяной шип"));
    QCOMPARE(skills.index(0, ui::LastUsedColumn).data().toString(), QString());
    QCOMPARE(dots.index(0, ui::LastUsedColumn).data().toString(), QString("Ария"));
    // The class number is read as a raw value, not as display text.
    QCOMPARE(dots.index(0, ui::ClassNoColumn).data(ui::RawValueRole).toInt(), 9);

    // Clearing the last users must show up in the model without relinking.
    mtDots.ClearLastUsed();
    QCOMPARE(dots.index(0, ui::LastUsedColumn).data().toString(), QString());
    // The testers check the model's signals through both the sort and the clear, and after the
    // clear no rows remain.
    mtSkills.Sort("ClassNo");
    mtSkills.Clear();
    QCOMPARE(skills.rowCount(), 0);
}

TALLY_GUI_TEST_MAIN(GridModelsTest)
#include "grid_models_test.moc"

// The reference-list window and the statistics window: where they go, what they show, switching
// lists in place, the data link, and the editing of the statistics reaching mtAdv.

#include <QHeaderView>
#include <QLineEdit>
#include <QStyleFactory>
#include <memory>

#include "grid/editable_grid.h"
#include "grid/img_list.h"
#include "gui_test_main.h"
#include "models/linked_table_model.h"
#include "models/reference_list_models.h"
#include "models/skill_stat_model.h"
#include "table_fixtures.h"
#include "windows/uAdvanced.h"
#include "windows/uStat.h"

using namespace tally;
using namespace tally::test;
using tally::ui::SkillStatModel;
using tally::ui::TfAdvanced;
using tally::ui::TfStat;

namespace {

// Types text key by key; QTest::keyClicks takes Latin-1 only.
void Type(QWidget* widget, const QString& text) {
    // Each character goes as a press and a release carrying it as event text with Qt::Key_unknown,
    // so Cyrillic reaches the line edit through the text rather than a key code.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Display text of a cell read through the grid's model. An index outside the model gives an
// invalid QVariant, which reads as an empty string.
QString Cell(const QAbstractItemView& grid, int row, int column) {
    return grid.model()->index(row, column).data().toString();
}

}  // namespace

// Both windows are made once in initTestCase and shared by every slot. init refills the three
// tables and turns both data links on again, so each slot starts from two skills, one dot with a
// last user and two statistics rows.
class AuxWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void referenceListGoesBesideTheMainWindow();
    void referenceListSwitchesListsInPlace();
    void referenceListDataLinkSurvivesASwitch();
    void statisticsWindowStandsBesideTheMainWindow_data();
    void statisticsWindowStandsBesideTheMainWindow();
    void statisticsCellsAreEditedThroughTheGrid();
    void statisticsRowsAreInsertedAndDeletedByKeys();
    void statisticsAreNotChangedWhileTheLinkIsOff();

  private:
    QLineEdit* openEditor(int row, int column);

    // Both windows are given this image list. It is declared before them, so it is destroyed after
    // them.
    std::unique_ptr<ui::ImgList> images_;
    // The tables the windows are built on. The slots change them directly and expect the windows
    // to show the change.
    SkillTable mtSkills_;
    DotTable mtDots_;
    SkillStatTable mtAdv_;
    std::unique_ptr<TfStat> fStat_;
    std::unique_ptr<TfAdvanced> fAdvanced_;
};

void AuxWindowsTest::initTestCase() {
    // Fixes the style to Fusion so that the frame geometries compared below do not vary with the
    // platform's native style.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    images_ = std::make_unique<ui::ImgList>();
    fStat_ = std::make_unique<TfStat>(mtSkills_, mtDots_, *images_);
    fAdvanced_ = std::make_unique<TfAdvanced>(mtAdv_, *images_);
    // Creating the windows does not show them.
    QVERIFY(!fStat_->isVisible());
    QVERIFY(!fAdvanced_->isVisible());
}

void AuxWindowsTest::init() {
    // A slot that fails midway may leave a link off, so each slot turns both on before refilling
    // the tables.
    fStat_->DS().setEnabled(true);
    fAdvanced_->DS().setEnabled(true);
    mtSkills_.Clear();
    mtSkills_.Append(SkillRow{6, Cp("Ледяной шип")});
    mtSkills_.Append(SkillRow{1, Cp("Удар")});
    mtDots_.Clear();
    DotRow dot;
    dot.classNo = 9;
    dot.skillName = Cp("Проклятие");
    mtDots_.Append(dot);
    // Ария becomes the last user of the one dot; the dot list shows her in its last-used column.
    mtDots_.RecordUser(Cp("Проклятие"), Cp("Ария"));
    mtAdv_.Clear();
    mtAdv_.Append(SkillStat("Ария", "Ледяной шип", 5, 2, 1500, 6));
    // A second row under the name ВЫ with skill class 0, so that inserts and deletes have a row
    // after the current one to check.
    mtAdv_.Append(SkillStat("ВЫ", "Автоатака", 3, 0, 300, 0));
}

void AuxWindowsTest::cleanupTestCase() {
    fStat_.reset();
    fAdvanced_.reset();
}

void AuxWindowsTest::referenceListGoesBesideTheMainWindow() {
    const QRect mainFrame(100, 50, 450, 600);
    fStat_->ShowSkillList(mainFrame);
    QVERIFY(QTest::qWaitForWindowExposed(fStat_.get()));
    QCOMPARE(fStat_->windowTitle(), QString("Скиллы персонажей"));
    // The list goes 5 right of and 130 below the main frame's top-left, at 400 by 250: 100 + 5 =
    // 105 and 50 + 130 = 180.
    QCOMPARE(fStat_->frameGeometry(), QRect(105, 180, 400, 250));

    const QAbstractItemView& grid = *fStat_->grid();
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(Cell(grid, 0, ui::SkillNameColumn), QString("Ледяной шип"));
    // The class number is read raw through RawValueRole: 6 for the first skill.
    QCOMPARE(grid.model()->index(0, ui::ClassNoColumn).data(ui::RawValueRole).toInt(), 6);
    // Skills have no last user, so the column is empty in the skill list while its header still
    // reads Использовал.
    QCOMPARE(Cell(grid, 0, ui::LastUsedColumn), QString());
    QCOMPARE(grid.model()->headerData(ui::LastUsedColumn, Qt::Horizontal).toString(), QString("Использовал"));

    // Closing only hides; the next show puts it back where it belongs, however the user left it.
    fStat_->close();
    QVERIFY(!fStat_->isVisible());
    fStat_->move(600, 600);
    fStat_->resize(200, 120);
    // After the user's move and resize, ShowSkillList restores 400 by 250 at the offset from the
    // new main frame: 0 + 5 and 0 + 130.
    fStat_->ShowSkillList(QRect(0, 0, 450, 600));
    QVERIFY(fStat_->isVisible());
    QCOMPARE(fStat_->frameGeometry(), QRect(5, 130, 400, 250));
    fStat_->hide();
}

void AuxWindowsTest::referenceListSwitchesListsInPlace() {
    const QRect mainFrame(100, 50, 450, 600);
    fStat_->ShowSkillList(mainFrame);
    fStat_->move(300, 300);  // the user moves it
    // Kept to check that switching lists reuses the same grid rather than making a new one.
    QWidget* gridBefore = fStat_->grid();

    fStat_->ShowDotList(mainFrame);
    QVERIFY(fStat_->isVisible());
    QCOMPARE(fStat_->windowTitle(), QString("Доты и последний кто использовал"));
    // The user's move to 300,300 is undone: showing the other list places the window beside the
    // main frame again.
    QCOMPARE(fStat_->frameGeometry(), QRect(105, 180, 400, 250));
    QCOMPARE(fStat_->grid(), gridBefore);
    QCOMPARE(fStat_->shownList(), TfStat::List::Dots);
    QCOMPARE(fStat_->grid()->model()->rowCount(), 1);
    QCOMPARE(Cell(*fStat_->grid(), 0, ui::LastUsedColumn), QString("Ария"));
    // The dot list is followed while shown: a new last user appears at once.
    mtDots_.RecordUser(Cp("Проклятие"), Cp("Борей"));
    QCOMPARE(Cell(*fStat_->grid(), 0, ui::LastUsedColumn), QString("Борей"));

    fStat_->ShowSkillList(mainFrame);
    QCOMPARE(fStat_->windowTitle(), QString("Скиллы персонажей"));
    QCOMPARE(fStat_->grid()->model()->rowCount(), 2);
    fStat_->hide();
}

void AuxWindowsTest::referenceListDataLinkSurvivesASwitch() {
    const QRect mainFrame(100, 50, 450, 600);
    fStat_->ShowSkillList(mainFrame);
    // With the link off the grid has no rows. Switching to the dot list must not bring rows back.
    // Turning the link on shows the dot list's one row, with row 0 current.
    fStat_->DS().setEnabled(false);
    QCOMPARE(fStat_->grid()->model()->rowCount(), 0);
    fStat_->ShowDotList(mainFrame);  // a list asked for during a run stays empty until the run ends
    QCOMPARE(fStat_->grid()->model()->rowCount(), 0);
    fStat_->DS().setEnabled(true);
    QCOMPARE(fStat_->grid()->model()->rowCount(), 1);
    QCOMPARE(fStat_->grid()->currentIndex().row(), 0);
    fStat_->hide();
}

void AuxWindowsTest::statisticsWindowStandsBesideTheMainWindow_data() {
    // On the offscreen platform's screen of 800 by 600.
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QString>("side");
    // On the 800-wide screen: 700 free left of the main frame; at the left edge, 800 - 150 = 650
    // free to the right.
    QTest::newRow("room at the left") << QRect(700, 100, 100, 450) << "left";
    QTest::newRow("main at the screen's left edge") << QRect(0, 40, 150, 450) << "right";
    // Here only 100 is free on the left and 800 - 550 = 250 on the right, too little on either
    // side, so the window goes to x 0.
    QTest::newRow("room on neither side") << QRect(100, 40, 450, 450) << "screen";
}

void AuxWindowsTest::statisticsWindowStandsBesideTheMainWindow() {
    QFETCH(QRect, mainFrame);
    QFETCH(QString, side);
    // A window of its own, so that placing it leaves the shared fAdvanced_ where it is.
    TfAdvanced window(mtAdv_, *images_);
    window.FormCreate(mainFrame);
    const QRect placed = window.frameGeometry();
    // Whichever side is chosen, the top lines up with the main frame's top.
    QCOMPARE(placed.top(), mainFrame.top());
    if (side == "left")
        QCOMPARE(placed.right() + 1, mainFrame.left());
    else if (side == "right")
        QCOMPARE(placed.left(), mainFrame.right() + 1);
    else
        QCOMPARE(placed.left(), 0);
    QCOMPARE(window.windowTitle(), QString("Расширенная статистика (по скилам)"));
    QVERIFY(!window.isVisible());  // placing does not show it
}

// Makes the cell current and presses F2 to open its editor, then returns the line edit found in
// the viewport, or null if none opened.
QLineEdit* AuxWindowsTest::openEditor(int row, int column) {
    ui::EditableGrid* grid = fAdvanced_->grid();
    grid->setCurrentIndex(grid->model()->index(row, column));
    QTest::keyClick(grid, Qt::Key_F2);
    return grid->viewport()->findChild<QLineEdit*>();
}

void AuxWindowsTest::statisticsCellsAreEditedThroughTheGrid() {
    fAdvanced_->show();
    QVERIFY(QTest::qWaitForWindowExposed(fAdvanced_.get()));

    struct Edit {
        int column;
        const char* typed;
        QString shown;
    };
    // 4x2 shows 42 because the editor refuses the x. An empty damage clears the value. The long
    // skill name is cut to kNameWidth characters.
    const Edit edits[] = {
        {SkillStatModel::AttCntColumn, "4x2", "42"},  // the editor takes digits only
        {SkillStatModel::AttDmgColumn, "", ""},
        {SkillStatModel::CharColumn, "Борей", "Борей"},
        {SkillStatModel::SkillColumn, "Удар молнии длиной больше пятидесяти букв и ещё немного",
         QString("Удар молнии длиной больше пятидесяти букв и ещё не")},
    };
    for (const Edit& edit : edits) {
        QLineEdit* editor = openEditor(0, edit.column);
        QVERIFY2(editor, edit.typed);
        // Select-all and Backspace remove the old value, so the typed text replaces it instead of
        // adding to it.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        Type(editor, QString::fromUtf8(edit.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        // Return commits the edit. The editor may be destroyed or only hidden, so either counts as
        // closed before the cell is read.
        QTRY_VERIFY(!fAdvanced_->grid()->viewport()->findChild<QLineEdit*>() ||
                    !fAdvanced_->grid()->viewport()->findChild<QLineEdit*>()->isVisible());
        QCOMPARE(Cell(*fAdvanced_->grid(), 0, edit.column), edit.shown);
    }
    // The edits reach row 0 of mtAdv_: 42 attacks, a damage with no value at all rather than 0,
    // the new name in Windows-1251, and a skill of exactly kNameWidth bytes.
    const SkillStatRow& row = mtAdv_.At(0);
    QCOMPARE(row.attCnt, std::optional<std::int32_t>(42));
    QVERIFY(!row.attDmg.has_value());
    QCOMPARE(row.charName, Cp("Борей"));
    QCOMPARE(row.skill.size(), kNameWidth);
    fAdvanced_->hide();
}

void AuxWindowsTest::statisticsRowsAreInsertedAndDeletedByKeys() {
    ui::EditableGrid* grid = fAdvanced_->grid();
    grid->setCurrentIndex(grid->model()->index(1, SkillStatModel::SkillColumn));

    // Insert on row 1 puts an empty row before ВЫ and makes it current.
    QTest::keyClick(grid, Qt::Key_Insert);
    QCOMPARE(mtAdv_.RowCount(), std::size_t{3});
    QVERIFY(mtAdv_.At(1).charName.empty());
    QCOMPARE(mtAdv_.At(2).charName, Cp("ВЫ"));
    QCOMPARE(grid->currentIndex().row(), 1);  // the new row is current

    grid->setCurrentIndex(grid->model()->index(0, SkillStatModel::SkillColumn));
    // Ctrl+Delete on row 0 removes Ария's row, so the empty row moves up to index 0.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(mtAdv_.RowCount(), std::size_t{2});
    QVERIFY(mtAdv_.At(0).charName.empty());
    QCOMPARE(mtAdv_.At(1).charName, Cp("ВЫ"));

    // Delete alone does not remove a row.
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(mtAdv_.RowCount(), std::size_t{2});

    // appendRow adds at the end, giving 3 rows, and makes the new last row current.
    QVERIFY(grid->appendRow());
    QCOMPARE(mtAdv_.RowCount(), std::size_t{3});
    QCOMPARE(grid->currentIndex().row(), 2);
}

void AuxWindowsTest::statisticsAreNotChangedWhileTheLinkIsOff() {
    ui::EditableGrid* grid = fAdvanced_->grid();
    // With the link off the grid shows no rows. Insert, appendRow and deleteCurrentRow all leave
    // mtAdv_ at its 2 rows, and the rows come back once the link is on again.
    fAdvanced_->DS().setEnabled(false);
    QCOMPARE(grid->model()->rowCount(), 0);
    QTest::keyClick(grid, Qt::Key_Insert);
    QVERIFY(!grid->appendRow());
    QVERIFY(!grid->deleteCurrentRow());
    QCOMPARE(mtAdv_.RowCount(), std::size_t{2});
    fAdvanced_->DS().setEnabled(true);
    QCOMPARE(grid->model()->rowCount(), 2);
}

// Offscreen platform unless QT_QPA_PLATFORM names one, then runs the class.
TALLY_GUI_TEST_MAIN(AuxWindowsTest)
#include "aux_windows_test.moc"

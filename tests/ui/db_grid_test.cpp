// The main grid over mtList, driven the way a user drives it: title clicks, moved columns, the DoT
// columns switched on and off, the data link, the row filter, the find dialog, and what it draws.

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <memory>

#include "grid/db_grid.h"
#include "grid/find_dialog.h"
#include "grid/img_list.h"
#include "grid/title_header.h"
#include "gui_test_main.h"
#include "models/character_list_model.h"
#include "table_fixtures.h"

using namespace tally;
using namespace tally::test;
using tally::ui::CharacterListModel;
using tally::ui::DBGrid;
using tally::ui::ImgList;

namespace {

// Six characters whose values put them in a different order for every title.
void FillList(CharacterTable& mtList) {
    // Clears the table first, so each test starts from these six rows whatever the previous test
    // left in the table.
    mtList.Clear();
    mtList.Append(Character(0, "Манекен", 4000));
    // The expected orders rank rows by the third argument for the skills title, by the fourth for
    // the DoT title, and by their sum for the total: 500 and 5000 put Ария above Манекен's 4000.
    mtList.Append(Character(8, "Лиана", 13130, 2100, 333333));
    mtList.Append(Character(0, "Страж", 700));
    mtList.Append(Character(2, "ВЫ", 9800, 0, 7812));
    mtList.Append(Character(12, "Элементаль огня", 1200));
    mtList.Append(Character(5, "Ария", 500, 5000, 1000000));
}

// Compares red, green and blue separately, each within the tolerance, and ignores alpha, so
// grabbed pixels can be matched against a colour despite antialiasing and blending.
bool SameColour(QRgb a, QRgb b, int tolerance = 2) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

}  // namespace

// A single grid, built once in initTestCase, is shared by every test. init puts the table, the
// columns and the window size back before each test, so no test depends on the order they run in.
class DBGridTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void startsWithTheTotalDamageMarker();
    void titleClickSortsOneWayAndMarksTheColumn_data();
    void titleClickSortsOneWayAndMarksTheColumn();
    void titleClickFollowsTheFieldOfAMovedColumn();
    void markTotalDamageSortedMovesTheMarker();
    void markerIsDrawnOnTheMarkedTitleOnly();
    void upperTitleSpansTheVisibleDamageColumns();
    void upperTitleSplitsWhenMovedColumnsAreApart();
    void anotherTableKeepsTheColumnsAndTakesTheTitleClicks();
    void classColumnsDrawTheirIcon_data();
    void classColumnsDrawTheirIcon();
    void imgListHoldsEighteenDistinctIcons();
    void dataLinkOffShowsNoRowsAndOnBringsBackTheCurrentRow();
    void filterHidesClassZeroRows();
    void columnsShareTheWidthByTheirLayoutWidths();
    void userResizeKeepsTheColumnsFillingTheWidth();
    void clickedCellBecomesTheTablesCurrentRow();
    void rowIndicatorMarksTheCurrentRow();
    void findDialogMovesTheCurrentCell();

  private:
    // This is the header the grid draws its titles with; the tests read the marker and the upper
    // title cells from it.
    ui::TitleHeader* titles() const { return grid_->titleHeader(); }
    void clickTitle(int column);
    QStringList shownNames() const;
    QImage grabHeader() const;

    // The grid is built over *images_. Members are destroyed in reverse order, so images_,
    // declared before host_, outlives the grid that host_ owns.
    std::unique_ptr<ImgList> images_;
    CharacterTable mtList_;
    CharacterTable otherList_;  // declared before the grid's host, which lets go of it first
    std::unique_ptr<QWidget> host_;
    // The grid is owned by host_ as its child, and this pointer never deletes it.
    DBGrid* grid_ = nullptr;
};

void DBGridTest::initTestCase() {
    // One style for every run, so that what the header draws does not depend on the desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    images_ = std::make_unique<ImgList>();
    host_ = std::make_unique<QWidget>();
    // With host_ as parent, resetting host_ in cleanupTestCase deletes the grid.
    grid_ = new DBGrid(mtList_, *images_, host_.get());
    auto* layout = new QVBoxLayout(host_.get());
    layout->addWidget(grid_);
    host_->resize(425, 400);
    host_->show();
    // Waits until the window is on screen, so the section geometry and the grabbed images that
    // tests read are real.
    QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
}

void DBGridTest::init() {
    // A test may leave the grid on otherList_, so the model goes back to mtList_ before that table
    // is refilled.
    grid_->characterModel()->setTable(mtList_);
    grid_->DataSource().setEnabled(true);
    mtList_.SetFiltered(false);
    FillList(mtList_);
    QHeaderView* header = grid_->horizontalHeader();
    // Puts each logical column back at the visual position of the same number. Because the loop
    // goes in ascending order, later moves never shift the columns already placed at 0 to column -
    // 1.
    for (int column = 0; column < CharacterListModel::ColumnCount; ++column)
        header->moveSection(header->visualIndex(column), column);
    // Hides the DoT columns and puts the marker back on total damage, the state a new grid starts
    // in.
    grid_->setDotColumnsVisible(false);
    grid_->MarkTotalDamageSorted();
    host_->resize(425, 400);
    // Lets the resize and the column changes take effect before the test reads sizes or grabs
    // images.
    QCoreApplication::processEvents();
}

void DBGridTest::cleanupTestCase() {
    host_.reset();
}

void DBGridTest::clickTitle(int column) {
    // At the centre of the section's lower title row.
    QHeaderView* header = grid_->horizontalHeader();
    // sectionViewportPosition takes the logical index, so the click lands on the column's title
    // wherever it has been moved. Three quarters of the height falls in the lower half, below the
    // upper title cells, which take the top half.
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() * 3 / 4);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
}

// Reads the names from the grid's model, so it reports what the grid shows, as against NamesOf,
// which reads the table itself.
QStringList DBGridTest::shownNames() const {
    QStringList names;
    const QAbstractItemModel* model = grid_->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, CharacterListModel::CharNameColumn).data().toString();
    return names;
}

// Renders the header's viewport to an image, so tests check what is drawn and not only the
// header's state.
QImage DBGridTest::grabHeader() const {
    return grid_->horizontalHeader()->viewport()->grab().toImage();
}

// Uses its own grid over an empty table, never shown, so nothing done to the shared grid can
// affect the state a new grid starts with.
void DBGridTest::startsWithTheTotalDamageMarker() {
    CharacterTable table;
    DBGrid fresh(table, *images_);
    QCOMPARE(fresh.titleHeader()->markerColumn(), int(CharacterListModel::DmgAllColumn));
    QCOMPARE(fresh.titleHeader()->markerOrder(), Qt::DescendingOrder);
    QVERIFY(!fresh.dotColumnsVisible());
    QCOMPARE(fresh.objectName(), QString("DBGrid"));
    // The vertical class title gets the header's height it needs.
    QVERIFY(fresh.horizontalHeader()->sizeHint().height() >=
            fresh.fontMetrics().horizontalAdvance(QStringLiteral("Класс")));
}

// Each row gives the title to click, the names expected after one click, and the direction the
// marker shows. Name and class sort ascending; the damage titles and the critical rate sort
// descending.
void DBGridTest::titleClickSortsOneWayAndMarksTheColumn_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<Qt::SortOrder>("marker");
    QTest::newRow("class") << int(CharacterListModel::CharClassColumn)
                           << QStringList{"Манекен", "Страж", "ВЫ", "Ария", "Лиана", "Элементаль огня"}
                           << Qt::AscendingOrder;
    QTest::newRow("name") << int(CharacterListModel::CharNameColumn)
                          << QStringList{"Ария", "ВЫ", "Лиана", "Манекен", "Страж", "Элементаль огня"}
                          << Qt::AscendingOrder;
    QTest::newRow("total") << int(CharacterListModel::DmgAllColumn)
                           << QStringList{"Лиана", "ВЫ", "Ария", "Манекен", "Элементаль огня", "Страж"}
                           << Qt::DescendingOrder;
    QTest::newRow("skills") << int(CharacterListModel::CharDamageColumn)
                            << QStringList{"Лиана", "ВЫ", "Манекен", "Элементаль огня", "Страж", "Ария"}
                            << Qt::DescendingOrder;
    // The damage per second is the total over one time in combat, so it orders as the total does.
    QTest::newRow("damage per second")
        << int(CharacterListModel::DpsColumn)
        << QStringList{"Лиана", "ВЫ", "Ария", "Манекен", "Элементаль огня", "Страж"} << Qt::DescendingOrder;
    // Equal values keep their order, so the rows without DoT damage stay as they were.
    QTest::newRow("dots") << int(CharacterListModel::CharDotsColumn)
                          << QStringList{"Ария", "Лиана", "Манекен", "Страж", "ВЫ", "Элементаль огня"}
                          << Qt::DescendingOrder;
    // Rows without a rate come last.
    QTest::newRow("critical") << int(CharacterListModel::CriticalColumn)
                              << QStringList{"Ария", "Лиана", "ВЫ", "Манекен", "Страж", "Элементаль огня"}
                              << Qt::DescendingOrder;
}

void DBGridTest::titleClickSortsOneWayAndMarksTheColumn() {
    QFETCH(int, column);
    QFETCH(QStringList, order);
    QFETCH(Qt::SortOrder, marker);
    // The DoT columns are hidden after init, and a hidden title cannot be clicked, so they are
    // shown for the "dots" row.
    grid_->setDotColumnsVisible(true);
    clickTitle(column);
    // Checks both the table's own order and the order the grid shows, so sorting one without the
    // other fails.
    QCOMPARE(NamesOf(mtList_), order);
    QCOMPARE(shownNames(), order);
    QCOMPARE(titles()->markerColumn(), column);
    QCOMPARE(titles()->markerOrder(), marker);

    // The same title again sorts the same way and keeps the same marker.
    clickTitle(column);
    QCOMPARE(NamesOf(mtList_), order);
    QCOMPARE(titles()->markerColumn(), column);
    QCOMPARE(titles()->markerOrder(), marker);
}

void DBGridTest::titleClickFollowsTheFieldOfAMovedColumn() {
    QHeaderView* header = grid_->horizontalHeader();
    header->moveSection(header->visualIndex(CharacterListModel::CriticalColumn), 0);
    // Checks, two pixels into the moved section, that the header maps that position to the
    // critical column itself, so the click sorts by that field.
    QCOMPARE(header->logicalIndexAt(header->sectionViewportPosition(CharacterListModel::CriticalColumn) + 2),
             int(CharacterListModel::CriticalColumn));
    QCOMPARE(header->visualIndex(CharacterListModel::CriticalColumn), 0);
    clickTitle(CharacterListModel::CriticalColumn);
    QCOMPARE(NamesOf(mtList_), QStringList({"Ария", "Лиана", "ВЫ", "Манекен", "Страж", "Элементаль огня"}));
    QCOMPARE(titles()->markerColumn(), int(CharacterListModel::CriticalColumn));
    QCOMPARE(titles()->markerOrder(), Qt::DescendingOrder);
}

// Moves the marker back to total damage without a title click; only the marker is checked here,
// not the table's order.
void DBGridTest::markTotalDamageSortedMovesTheMarker() {
    clickTitle(CharacterListModel::CharNameColumn);
    QCOMPARE(titles()->markerColumn(), int(CharacterListModel::CharNameColumn));
    grid_->MarkTotalDamageSorted();
    QCOMPARE(titles()->markerColumn(), int(CharacterListModel::DmgAllColumn));
    QCOMPARE(titles()->markerOrder(), Qt::DescendingOrder);
}

void DBGridTest::markerIsDrawnOnTheMarkedTitleOnly() {
    // The right end of the name title, where a marker stands; the title's text is centred far from it.
    QHeaderView* header = grid_->horizontalHeader();
    const int name = CharacterListModel::CharNameColumn;
    // The last pixel column of the name title.
    const int right = header->sectionViewportPosition(name) + header->sectionSize(name) - 1;
    const QColor ink = header->palette().color(QPalette::ButtonText);
    // The rows of the marker area that hold ink, with how many inked pixels each has.
    auto inkedRows = [&] {
        const QImage image = grabHeader();
        QList<int> widths;
        // Scans from right - 20 to right - 2, leaving out two pixel rows at the top and bottom and
        // the right border. A tolerance of 60 admits the marker's antialiased edges.
        for (int y = 2; y < image.height() - 2; ++y) {
            int inked = 0;
            for (int x = right - 20; x < right - 1; ++x)
                if (SameColour(image.pixel(x, y), ink.rgb(), 60))
                    ++inked;
            if (inked > 0)
                widths << inked;
        }
        return widths;
    };
    // Before any click the marker is on total damage, so the name title has no ink at its right
    // end.
    QVERIFY(inkedRows().isEmpty());
    clickTitle(name);
    const QList<int> ascending = inkedRows();
    QVERIFY(ascending.size() >= 2);
    // Rows are listed top to bottom, so a narrower first row and a wider last row mean a shape
    // widening downward, that is, a triangle pointing up.
    QVERIFY2(ascending.first() < ascending.last(), "an ascending marker points up");
    grid_->MarkTotalDamageSorted();
    QVERIFY(inkedRows().isEmpty());
}

void DBGridTest::upperTitleSpansTheVisibleDamageColumns() {
    QHeaderView* header = grid_->horizontalHeader();
    const int total = CharacterListModel::DmgAllColumn;
    const int perSecond = CharacterListModel::DpsColumn;
    const int skills = CharacterListModel::CharDamageColumn;
    const int dots = CharacterListModel::CharDotsColumn;
    auto left = [header](int column) { return header->sectionViewportPosition(column); };
    auto right = [header](int column) {
        return header->sectionViewportPosition(column) + header->sectionSize(column);
    };
    // Just below the top edge of the header, above the text of the upper titles.
    const int upperRow = 2;
    // Three pixels above the bottom, inside the lower titles.
    const int lowerRow = header->height() - 3;

    // DoT columns hidden: the upper cell stands over the total and the damage per second, and its right
    // edge is drawn.
    QCOMPARE(header->visualIndex(perSecond), header->visualIndex(total) + 1);
    QCOMPARE(titles()->lowerTitle(perSecond), QStringLiteral("ДПС"));
    for (const int column : {total, perSecond}) {
        const QRect cell = titles()->upperCellRect(column);
        QCOMPARE(cell.left(), left(total));
        // A QRect's right() is one less than left plus width, so +1 gives the end to compare with
        // the section's right edge.
        QCOMPARE(cell.right() + 1, right(perSecond));
    }
    QImage image = grabHeader();
    // Just inside the total's right end, the upper row matches the cell's interior, so no border
    // is drawn there; at per second's right end it differs, where the cell's border is.
    QVERIFY(SameColour(image.pixel(right(total) - 1, upperRow), image.pixel(left(total) + 3, upperRow)));
    QVERIFY(!SameColour(image.pixel(right(perSecond) - 1, upperRow), image.pixel(left(total) + 3, upperRow)));

    // DoT columns shown: one upper cell across the four, with no edge between them above, while the
    // lower titles keep their own edges.
    grid_->setDotColumnsVisible(true);
    // Lets the header lay out the newly shown sections before their positions are read.
    QCoreApplication::processEvents();
    for (const int column : {total, perSecond, skills, dots}) {
        const QRect cell = titles()->upperCellRect(column);
        QCOMPARE(cell.left(), left(total));
        QCOMPARE(cell.right() + 1, right(dots));
    }
    image = grabHeader();
    for (const int border : {right(total) - 1, right(perSecond) - 1, right(skills) - 1}) {
        QVERIFY(SameColour(image.pixel(border, upperRow), image.pixel(left(total) + 3, upperRow)));
        // In the lower row each border pixel differs from the pixel three to its left, so every
        // lower title keeps its own edge.
        QVERIFY(!SameColour(image.pixel(border, lowerRow), image.pixel(border - 3, lowerRow)));
    }
    QVERIFY(!SameColour(image.pixel(right(dots) - 1, upperRow), image.pixel(left(total) + 3, upperRow)));
    // A one-level title has no upper cell.
    QVERIFY(titles()->upperCellRect(CharacterListModel::CharNameColumn).isEmpty());
}

// With the DoT column moved to the front, the upper title splits into one cell over the DoT column
// alone and one from total to skills.
void DBGridTest::upperTitleSplitsWhenMovedColumnsAreApart() {
    grid_->setDotColumnsVisible(true);
    QHeaderView* header = grid_->horizontalHeader();
    header->moveSection(header->visualIndex(CharacterListModel::CharDotsColumn), 0);
    auto span = [header](int first, int last) {
        const int left = header->sectionViewportPosition(first);
        // The expected cell covers the top half of the header, from the first section's left edge
        // to the last section's right end.
        return QRect(left, 0, header->sectionViewportPosition(last) + header->sectionSize(last) - left,
                     header->height() / 2);
    };
    QCOMPARE(titles()->upperCellRect(CharacterListModel::CharDotsColumn),
             span(CharacterListModel::CharDotsColumn, CharacterListModel::CharDotsColumn));
    QCOMPARE(titles()->upperCellRect(CharacterListModel::DmgAllColumn),
             span(CharacterListModel::DmgAllColumn, CharacterListModel::CharDamageColumn));

    // Moved back next to the others, it joins them again.
    header->moveSection(0, header->visualIndex(CharacterListModel::CharDamageColumn));
    // Moving from visual 0 to the skills column's visual index puts the DoT column just after
    // skills, because skills slides one place left when the DoT column leaves the front. The
    // joined cell then ends at the DoT column.
    QCOMPARE(titles()->upperCellRect(CharacterListModel::DmgAllColumn),
             span(CharacterListModel::DmgAllColumn, CharacterListModel::CharDotsColumn));
}

// A fight's table shown in the grid: the columns stay as the user left them, and the titles sort the
// table shown, not the one shown before.
void DBGridTest::anotherTableKeepsTheColumnsAndTakesTheTitleClicks() {
    grid_->setDotColumnsVisible(true);
    QHeaderView* header = grid_->horizontalHeader();
    header->moveSection(header->visualIndex(CharacterListModel::CriticalColumn), 0);
    // Widths are kept by logical column, to be compared after the table is swapped.
    QList<int> widths;
    for (int column = 0; column < CharacterListModel::ColumnCount; ++column)
        widths << header->sectionSize(column);

    CharacterTable& fight = otherList_;
    fight.Clear();
    fight.Append(Character(5, "Ария", 10));
    fight.Append(Character(6, "Борей", 20));
    fight.SetCurrent(1);
    grid_->characterModel()->setTable(fight);
    QCOMPARE(shownNames(), QStringList({"Ария", "Борей"}));
    // The grid's current row follows the table's current row, which was set to 1 before the swap.
    QCOMPARE(grid_->currentIndex().row(), 1);
    QVERIFY(grid_->dotColumnsVisible());
    QCOMPARE(header->visualIndex(CharacterListModel::CriticalColumn), 0);
    for (int column = 0; column < CharacterListModel::ColumnCount; ++column)
        QCOMPARE(header->sectionSize(column), widths[column]);

    const QStringList before = NamesOf(mtList_);
    clickTitle(CharacterListModel::DmgAllColumn);
    // The click sorts the table that is shown, by total descending: Борей's 20 comes before Ария's
    // 10, and mtList_ keeps its order.
    QCOMPARE(NamesOf(fight), QStringList({"Борей", "Ария"}));
    QCOMPARE(NamesOf(mtList_), before);

    grid_->characterModel()->setTable(mtList_);
    QCOMPARE(shownNames(), before);
}

// Classes 0, 7 and 12 have an icon. 18 and -1 lie outside the image list, so their cell is
// expected to show only its background.
void DBGridTest::classColumnsDrawTheirIcon_data() {
    QTest::addColumn<int>("charClass");
    QTest::addColumn<bool>("hasIcon");
    QTest::newRow("question mark") << 0 << true;
    QTest::newRow("player class") << 7 << true;
    QTest::newRow("summon plus") << 12 << true;
    QTest::newRow("no such icon") << 18 << false;
    QTest::newRow("negative") << -1 << false;
}

void DBGridTest::classColumnsDrawTheirIcon() {
    QFETCH(int, charClass);
    QFETCH(bool, hasIcon);
    mtList_.Clear();
    mtList_.Append(Character(charClass, "Ария", 10));
    mtList_.Append(Character(1, "Борей", 5));
    // The current cell is elsewhere, so the icon's cell has its plain background.
    grid_->setCurrentIndex(grid_->model()->index(1, CharacterListModel::CharNameColumn));
    QCoreApplication::processEvents();

    // The class cell of row 0 holds the class under test.
    const QModelIndex index = grid_->model()->index(0, CharacterListModel::CharClassColumn);
    // The cell as the view paints it: its visual rectangle, which leaves out the grid line at its right
    // and bottom.
    const QRect cell = grid_->visualRect(index);
    const QImage shown = grid_->viewport()->grab().toImage();
    // The background is sampled one pixel inside the cell's top left corner, away from the centred
    // icon.
    const QRgb background = shown.pixel(cell.left() + 1, cell.top() + 1);
    // The icon's expected place is a kSize square centred in the cell.
    const QRect target =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(ImgList::kSize, ImgList::kSize), cell);
    QImage expected(target.size(), QImage::Format_ARGB32);
    // Drawing the pixmap over the filled background blends any transparent icon pixels onto the
    // same background the grid paints.
    expected.fill(background);
    if (hasIcon) {
        QPainter painter(&expected);
        painter.drawPixmap(0, 0, images_->pixmap(charClass));
    }
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            QVERIFY2(SameColour(shown.pixel(target.left() + x, target.top() + y), expected.pixel(x, y)),
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
    // The class cell shows only the icon; its display text is empty.
    QCOMPARE(index.data().toString(), QString());
}

// Each image must be a kSize square and differ from every earlier one. Pixmaps at kCount and at -1
// are expected to be null, as for the class cells with no icon.
void DBGridTest::imgListHoldsEighteenDistinctIcons() {
    QList<QImage> seen;
    for (int index = 0; index < ImgList::kCount; ++index) {
        const QImage image = images_->pixmap(index).toImage();
        QCOMPARE(image.size(), QSize(ImgList::kSize, ImgList::kSize));
        QVERIFY2(!seen.contains(image), qPrintable(QString::number(index)));
        seen << image;
        QVERIFY(!images_->icon(index).isNull());
    }
    QVERIFY(images_->pixmap(ImgList::kCount).isNull());
    QVERIFY(images_->pixmap(-1).isNull());
}

void DBGridTest::dataLinkOffShowsNoRowsAndOnBringsBackTheCurrentRow() {
    mtList_.SetCurrent(3);  // "ВЫ"
    // Setting the table's current row moves the grid's current cell.
    QCOMPARE(grid_->currentIndex().row(), 3);

    grid_->DataSource().setEnabled(false);
    QCOMPARE(grid_->model()->rowCount(), 0);
    // The row indicator is emptied too.
    QCOMPARE(grid_->verticalHeader()->count(), 0);
    // While off, the grid does not follow the table.
    mtList_.Append(Character(3, "Борей", 100));
    mtList_.Sort("CharName Asc");
    mtList_.SetCurrent(4);
    QCOMPARE(grid_->model()->rowCount(), 0);

    // Turning the link back on shows the table as it is now, sorted and with Борей in it. It also
    // puts the current cell, selected, on the table's current row 4.
    grid_->DataSource().setEnabled(true);
    QCOMPARE(shownNames(), NamesOf(mtList_));
    QCOMPARE(grid_->currentIndex().row(), 4);
    QVERIFY(grid_->selectionModel()->isSelected(grid_->currentIndex()));
}

void DBGridTest::filterHidesClassZeroRows() {
    mtList_.SetFiltered(true);
    // Class 0 rows, Манекен and Страж, are left out of the six that FillList adds.
    QCOMPARE(shownNames(), QStringList({"Лиана", "ВЫ", "Элементаль огня", "Ария"}));
    mtList_.SetFiltered(false);
    QCOMPARE(grid_->model()->rowCount(), 6);
}

void DBGridTest::columnsShareTheWidthByTheirLayoutWidths() {
    QHeaderView* header = grid_->horizontalHeader();
    auto shownWidth = [&] {
        int sum = 0;
        for (int column = 0; column < CharacterListModel::ColumnCount; ++column)
            if (!header->isSectionHidden(column))
                sum += header->sectionSize(column);
        return sum;
    };
    // Widths go up and then down, each with the DoT columns hidden and then shown, so growing,
    // shrinking and a change of visible columns must all leave the columns filling the viewport.
    for (const int hostWidth : {425, 700, 460}) {
        for (const bool dots : {false, true}) {
            host_->resize(hostWidth, 400);
            grid_->setDotColumnsVisible(dots);
            QCoreApplication::processEvents();
            QCOMPARE(shownWidth(), grid_->viewport()->width());
            // Name against class: 205 to 30, give or take the rounding of each, unless the class column's
            // share falls below the narrowest a column gets, where it is held.
            const int classWidth = header->sectionSize(CharacterListModel::CharClassColumn);
            QVERIFY(classWidth >= header->minimumSectionSize());
            if (classWidth > header->minimumSectionSize()) {
                const double ratio =
                    double(header->sectionSize(CharacterListModel::CharNameColumn)) / classWidth;
                // 205 to 30 is about 6.83; the tolerance of 0.4 allows for rounding in a narrow
                // column.
                QVERIFY2(std::abs(ratio - 205.0 / 30.0) < 0.4, qPrintable(QString::number(ratio)));
            }
            // Name against the critical rate: 205 to 50.
            const double ratio = double(header->sectionSize(CharacterListModel::CharNameColumn)) /
                                 header->sectionSize(CharacterListModel::CriticalColumn);
            // 205 to 50 is 4.1; the tolerance is tighter because one pixel of rounding shifts this
            // ratio less.
            QVERIFY2(std::abs(ratio - 205.0 / 50.0) < 0.2, qPrintable(QString::number(ratio)));
            // Columns that fill the width exactly leave nothing to scroll.
            QVERIFY(!grid_->horizontalScrollBar()->isVisible());
        }
    }
    // Hidden and shown again, a column keeps its share.
    QCOMPARE(grid_->columnWeight(CharacterListModel::CharDotsColumn), 50);
    // The loop ended with the DoT columns shown, after they had been hidden and shown several
    // times.
    QVERIFY(!header->isSectionHidden(CharacterListModel::CharDotsColumn));
}

void DBGridTest::userResizeKeepsTheColumnsFillingTheWidth() {
    QHeaderView* header = grid_->horizontalHeader();
    const int name = CharacterListModel::CharNameColumn;
    const int before = header->sectionSize(name);
    header->resizeSection(name, before + 40);  // as a drag of the title border does
    QCOMPARE(header->sectionSize(name), before + 40);
    int sum = 0;
    for (int column = 0; column < CharacterListModel::ColumnCount; ++column)
        if (!header->isSectionHidden(column))
            sum += header->sectionSize(column);
    // The other columns give up the 40 pixels, so the visible columns still fill the viewport
    // exactly.
    QCOMPARE(sum, grid_->viewport()->width());
    // The columns left of it keep their width.
    const int classWidth = header->sectionSize(CharacterListModel::CharClassColumn);
    header->resizeSection(name, before + 20);
    // The second resize narrows the name column by 20, and the class column to its left keeps its
    // width.
    QCOMPARE(header->sectionSize(CharacterListModel::CharClassColumn), classWidth);
}

void DBGridTest::clickedCellBecomesTheTablesCurrentRow() {
    const QModelIndex cell = grid_->model()->index(2, CharacterListModel::CharNameColumn);
    QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier, grid_->visualRect(cell).center());
    // Clicking row 2, Страж, sets the table's current position.
    QCOMPARE(mtList_.Current(), std::size_t{2});
    mtList_.SetFiltered(true);  // "Страж" is hidden; the first row shown becomes current
    QCOMPARE(grid_->currentIndex().row(), 0);
    // Лиана is row 0 of the filtered view but position 1 in the table, so Current counts all the
    // table's rows, hidden ones included.
    QCOMPARE(mtList_.Current(), std::size_t{1});
}

void DBGridTest::rowIndicatorMarksTheCurrentRow() {
    mtList_.SetCurrent(2);
    // Lets the indicator repaint for the new current row before it is grabbed.
    QCoreApplication::processEvents();
    QHeaderView* indicator = grid_->verticalHeader();
    const QImage image = indicator->viewport()->grab().toImage();
    const QColor mark = indicator->palette().color(QPalette::ButtonText);
    auto marked = [&](int row) {
        const int top = indicator->sectionViewportPosition(row);
        for (int y = top; y < top + indicator->sectionSize(row); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (SameColour(image.pixel(x, y), mark.rgb(), 8))
                    return true;
        return false;
    };
    // Only row 2, the current row, may hold a pixel within 8 of the ButtonText colour; every other
    // row must have none.
    for (int row = 0; row < 6; ++row)
        QCOMPARE(marked(row), row == 2);
}

void DBGridTest::findDialogMovesTheCurrentCell() {
    // Starts on row 0, Манекен, so each search goes on from a known cell.
    grid_->setCurrentIndex(grid_->model()->index(0, CharacterListModel::CharNameColumn));
    QTest::keyClick(grid_, Qt::Key_F, Qt::ControlModifier);
    ui::FindDialog* find = grid_->findDialog();
    QVERIFY(find);
    QVERIFY(find->isVisible());
    QVERIFY(!find->isModal());

    struct Step {
        const char* text;
        bool matchCase;
        bool found;
        int row;  // of the current cell afterwards
        int column;
    };
    // Each search goes on from the cell after the current one, row by row: the second "00" passes
    // Страж's 700 and reaches ВЫ's 9800. A search that finds nothing leaves the current cell where
    // it was.
    const Step steps[] = {
        {"лиа", false, true, 1, CharacterListModel::CharNameColumn},
        {"00", false, true, 2, CharacterListModel::DmgAllColumn},  // "700", the total of "Страж"
        {"00", false, true, 3, CharacterListModel::DmgAllColumn},  // then "9800"
        {"лиана", true, false, 3, CharacterListModel::DmgAllColumn},
        {"Лиана", true, true, 1, CharacterListModel::CharNameColumn},  // wrapping round to the top
    };
    for (const Step& step : steps) {
        find->textBox()->setText(QString::fromUtf8(step.text));
        find->matchCaseBox()->setChecked(step.matchCase);
        QTest::mouseClick(find->findNextButton(), Qt::LeftButton);
        // An empty result text means that the search found a match.
        QVERIFY2(find->resultText().isEmpty() == step.found, step.text);
        QCOMPARE(grid_->currentIndex().row(), step.row);
        QCOMPARE(grid_->currentIndex().column(), step.column);
    }
    // The last match, Лиана, also moved the table's current position to 1.
    QCOMPARE(mtList_.Current(), std::size_t{1});
    // Hidden so the dialog does not stay open over the tests that follow.
    find->hide();
}

TALLY_GUI_TEST_MAIN(DBGridTest)
#include "db_grid_test.moc"

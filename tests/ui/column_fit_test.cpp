// Relative column widths: sharing a width by weights, and a user's resize absorbed by the columns to
// the right of the resized one.

#include "grid/column_fit.h"
#include "gui_test_main.h"

using Widths = std::vector<int>;
// Registers the vector type with Qt's meta-type system, which QTest::addColumn and QFETCH need in
// order to carry widths through the data tables.
Q_DECLARE_METATYPE(Widths)

class ColumnFitTest : public QObject {
    Q_OBJECT

  private slots:
    void fitSharesTheTotalByWeight_data();
    void fitSharesTheTotalByWeight();
    void fitKeepsColumnsAtTheMinimum_data();
    void fitKeepsColumnsAtTheMinimum();
    void resizeIsAbsorbedOnTheRight_data();
    void resizeIsAbsorbedOnTheRight();
};

void ColumnFitTest::fitSharesTheTotalByWeight_data() {
    QTest::addColumn<Widths>("weights");
    QTest::addColumn<int>("total");
    QTest::addColumn<Widths>("widths");
    // The weights already add up to the total, so each column is expected to get exactly its
    // weight.
    QTest::newRow("layout widths fit exactly") << Widths{30, 205, 64, 50} << 349 << Widths{30, 205, 64, 50};
    QTest::newRow("twice as wide") << Widths{30, 205, 64, 50} << 698 << Widths{60, 410, 128, 100};
    // Each share is 10/3, yet the expected widths still add up to 10, with the leftover pixel
    // going to the middle column.
    QTest::newRow("rounding loses no pixel") << Widths{1, 1, 1} << 10 << Widths{3, 4, 3};
    // With every weight zero, the expected widths are an equal split of the total.
    QTest::newRow("no weights share equally") << Widths{0, 0} << 10 << Widths{5, 5};
    QTest::newRow("no columns") << Widths{} << 100 << Widths{};
    QTest::newRow("no room") << Widths{10, 20} << 0 << Widths{0, 0};
}

void ColumnFitTest::fitKeepsColumnsAtTheMinimum_data() {
    QTest::addColumn<Widths>("weights");
    QTest::addColumn<int>("total");
    QTest::addColumn<Widths>("widths");
    // Minimum 16.
    QTest::newRow("room for all") << Widths{30, 205, 64, 50} << 349 << Widths{30, 205, 64, 50};
    // 10/210 of 100 is about 5, which is under the minimum of 16, so that column is held at 16 and
    // the other takes the remaining 84.
    QTest::newRow("a narrow column held") << Widths{10, 200} << 100 << Widths{16, 84};
    // 10/370 of 100 is about 3, so the first column is held at 16. The remaining 84, shared 60 to
    // 300, gives the second column 14, which is still under 16, so it is held too and the last
    // column takes 68.
    QTest::newRow("held in a second round") << Widths{10, 60, 300} << 100 << Widths{16, 16, 68};
    // A total of 40 cannot give three columns 16 each, so the expected widths ignore the weights
    // and split 40 as 13, 14 and 13.
    QTest::newRow("too narrow for all") << Widths{1, 50, 50} << 40 << Widths{13, 14, 13};
}

void ColumnFitTest::fitKeepsColumnsAtTheMinimum() {
    QFETCH(Widths, weights);
    QFETCH(int, total);
    QFETCH(Widths, widths);
    // The third argument is the minimum width, which is 16 for every row of this table.
    QCOMPARE(tally::ui::FitWidths(weights, total, 16), widths);
}

void ColumnFitTest::fitSharesTheTotalByWeight() {
    QFETCH(Widths, weights);
    QFETCH(int, total);
    QFETCH(Widths, widths);
    // Called without a minimum, and the "no room" row expects widths of zero.
    QCOMPARE(tally::ui::FitWidths(weights, total), widths);
}

// In each row only the columns to the right of the index change, and the widths still add up to
// 400. For "wider", 40 more for column 1 leaves 130 to share 70 to 100, which gives 54 and 76.
void ColumnFitTest::resizeIsAbsorbedOnTheRight_data() {
    QTest::addColumn<Widths>("before");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("width");
    QTest::addColumn<Widths>("after");
    // Total 400, minimum 10.
    QTest::newRow("wider") << Widths{30, 200, 70, 100} << 1 << 240 << Widths{30, 240, 54, 76};
    // Column 1 at 160 leaves 210 for the columns to its right, shared 70 to 100 as 86 and 124.
    QTest::newRow("narrower") << Widths{30, 200, 70, 100} << 1 << 160 << Widths{30, 160, 86, 124};
    // The two columns to the right keep at least 10 each, so column 1 stops at 400 - 30 - 20 =
    // 350.
    QTest::newRow("as wide as the others allow")
        << Widths{30, 200, 70, 100} << 1 << 390 << Widths{30, 350, 10, 10};  // 8 and 12 by weight
    // Column 0 is held at 10, and the 390 left is shared 200 to 70 to 100 as 211, 74 and 105.
    QTest::newRow("not below the minimum") << Widths{30, 200, 70, 100} << 0 << 2 << Widths{10, 211, 74, 105};
    // There is no column to its right to absorb a change, so the last column stays at 100 whatever
    // width is asked for.
    QTest::newRow("the last column fills the rest")
        << Widths{30, 200, 70, 100} << 3 << 50 << Widths{30, 200, 70, 100};
}

void ColumnFitTest::resizeIsAbsorbedOnTheRight() {
    QFETCH(Widths, before);
    QFETCH(int, index);
    QFETCH(int, width);
    QFETCH(Widths, after);
    // The total of 400 and the minimum of 10 hold for every row; the index is fetched as int and
    // cast to the size type the function takes.
    QCOMPARE(tally::ui::AbsorbResize(before, static_cast<std::size_t>(index), width, 400, 10), after);
}

TALLY_GUI_TEST_MAIN(ColumnFitTest)
#include "column_fit_test.moc"

/*
 * Checks that one compute in the arbitrary-curve window, on a straight from chainage 0 to 100 at a
 * 20 interval, announces its writes with exactly one ContentsChanged signal and one display-role
 * dataChanged range, and raises the file's modified flag.
 */
#include "route/ArbitraryCurveWindow.h"
#include "support/WindowFixture.h"
#include "toolframe/WindowKind.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <tuple>

TEST(ArbitraryCurveUpdates, AComputeTellsTheGridOnceAndMarksTheWindowChanged)
{
    WindowFixture<ArbitraryCurveWindow> f;
    for (const auto& [row, col, text] : {std::tuple{3, 1, "0"}, {3, 2, "100"}, {3, 3, "1000"}, {3, 4, "500"},
                                         {3, 6, "5"}, {5, 3, "20"}, {5, 4, "30°0′0″"}})
        f.Set(row, col, QString::fromUtf8(text));
    auto& modified = f.state.FileState(WindowKind::ArbitraryCurve).modified;
    // Zeroed first, so the final check shows that the compute itself set the flag to 1.
    modified = 0;
    QSignalSpy data(&f.grid(), &Sheet::dataChanged);
    QSignalSpy contents(&f.grid(), &Sheet::ContentsChanged);

    ASSERT_TRUE(f.Run("OnComputeClicked"));

    // Rows 7 to 13: S, the four stakes between, E, then E again, cleared.
    EXPECT_EQ(f.Text(12, 1), "K0+100");
    EXPECT_EQ(f.Text(13, 1), "");
    EXPECT_EQ(contents.count(), 1);
    QList<QModelIndex> textRange;
    for (const QList<QVariant>& signal : data)
        if (signal.at(2).value<QList<int>>().contains(Qt::DisplayRole))
            textRange << signal.at(0).value<QModelIndex>() << signal.at(1).value<QModelIndex>();
    ASSERT_EQ(textRange.size(), 2);
    // Sheet indices are zero-based, while Set and Text take one-based rows and columns.
    EXPECT_EQ(textRange[0], f.grid().index(5, 0));  // row 6, the headers
    // Row 13, the cleared closing row, over all columns.
    EXPECT_EQ(textRange[1], f.grid().index(12, f.grid().ColumnCount() - 1));
    EXPECT_EQ(modified, 1);
}

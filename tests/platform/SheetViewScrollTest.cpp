// A grid reaching below its parent's lower edge still scrolls every row into sight.
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// The view sits at y = 200 with height 400 inside a 400-high parent, so its lower 200 pixels lie
// below the parent's edge. The tests expect the scroll range to grow by that hidden part.
struct HalfHiddenView : ::testing::Test {
    QWidget parent;
    Sheet sheet{60, 10};
    SheetView* view = new SheetView(&sheet, &parent);
    void SetUp() override
    {
        parent.resize(600, 400);
        view->setGeometry(5, 200, 590, 400);
        parent.show();
    }
    // Takes a 1-based row and column and maps the cell's rectangle from viewport coordinates into
    // the parent's. There it can be checked against the visible band from 200 to parent.height() -
    // 1.
    QRect InParent(int row, int col) const
    {
        const QRect rect = view->visualRect(sheet.index(row - 1, col - 1));
        return QRect(view->viewport()->mapTo(&parent, rect.topLeft()), rect.size());
    }
    void ScrollToEnd() { view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum()); }
};
}  // namespace

TEST_F(HalfHiddenView, LastRowReachesAboveTheParentsEdge)
{
    ScrollToEnd();
    const QRect last = InParent(60, 1);
    EXPECT_GE(last.top(), 200);
    EXPECT_LE(last.bottom(), parent.height() - 1);
}

TEST_F(HalfHiddenView, ArrowKeysKeepTheCurrentCellAboveTheEdge)
{
    view->setFocus();
    view->setCurrentIndex(sheet.index(0, 0));
    // The row counts are 1-based, while currentIndex is 0-based, hence row - 1. Each step must
    // leave the new current cell inside the visible band.
    for (int row = 2; row <= 60; ++row) {
        QTest::keyClick(view, Qt::Key_Down);
        ASSERT_EQ(view->currentIndex().row(), row - 1);
        const QRect cell = InParent(row, 1);
        ASSERT_GE(cell.top(), 200) << row;
        ASSERT_LE(cell.bottom(), parent.height() - 1) << row;
    }
    for (int row = 59; row >= 1; --row) {
        QTest::keyClick(view, Qt::Key_Up);
        const QRect cell = InParent(row, 1);
        ASSERT_GE(cell.top(), 200) << row;
        ASSERT_LE(cell.bottom(), parent.height() - 1) << row;
    }
}

// Growing the parent to 700 uncovers the hidden 200 pixels, so the maximum drops by 200. With the
// parent back at 400, moving the view to y = 100 leaves 100 + 400 - 400 = 100 pixels hidden, so
// the maximum is plain + 100.
TEST_F(HalfHiddenView, RangeFollowsTheParentsHeight)
{
    const int stretched = view->verticalScrollBar()->maximum();
    parent.resize(600, 700);
    const int plain = view->verticalScrollBar()->maximum();
    EXPECT_EQ(stretched - plain, 200);
    parent.resize(600, 400);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), stretched);
    view->move(5, 100);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), plain + 100);
}

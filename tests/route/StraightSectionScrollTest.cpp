// The layout's grid box reaches below the window; its last row still scrolls into sight.
#include "platform/SheetView.h"
#include "route/StraightSectionWindow.h"
#include "support/WindowFixture.h"

#include <QScrollBar>
#include <gtest/gtest.h>

TEST(StraightSectionScroll, LastRowScrollsAboveTheWindowsLowerEdge)
{
    WindowFixture<StraightSectionWindow> f;
    f.window->show();
    SheetView* view = f.window->GridView();
    // The test only means something if the grid box really reaches past the lower edge of the
    // view's parent.
    ASSERT_GT(f.window->GridBox().bottom(), view->parentWidget()->height());
    ASSERT_EQ(f.grid().RowCount(), 60);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // Row 59 is the last of the 60 rows; scrolled to the maximum, its rectangle must not be empty
    // and its lower left corner must lie above the window's and the parent's lower edges.
    const QRect rect = view->visualRect(f.grid().index(59, 0));
    const QPoint bottom = view->viewport()->mapTo(f.window.get(), rect.bottomLeft());
    EXPECT_FALSE(rect.isEmpty());
    EXPECT_LT(bottom.y(), f.window->height());
    EXPECT_LT(view->viewport()->mapTo(view->parentWidget(), rect.bottomLeft()).y(), view->parentWidget()->height());
}

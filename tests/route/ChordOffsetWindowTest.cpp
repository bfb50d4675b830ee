/*
 * Tests for the chord-offset stake-out window, each run through a WindowFixture that holds the
 * window, its grid and a recording ui. A test types the radius, chord length and division count
 * into column 2 of rows 2 to 4. It then runs the compute, either by clicking the button or through
 * Run("OnComputeClicked"). Finally it reads back grid texts and the recorded messages and sounds.
 * Results go in columns 3 and 4 from row 3 down, under headers in row 2. Each case builds a fresh
 * Fixture so that no case sees another's grid.
 */
#include "platform/SheetView.h"
#include "route/ChordOffsetWindow.h"
#include "support/WindowFixture.h"
#include "toolframe/FigureLayout.h"
#include "QStringPrinting.h"
#include "SheetSnapshot.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using Fixture = WindowFixture<ChordOffsetWindow>;

// Fills only the input cells (R in row 2, L in row 3, N in row 4, all in column 2); nothing is
// computed until the compute slot runs.
void Type(Fixture& f, const char* radius, const char* chord, const char* parts)
{
    f.Set(2, 2, radius);
    f.Set(3, 2, chord);
    f.Set(4, 2, parts);
}

}  // namespace

TEST(ChordOffset, TemplateAndFigure)
{
    // Checks the template and the figure of a fixture with nothing typed and no compute run.
    Fixture f;
    EXPECT_EQ(f.Text(1, 1), "圆 曲 线 弦 线 支 距 法 放 样");
    EXPECT_EQ(f.Text(2, 1), "圆半径R:");
    EXPECT_EQ(f.Text(3, 1), "弦长L:");
    EXPECT_EQ(f.Text(4, 1), "等分数N:");
    EXPECT_EQ(f.grid().Style(3, 1).textStyle, 1);
    EXPECT_EQ(f.grid().Style(31, 10).borders, 15);
    EXPECT_EQ(f.grid().Style(32, 1).borders, 0);

    // Widgets are found by object name; the ASSERTs end the test before a null pointer would be
    // dereferenced.
    auto* canvas = f.window->findChild<QWidget*>("画板1");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->x(), 550);
    auto* figure = canvas->findChild<QLabel*>("图片框1");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->pixmap().size(), QSize(707, 517));
    auto* button = f.window->findChild<QPushButton*>("按钮1");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "点此计算");
    EXPECT_EQ(button->pos(), QPoint(600, 30));
}

// The figure stands below the title row, where the window puts it; on a
// narrow screen it shrinks, aspect kept, to end inside the grid's cells
// instead of running past the window. Nothing of it covers the title.
TEST(ChordOffset, FigureIsShownWholeOnEveryScreen)
{
    // The 1920 and 1366 wide screens leave room for the full 707x517 figure at x = 550; at 1024 it
    // must be scaled to fit.
    const struct {
        QSize screen;
        bool fullSize;
    } cases[] = {{{1920, 1080}, true}, {{1366, 768}, true}, {{1024, 768}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        Fixture f;
        // The screen size is set before Open so the layout is computed for it, and show() lets the
        // geometry settle before it is read.
        f.ui.screen = c.screen;
        f.Open();
        f.window->show();
        auto* canvas = f.window->findChild<QWidget*>("画板1");
        auto* figure = canvas->findChild<QLabel*>("图片框1");
        const QRect box = canvas->geometry();
        SheetView& view = *f.window->GridView();
        const QRect title = view.visualRect(view.model()->index(0, 0));
        // visualRect is in viewport coordinates, so the title is mapped into the canvas's parent
        // to compare it with the canvas geometry.
        const QRect titleInParent(view.viewport()->mapTo(canvas->parentWidget(), title.topLeft()), title.size());
        EXPECT_EQ(title.width(), 10 * view.columnWidth(1)) << "the title spans columns 1-10";
        EXPECT_FALSE(box.intersects(titleInParent));
        EXPECT_EQ(box.left(), 550);
        EXPECT_LE(box.top(), titleInParent.bottom() + 1 + 2 * FigureGap) << "just below the title row";
        EXPECT_EQ(figure->geometry(), QRect(QPoint(), box.size()));
        EXPECT_EQ(figure->pixmap().size(), QSize(707, 517));
        QWidget* viewport = f.window->GridView()->viewport();
        // The viewport's right edge in parent coordinates, exclusive; QRect::right() is left +
        // width - 1, hence the + 1 in the comparisons below.
        const int cellsRight = viewport->mapTo(canvas->parentWidget(), QPoint(viewport->width(), 0)).x();
        if (c.fullSize) {
            EXPECT_EQ(box.size(), QSize(707, 517));
            EXPECT_FALSE(figure->hasScaledContents());
        } else {
            // Shrunk no further than the room there is.
            EXPECT_EQ(box.right() + 1, cellsRight);
            EXPECT_TRUE(figure->hasScaledContents());
        }
        // Aspect ratio within a pixel, e.g. a width shrunk to 400 needs a height near 400 * 517 /
        // 707 = 292.5.
        EXPECT_NEAR(box.height(), box.width() * 517.0 / 707.0, 1.0);
        EXPECT_LE(box.right() + 1, cellsRight);
        EXPECT_TRUE(canvas->parentWidget()->rect().contains(box));
    }
}

TEST(ChordOffset, OffsetsFromTheChord)
{
    // The expected rows fit a = L / (2N) and h_i = sqrt(R² - (i a)²) - sqrt(R² - (L/2)²): R = 100,
    // L = 40, N = 4 gives a = 5, h0 = 100 - 97.980 = 2.02 and h1 = 99.875 - 97.980 = 1.90. The
    // last case shows full-width digits with spaces read as 100 and N = 4.9 taken as 4.
    const struct {
        const char* radius;
        const char* chord;
        const char* parts;
        std::vector<std::pair<const char*, const char*>> rows;
    } cases[] = {
        {"100", "40", "4", {{"a=5.000", "h0=2.02"}, {"a=5.000", "h1=1.90"}, {"a=5.000", "h2=1.52"}, {"a=5.000", "h3=0.89"}}},
        {"100", "40", "1", {{"a=20.000", "h0=2.02"}}},
        // A half circle: the rise is the radius.
        {"10", "20", "2", {{"a=5.000", "h0=10.00"}, {"a=5.000", "h1=8.66"}}},
        {"100", "40", "0", {}},
        // An empty N: the headers alone.
        {"100", "40", "", {}},
        // A huge but flat arc: its offsets are still written.
        {"1e15", "40", "1", {{"a=20.000", "h0=0.00"}}},
        {" １００ ", "40", "4.9", {{"a=5.000", "h0=2.02"}, {"a=5.000", "h1=1.90"}, {"a=5.000", "h2=1.52"}, {"a=5.000", "h3=0.89"}}},
    };
    for (const auto& c : cases) {
        Fixture f;
        Type(f, c.radius, c.chord, c.parts);
        f.window->findChild<QPushButton*>("按钮1")->click();
        EXPECT_EQ(f.Text(2, 3), "间距a");
        EXPECT_EQ(f.Text(2, 4), "支距h(i)");
        const int count = static_cast<int>(c.rows.size());
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(f.Text(3 + i, 3), c.rows[i].first) << c.parts << " row " << 3 + i;
            EXPECT_EQ(f.Text(3 + i, 4), c.rows[i].second) << c.parts << " row " << 3 + i;
        }
        // The cell just past the last expected row must be empty; for N = 0 or an empty N that is
        // row 3.
        EXPECT_EQ(f.Text(3 + count, 4), "");
        // A successful compute plays no sound.
        EXPECT_TRUE(f.ui.sounds.isEmpty());
    }
}

TEST(ChordOffset, ARadiusBelowHalfTheChordWritesNothing)
{
    // A valid run fills h0 to h3 first, so the refused run can be seen to leave them in place.
    Fixture f;
    Type(f, "100", "40", "4");
    f.Run("OnComputeClicked");
    // R = 19.99 is below L / 2 = 20, so no circle has this chord.
    Type(f, "19.99", "40", "2");
    f.Run("OnComputeClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"半径不能小于弦长的一半", 0, "提示"}));
    EXPECT_EQ(f.Text(3, 4), "h0=2.02");
    EXPECT_EQ(f.Text(6, 4), "h3=0.89");
}

// A later run with fewer division points, or none, leaves nothing of the
// earlier table below its own; the typed inputs stay.
TEST(ChordOffset, AShorterRunClearsTheRowsOfTheLongerOne)
{
    // After N = 4 has filled rows 3 to 6, the second run with R = 50 writes `rows` rows.
    // Everything below them up to row 8 must be empty.
    const struct {
        const char* parts;
        int rows;
    } cases[] = {{"1", 1}, {"2", 2}, {"0", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts);
        Fixture f;
        Type(f, "100", "40", "4");
        f.Run("OnComputeClicked");
        Type(f, "50", "40", c.parts);
        f.Run("OnComputeClicked");
        for (int r = 3; r < 3 + c.rows; ++r)
            EXPECT_TRUE(f.Text(r, 4).startsWith(QStringLiteral("h%1=").arg(r - 3))) << r;
        for (int r = 3 + c.rows; r <= 8; ++r) {
            EXPECT_EQ(f.Text(r, 3), "") << r;
            EXPECT_EQ(f.Text(r, 4), "") << r;
        }
        EXPECT_EQ(f.Text(2, 2), "50");
        EXPECT_EQ(f.Text(3, 2), "40");
        EXPECT_EQ(f.Text(4, 2), QString::fromUtf8(c.parts));
        EXPECT_EQ(f.Text(4, 1), "等分数N:");
    }
}

// Inputs whose table cannot be held or computed are refused before anything
// is written.
TEST(ChordOffset, HostileInputsAreRefusedUntouched)
{
    // The caption defaults to the one most refusals use; the cases for empty or unreadable cells
    // give their own.
    const struct {
        const char* name;
        const char* radius;
        const char* chord;
        const char* parts;
        const char* message;
        const char* sound;
        const char* caption = "提示";
    } cases[] = {
        {"N at the int limit", "100", "40", "2147483647", "桩数过多", "AlertSound"},
        {"N 1e308", "100", "40", "1e308", "桩数过多", "AlertSound"},
        {"radius squared past double precision", "1e200", "40", "4", "第3行数值太大", "AlertSound"},
        {"all inputs 1e308", "1e308", "1e308", "1e308", "第3行数值太大", "AlertSound"},
        // Finite, but the rise of a half circle this size has no millimetres left.
        {"a half circle of radius 1e15", "1e15", "2e15", "4", "第3行数值太大", "AlertSound"},
        // A cell that is empty or unreadable is named.
        {"no radius", "", "40", "4", "第2行第2列还没有填写", "AlertSound", "提示：填写完整数据"},
        {"a unit after the chord", "100", "40m", "4", "第3行第2列的数字看不懂", "AlertSound", "提示：数字填写有问题"},
        {"a letter before the radius", "R100", "40", "4", "第2行第2列的数字看不懂", "AlertSound", "提示：数字填写有问题"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // A valid table is written first, so any partial write by the refused run would show in
        // the snapshot.
        Type(f, "100", "40", "4");
        f.Run("OnComputeClicked");
        Type(f, c.radius, c.chord, c.parts);
        // The snapshot is taken after typing, so only writes made by the compute can differ from
        // it.
        const SheetSnapshot before(f.grid());
        f.Run("OnComputeClicked");
        ASSERT_TRUE(RefusedWith(f.ui, c.message, c.sound));
        EXPECT_EQ(f.ui.messages[0].caption, QString::fromUtf8(c.caption));
        EXPECT_TRUE(before.Unchanged(f.grid()));
    }
}

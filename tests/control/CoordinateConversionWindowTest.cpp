/*
 * Tests for the window that converts points between a site grid and survey coordinates using a
 * shift (a, b) and a rotation α. The window has two blocks: site-to-survey rows start at row 3 and
 * run from 按钮1, and survey-to-site rows start at row 19 and run from 按钮2. Each test builds a fresh
 * WindowFixture, types inputs into columns 1 to 5 with TypeRows, and fires a button or a named
 * command. It then reads columns 6 and 7 back with ExpectResults. The cases pin the titles and
 * headers, where the figure sits, the arithmetic, where a run stops, and the single message that a
 * refused cell shows.
 */
#include "control/CoordinateConversionWindow.h"
#include "platform/SheetView.h"
#include "support/WindowFixture.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// One table row: the five inputs in the order of columns 1 to 5, then the two expected results for
// columns 6 and 7. An empty string means a blank input cell, or a result cell that must be left
// empty.
struct Conversion {
    const char* x;
    const char* y;
    const char* a;
    const char* b;
    const char* alpha;
    const char* resultX;
    const char* resultY;
};

// Writes each Conversion into consecutive rows from firstRow, columns 1 to 5 only. The result
// fields are never typed, so whatever appears in columns 6 and 7 was written by the window.
void TypeRows(WindowFixture<CoordinateConversionWindow>& f, int firstRow, const std::vector<Conversion>& rows)
{
    int r = firstRow;
    for (const Conversion& c : rows) {
        const char* inputs[] = {c.x, c.y, c.a, c.b, c.alpha};
        for (int col = 1; col <= 5; ++col)
            f.Set(r, col, QString::fromUtf8(inputs[col - 1]));
        ++r;
    }
}

// Checks columns 6 and 7 over the same consecutive rows as TypeRows. Each failure is tagged with
// its row, so a failing table entry can be found.
void ExpectResults(WindowFixture<CoordinateConversionWindow>& f, int firstRow, const std::vector<Conversion>& rows)
{
    int r = firstRow;
    for (const Conversion& c : rows) {
        EXPECT_EQ(f.Text(r, 6), QString::fromUtf8(c.resultX)) << "row " << r;
        EXPECT_EQ(f.Text(r, 7), QString::fromUtf8(c.resultY)) << "row " << r;
        ++r;
    }
}

// Rows 1 and 17 hold the two block titles, and rows 2 and 18 hold their headers. The survey block
// swaps the first two headers and the last two headers of the site block.
TEST(CoordinateConversionWindow, TemplateFigureAndButtons)
{
    WindowFixture<CoordinateConversionWindow> f;
    EXPECT_EQ(f.Text(1, 1), "建 筑 坐 标 系 转 换 成 大 地 坐 标 系");
    EXPECT_EQ(f.Text(17, 1), " 大 地 坐 标 系 转 换 成 建 筑 坐 标 系  ");
    const char* site[] = {"厂区A点坐标Xa", "厂区A点坐标Ya", "原点坐标a", "原点坐标b", "原点方位角α", "A点大地坐标X", "A点大地坐标Y"};
    const char* survey[] = {"A点大地坐标X", "A点大地坐标Y", "原点坐标a", "原点坐标b", "原点方位角α", "厂区A点坐标Xa", "厂区A点坐标Ya"};
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(f.Text(2, c), QString::fromUtf8(site[c - 1]));
        EXPECT_EQ(f.Text(18, c), QString::fromUtf8(survey[c - 1]));
    }
    // Style values are compared as the grid stores them. Row 32 is checked to have no borders, so
    // the bordered range ends at row 31.
    EXPECT_EQ(f.grid().Style(5, 3).alignment, 4);
    EXPECT_EQ(f.grid().Style(31, 10).borders, BorderEdge::All);
    EXPECT_EQ(f.grid().Style(32, 1).borders, 0);

    // The figure label must carry a 394×357 pixmap. Each button is looked up by object name and
    // must sit at its fixed position, y 300 for the site command and y 650 for the survey command.
    auto* figure = f.window->findChild<QLabel*>("图片框1");
    ASSERT_NE(figure, nullptr);
    ASSERT_FALSE(figure->pixmap().isNull());
    EXPECT_EQ(figure->pixmap().size(), QSize(394, 357));
    const struct {
        const char* name;
        const char* caption;
        QPoint at;
    } buttons[] = {{"按钮1", "厂区转大地坐标计算", {80, 300}}, {"按钮2", "大地转厂区坐标计算", {80, 650}}};
    for (const auto& b : buttons) {
        auto* button = f.window->findChild<QPushButton*>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(button->pos(), b.at);
    }
}

// The figure lies over the grid at W - 420 where that leaves the result
// columns 6 and 7 clear; on a narrow screen it moves right of them and shrinks.
TEST(CoordinateConversionWindow, FigureNeverHidesTheResultColumns)
{
    // The 1920-wide screen leaves room, so the figure keeps its fixed box and is not scaled. The
    // 1024-wide screen does not, so the figure is placed elsewhere and its contents are scaled.
    const struct {
        QSize screen;
        bool asPlaced;
    } cases[] = {{{1920, 1080}, true}, {{1024, 768}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen.width());
        WindowFixture<CoordinateConversionWindow> f;
        f.ui.screen = c.screen;
        f.Open();
        f.window->show();
        auto* figure = f.window->findChild<QLabel*>("图片框1");
        const QRect box = figure->geometry();
        if (c.asPlaced) {
            EXPECT_EQ(box, QRect(c.screen.width() - 420, 80, 394, 357));
            EXPECT_FALSE(figure->hasScaledContents());
        } else {
            EXPECT_GE(box.width(), 200);
            EXPECT_TRUE(figure->hasScaledContents());
        }
        EXPECT_EQ(figure->pixmap().size(), QSize(394, 357));
        // Whatever the placement, the pixmap stays 394×357 and the box keeps its aspect ratio
        // within a pixel. For example, at width 200 the height must be about 200·357/394 ≈ 181.
        EXPECT_NEAR(box.height(), box.width() * 357.0 / 394.0, 1.0);
        SheetView* view = f.window->GridView();
        QWidget* client = figure->parentWidget();
        const QRect column7 = view->visualRect(f.grid().index(2, 6));
        // The figure's left edge must lie at least one pixel past the right edge of the column7
        // cell, with both mapped into the figure's parent. Its right edge must stay within the
        // viewport's width, and the whole box within the parent.
        EXPECT_GE(box.left(), view->viewport()->mapTo(client, column7.topRight()).x() + 1);
        const int cellsRight = view->viewport()->mapTo(client, QPoint(view->viewport()->width(), 0)).x();
        EXPECT_LE(box.right() + 1, cellsRight);
        EXPECT_TRUE(client->rect().contains(box));
    }
}

TEST(CoordinateConversionWindow, SiteToSurveyRows)
{
    // The expected values follow X = a + x·cosα − y·sinα and Y = b + x·sinα + y·cosα, with α in
    // degrees and results written to three decimals. At α = 30: X = 1000 + 86.603 − 25 = 1061.603
    // and Y = 2000 + 50 + 43.301 = 2093.301.
    const std::vector<Conversion> rows = {
        {"100", "50", "1000", "2000", "30", "1061.603", "2093.301"},
        {"100", "50", "1000", "2000", "0", "1100.000", "2050.000"},
        {"100", "50", "1000", "2000", "90", "950.000", "2100.000"},
    };
    WindowFixture<CoordinateConversionWindow> f;
    TypeRows(f, 3, rows);
    f.window->findChild<QPushButton*>("按钮1")->click();
    ExpectResults(f, 3, rows);
    // A successful site-to-survey run plays no sound.
    EXPECT_TRUE(f.ui.sounds.isEmpty());
}

TEST(CoordinateConversionWindow, SurveyToSiteInvertsTheExample)
{
    // Feeding the first example's result back with the same a, b and α must return (100, 50). Here
    // dX = 61.603 and dY = 93.301, rotated back by 30°, give 53.35 + 46.65 = 100 and −30.80 +
    // 80.80 = 50.
    const std::vector<Conversion> rows = {{"1061.603", "2093.301", "1000", "2000", "30", "100.000", "50.000"}};
    WindowFixture<CoordinateConversionWindow> f;
    TypeRows(f, 19, rows);
    f.window->findChild<QPushButton*>("按钮2")->click();
    ExpectResults(f, 19, rows);
}

TEST(CoordinateConversionWindow, RunEndsAtAnEmptyRowAndZerosAreData)
{
    const struct {
        int firstRow;
        const char* command;
        std::vector<Conversion> rows;   // results expected, empty where the run has stopped
    } cases[] = {
        // A point on the site X axis (Xa = 0) and one whose survey X comes out 0.
        {3, "OnSiteToGeodeticClicked",
         {{"100", "50", "1000", "2000", "30", "1061.603", "2093.301"},
          {"0", "50", "1000", "2000", "30", "975.000", "2043.301"},
          {"-1000", "0", "1000", "2000", "0", "0.000", "2000.000"},
          {"", "", "", "", "", "", ""},
          {"100", "50", "1000", "2000", "30", "", ""}}},
        {3, "OnSiteToGeodeticClicked", {{"", "", "", "", "", "", ""}, {"100", "50", "1000", "2000", "30", "", ""}}},
        {19, "OnGeodeticToSiteClicked",
         {{"0", "2000", "1000", "2000", "0", "-1000.000", "0.000"},
          {"", "", "", "", "", "", ""},
          {"1061.603", "2093.301", "1000", "2000", "30", "", ""}}},
    };
    // In each case the row after the blank one is fully typed, yet it must get no result, so a run
    // stops at the first blank row. Zeros do not stop it: the third row gives X = 1000 + (−1000) =
    // 0, and the survey block turns X = 0 into x = −1000.
    for (const auto& c : cases) {
        WindowFixture<CoordinateConversionWindow> f;
        TypeRows(f, c.firstRow, c.rows);
        f.Run(c.command);
        ExpectResults(f, c.firstRow, c.rows);
    }
}

TEST(CoordinateConversionWindow, RotationIsDecimalDegreesOrDegreesMinutesSeconds)
{
    // Angles are read alike in decimal degrees and in degrees, minutes and seconds, whether marked
    // with the typographic ′ ″ or the keyboard '. So 30.5, 30°30′0″ and 30°30' give the same
    // result. A negative angle turns the other way: X = 1000 + 86.603 + 25 = 1111.603.
    const std::vector<Conversion> rows = {
        {"100", "50", "1000", "2000", "30.5", "1060.786", "2093.835"},
        {"100", "50", "1000", "2000", "30°30′0″", "1060.786", "2093.835"},
        {"100", "50", "1000", "2000", "30°30'", "1060.786", "2093.835"},
        {"100", "50", "1000", "2000", "-30", "1111.603", "1993.301"},
        // No rotation typed: a pure shift.
        {"100", "50", "1000", "2000", "", "1100.000", "2050.000"},
        {"100", "50", "1000", "2000", " ", "1100.000", "2050.000"},
    };
    WindowFixture<CoordinateConversionWindow> f;
    TypeRows(f, 3, rows);
    f.Run("OnSiteToGeodeticClicked");
    ExpectResults(f, 3, rows);
    // A blank or whitespace-only α acts as zero rotation and raises no message.
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(CoordinateConversionWindow, ACellThatIsRefusedStopsTheRunAndClearsBelow)
{
    // A refused cell's message is its 1-based row and column followed by a fixed text. A result
    // out of range names only the row.
    const QString number = QStringLiteral("的数字看不懂啊，请填写数字，例如 1234.567！！！");
    const QString tooLarge = QStringLiteral("数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据");
    const struct {
        Conversion row;
        QString message;
    } cases[] = {
        {{"1061.603", "2093.301", "1000", "2000", "三十度", "", ""}, "第20行第5列" + number},
        {{"1061.603", "2093.301", "1000", "2000", "30°x′", "", ""},
         "第20行第5列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！"},
        {{"1061.6O3", "2093.301", "1000", "2000", "30", "", ""}, "第20行第1列" + number},
        {{"1061.603", "2093.301", "1000", "", "30", "", ""}, "第20行第4列还没有填写啊，请把已知数据填写完整！！！"},
        {{"1e300", "2093.301", "1000", "2000", "30", "", ""}, "第20行" + tooLarge},
        {{"1e308", "0", "-1e308", "2000", "0", "", ""}, "第20行" + tooLarge},
    };
    // Each refused row sits between two good rows, with old values seeded in rows 20 and 21. Row
    // 19 must still be computed, while columns 6 and 7 of the refused row and every row below must
    // be emptied. The refused input must stay as typed, and exactly one message must be shown. In
    // the last case 1e308 − (−1e308) exceeds the double range.
    for (const auto& c : cases) {
        WindowFixture<CoordinateConversionWindow> f;
        const Conversion good{"1061.603", "2093.301", "1000", "2000", "30", "", ""};
        TypeRows(f, 19, {good, c.row, good});
        f.Set(20, 6, "old");
        f.Set(21, 7, "old");
        f.Run("OnGeodeticToSiteClicked");
        EXPECT_EQ(f.Text(19, 6), "100.000");
        EXPECT_EQ(f.Text(20, 6), "");
        EXPECT_EQ(f.Text(21, 6), "");
        EXPECT_EQ(f.Text(21, 7), "");
        EXPECT_EQ(f.Text(20, 5), QString::fromUtf8(c.row.alpha));
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, c.message);
    }
}

}  // namespace

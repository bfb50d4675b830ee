/*
 * Tests for the inverse calculation window. From A (columns 1, 2) and B (columns 3, 4) in each row
 * from FirstDataRow, it writes into columns 5 to 7: the azimuth in degrees, minutes and seconds,
 * the distance to three decimals, and the quadrant. Tests type rows on a fresh fixture and run
 * OnComputeClicked. They then check those columns, the cells cleared below a stop, and the single
 * message and caption that a refused or missing input produces.
 */
#include "control/InverseCalcWindow.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(InverseCalcWindow, TemplateHeaders)
{
    WindowFixture<InverseCalcWindow> f;
    EXPECT_EQ(f.Text(1, 1), "坐 标 反 算");
    const char* headers[] = {"已知点A坐标X", "已知点A坐标Y", "已知点B坐标X", "已知点B坐标Y",
                             "A到B的方位角α", "A、B两点距离S", "所在象限"};
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(f.Text(2, c), QString::fromUtf8(headers[c - 1]));
    EXPECT_EQ(f.grid().ColumnCount(), 11);
    EXPECT_EQ(f.grid().Style(3, 11).textColour, 0xFF0000);
    EXPECT_EQ(f.grid().Style(3, 4).textColour, 0x0000FF);
}

TEST(InverseCalcWindow, AzimuthDistanceAndQuadrantPerRow)
{
    // A is fixed at (1000, 1000) and each case gives B. Here dX = XB − XA runs north and dY runs
    // east. So (1100, 1100) gives 45° and √(100² + 100²) = 141.421, while (900, 1100) gives 135°,
    // in the second quadrant.
    const struct {
        const char* xb;
        const char* yb;
        const char* azimuth;
        const char* distance;
        const char* quadrant;
    } cases[] = {
        {"1100", "1100", "45°0′0″", "141.421", "在第一象限"},
        {"900", "1100", "135°0′0″", "141.421", "在第二象限"},
        {"900", "900", "225°0′0″", "141.421", "在第三象限"},
        {"1100", "900", "315°0′0″", "141.421", "在第四象限"},
        // Along an axis the quadrant cell names the axis, never an old quadrant.
        {"1000", "1100", "90°0′0″", "100.000", "Y轴正向"},
        {"1000", "900", "270°0′0″", "100.000", "Y轴负向"},
        {"1100", "1000", "0°0′0″", "100.000", "X轴正向"},
        {"900", "1000", "180°0′0″", "100.000", "X轴负向"},
        // A and B coincide: no direction, so no azimuth and no quadrant.
        {"1000", "1000", "", "0.000", ""},
    };
    // Columns 5 and 7 are seeded with stale text, so each case proves the cell is overwritten, or
    // emptied when the points coincide.
    WindowFixture<InverseCalcWindow> f;
    int r = InverseCalcWindow::FirstDataRow;
    for (const auto& c : cases) {
        f.Set(r, 1, "1000");
        f.Set(r, 2, "1000");
        f.Set(r, 3, c.xb);
        f.Set(r, 4, c.yb);
        f.Set(r, 5, "旧");
        f.Set(r, 7, "在第一象限");
        ++r;
    }
    f.Run("OnComputeClicked");
    r = InverseCalcWindow::FirstDataRow;
    for (const auto& c : cases) {
        EXPECT_EQ(f.Text(r, 5), QString::fromUtf8(c.azimuth)) << "row " << r;
        EXPECT_EQ(f.Text(r, 6), QString::fromUtf8(c.distance)) << "row " << r;
        EXPECT_EQ(f.Text(r, 7), QString::fromUtf8(c.quadrant)) << "row " << r;
        ++r;
    }
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(InverseCalcWindow, RunEndsAtTheFirstEmptyRowAndClearsWhatAnEarlierRunLeftBelow)
{
    WindowFixture<InverseCalcWindow> f;
    f.Set(3, 1, "1000");
    f.Set(3, 2, "0");
    f.Set(3, 3, "1100");
    f.Set(3, 4, "0");
    f.Set(4, 1, "0");                    // XA zero: data like any other value
    f.Set(4, 2, "1000");
    f.Set(4, 3, "1100");
    f.Set(4, 4, "1000");
    f.Set(5, 1, "0");                    // XA and XB zero: points on the Y axis
    f.Set(5, 2, "100");
    f.Set(5, 3, "0");
    f.Set(5, 4, "200");
    f.Set(7, 1, "1000");                 // after the empty row 6: not computed
    f.Set(7, 3, "1100");
    for (int r : {6, 7, 8})              // an earlier, longer run's outputs
        for (int c = 5; c <= 7; ++c)
            f.Set(r, c, "old");
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(3, 5), "0°0′0″");   // (1000, 0) to (1100, 0): due north
    EXPECT_EQ(f.Text(3, 6), "100.000");
    EXPECT_EQ(f.Text(4, 5), "0°0′0″");   // (0, 1000) to (1100, 1000)
    EXPECT_EQ(f.Text(4, 6), "1100.000");
    // In row 5, dX = 0 and dY = 100, so B lies due east: 90° and distance 100.
    EXPECT_EQ(f.Text(5, 5), "90°0′0″");
    EXPECT_EQ(f.Text(5, 6), "100.000");
    // The run ends at the empty row 6 and clears columns 5 to 7 from row 6 down, including row 8,
    // which holds no input.
    for (int r : {6, 7, 8})
        for (int c = 5; c <= 7; ++c)
            EXPECT_EQ(f.Text(r, c), "") << r << "," << c;
    EXPECT_EQ(f.Text(7, 1), "1000") << "inputs stay";
}

TEST(InverseCalcWindow, ACellThatIsRefusedStopsTheRunAtItsRow)
{
    const struct {
        const char* row[4];
        const char* message;
        const char* caption;
    } cases[] = {
        {{"1000", "", "1100", "1000"}, "第4行第2列还没有填写啊，请把已知数据填写完整！！！", "提示：填写完整数据"},
        {{"1000", "1000", "1100", "1 100"}, "第4行第4列的数字看不懂啊，请填写数字，例如 1234.567！！！",
         "提示：数字填写有问题"},
        {{"１０００", "1000", "1100.5.5", "1000"}, "第4行第3列的数字看不懂啊，请填写数字，例如 1234.567！！！",
         "提示：数字填写有问题"},
        // A distance or a difference that no cell can hold with its millimetre.
        {{"1", "1", "1e200", "1e200"}, "第4行数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据", "提示"},
        {{"-1e308", "1", "1e308", "1"}, "第4行数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据", "提示"},
        {{"1", "1", "1000000000002", "1"}, "第4行数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据", "提示"},
    };
    // Row 3 is good, going from (1000, 2000) to (1100, 2000) for a distance of 100. Row 4 is
    // refused, and row 5 is good but must not be computed. Old distances in rows 4 and 5 must be
    // emptied, and row 4's inputs must stay. Among the range cases, 1e308 − (−1e308) exceeds the
    // double range, and dX = 1e12 + 1 passes 10^12.
    for (const auto& c : cases) {
        WindowFixture<InverseCalcWindow> f;
        for (int col = 1; col <= 4; ++col) {
            f.Set(3, col, col % 2 ? "1000" : "2000");
            f.Set(4, col, QString::fromUtf8(c.row[col - 1]));
            f.Set(5, col, col % 2 ? "1000" : "3000");
        }
        f.Set(3, 3, "1100");
        for (int r : {4, 5})
            f.Set(r, 6, "old");
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.message;
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QString::fromUtf8(c.message), 0, QString::fromUtf8(c.caption)}));
        EXPECT_EQ(f.Text(3, 6), "100.000");
        EXPECT_EQ(f.Text(4, 6), "") << "nothing from the refused row";
        EXPECT_EQ(f.Text(5, 6), "") << "the run stops there";
        EXPECT_EQ(f.Text(4, 4), QString::fromUtf8(c.row[3]));
    }
}

TEST(InverseCalcWindow, EmptyFirstPointOnlyWarns)
{
    WindowFixture<InverseCalcWindow> f;
    // Only XB is typed, so the first data row has no A. The window shows one warning with its own
    // caption, plays no sound and computes nothing. Header (2, 5) is emptied beforehand to show
    // that the run does not write headers back.
    f.Set(3, 3, "1100");
    f.Set(2, 5, "");
    f.Run("OnComputeClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"已知数据填写不完整", 0, "请填已知数"}));
    EXPECT_TRUE(f.ui.sounds.isEmpty());
    EXPECT_EQ(f.Text(2, 5), "");   // headers are not rewritten
}

}  // namespace

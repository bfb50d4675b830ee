#include "control/ForwardCalcWindow.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace {
struct Row {
    const char* xa;
    const char* ya;
    const char* s;
    const char* alpha;
};

void Type(WindowFixture<ForwardCalcWindow>& f, int row, const Row& r)
{
    f.Set(row, 1, QString::fromUtf8(r.xa));
    f.Set(row, 2, QString::fromUtf8(r.ya));
    f.Set(row, 3, QString::fromUtf8(r.s));
    f.Set(row, 4, QString::fromUtf8(r.alpha));
}
}  // namespace

TEST(ForwardCalc, TemplateCells)
{
    WindowFixture<ForwardCalcWindow> f;
    EXPECT_EQ(f.Text(1, 1), "坐 标 正 算");
    const char* headers[] = {"已知点A坐标X", "已知点A坐标Y", "A、B两点距离S", "A到B的方位角α", "欲求的B点坐标X",
                             "欲求的B点坐标Y"};
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(f.Text(2, c), QString::fromUtf8(headers[c - 1]));
    EXPECT_EQ(f.Text(3, 4), "°′″");
    EXPECT_EQ(f.grid().Style(5, 2).textColour, 0x0000FF);
    EXPECT_EQ(f.grid().Style(5, 6).textColour, 0xFF0000);
    EXPECT_EQ(f.grid().Merges().first(), (SheetBlock{1, 1, 1, 10}));
}

TEST(ForwardCalc, ComputesEachRowUntilAZeroAzimuthOrDistance)
{
    const struct {
        Row row;
        const char* xb;
        const char* yb;
    } cases[] = {
        {{"1000", "2000", "100", "30°0′0″"}, "1086.603", "2050.000"},
        {{"1000", "2000", "100", "90°0′0″"}, "1000.000", "2100.000"},
        {{"", "", "10", "180°0′0″"}, "-10.000", "0.000"},
        {{"500.5", "-20", "35.25", "225°30′15″"}, "475.795", "-45.144"},
    };
    WindowFixture<ForwardCalcWindow> f;
    int row = 3;
    for (const auto& c : cases)
        Type(f, row++, c.row);
    f.Run("OnComputeClicked");
    row = 3;
    for (const auto& c : cases) {
        EXPECT_EQ(f.Text(row, 5), c.xb) << row;
        EXPECT_EQ(f.Text(row, 6), c.yb) << row;
        ++row;
    }
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(ForwardCalc, StopRowEndsTheRunAfterTheClear)
{
    WindowFixture<ForwardCalcWindow> f;
    f.Set(3, 5, "old");
    f.Set(9, 7, "old");
    Type(f, 3, {"1000", "2000", "100", "°′″"});
    Type(f, 4, {"1000", "2000", "100", "30°0′0″"});
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(3, 5), "");
    EXPECT_EQ(f.Text(9, 7), "");
    EXPECT_EQ(f.Text(4, 5), "") << "rows after the stop row are left as typed";
    EXPECT_EQ(f.Text(2, 5), "欲求的B点坐标X");

    WindowFixture<ForwardCalcWindow> g;
    Type(g, 3, {"1000", "2000", "0", "30°0′0″"});
    g.Run("OnComputeClicked");
    EXPECT_EQ(g.Text(3, 5), "");
}

TEST(ForwardCalc, OnlyRows3To52AreComputed)
{
    WindowFixture<ForwardCalcWindow> f;
    for (int r = 3; r <= 53; ++r)
        Type(f, r, {"0", "0", "1", "90°0′0″"});
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(52, 6), "1.000");
    EXPECT_EQ(f.Text(53, 6), "");
}

TEST(ForwardCalc, RangeMessageRewritesTheTemplateAndComputesWithTheValueRead)
{
    WindowFixture<ForwardCalcWindow> f;
    Type(f, 3, {"0", "0", "10", "400°0′0″"});
    f.Run("OnComputeClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.Text(3, 4), "°′″");
    // 400 degrees as read: cos(400°) = cos(40°).
    EXPECT_EQ(f.Text(3, 5), "7.660");
}

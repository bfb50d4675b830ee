/*
 * Tests for the forward calculation window. From point A (columns 1, 2), distance S (column 3) and
 * azimuth α (column 4), it writes point B into columns 5 and 6 for each row from row 3. Each test
 * types rows with Type on a fresh fixture and runs OnComputeClicked. It then checks the results,
 * the sounds played, and the single message and caption that a refused cell produces.
 */
#include "control/ForwardCalcWindow.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace {
// The four inputs of one row, in column order 1 to 4.
struct Row {
    const char* xa;
    const char* ya;
    const char* s;
    const char* alpha;
};

// Fills columns 1 to 4 of one row, leaving the result columns as they were.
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
    // Row 3 column 4 starts out holding only the marks °′″. A row holding just those marks and
    // blanks counts as empty, as EmptyRowEndsTheRunAfterTheClear shows.
    EXPECT_EQ(f.Text(3, 4), "°′″");
    EXPECT_EQ(f.grid().Style(5, 2).textColour, 0x0000FF);
    EXPECT_EQ(f.grid().Style(5, 6).textColour, 0xFF0000);
    EXPECT_EQ(f.grid().Merges().first(), (SheetBlock{1, 1, 1, 10}));
}

TEST(ForwardCalc, ComputesEachRowUntilAnEmptyRow)
{
    // Expected B follows XB = XA + S·cosα and YB = YA + S·sinα; at 30°, that is 1000 + 86.603 and
    // 2000 + 50. Full-width digits, a full-width point, surrounding blanks and a tab are all
    // accepted. A decimal may stand in the last unit given, as in 30.5° or 30°15.5′.
    const struct {
        Row row;
        const char* xb;
        const char* yb;
    } cases[] = {
        {{"1000", "2000", "100", "30°0′0″"}, "1086.603", "2050.000"},
        {{"1000", "2000", "100", "90°0′0″"}, "1000.000", "2100.000"},
        {{"0", "0", "10", "180°0′0″"}, "-10.000", "0.000"},
        {{"500.5", "-20", "35.25", "225°30′15″"}, "475.795", "-45.144"},
        // Zero values are data like any other: a due-north leg, a zero distance.
        {{"1000", "2000", "100", "0°0′0″"}, "1100.000", "2000.000"},
        {{"1000", "2000", "0", "30°0′0″"}, "1000.000", "2000.000"},
        // The keyboard's marks, digits and blanks; decimals in the last unit.
        {{"0", "0", "100", "30°45'30\""}, "85.933", "51.142"},
        {{" １０００ ", "2000\t", "１００．０", "30°"}, "1086.603", "2050.000"},
        {{"0", "0", "100", "30.5°"}, "86.163", "50.754"},
        {{"0", "0", "100", "30°15.5′"}, "86.376", "50.390"},
        // An empty A is the origin, each coordinate on its own.
        {{"", "", "10", "180°0′0″"}, "-10.000", "0.000"},
        {{" ", "2000", "100", "90°0′0″"}, "0.000", "2100.000"},
        {{"1000", "", "100", "30°0′0″"}, "1086.603", "50.000"},
    };
    WindowFixture<ForwardCalcWindow> f;
    int row = 3;
    for (const auto& c : cases)
        Type(f, row++, c.row);
    f.Set(row + 1, 1, "1000");   // after the empty row: not computed
    f.Set(row + 1, 3, "100");
    f.Run("OnComputeClicked");
    row = 3;
    for (const auto& c : cases) {
        EXPECT_EQ(f.Text(row, 5), c.xb) << row;
        EXPECT_EQ(f.Text(row, 6), c.yb) << row;
        ++row;
    }
    EXPECT_EQ(f.Text(row + 1, 5), "");
    // A successful run plays the click sound exactly once and shows no message.
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(ForwardCalc, EmptyRowEndsTheRunAfterTheClear)
{
    WindowFixture<ForwardCalcWindow> f;
    f.Set(3, 5, "old");
    f.Set(9, 7, "old");
    // Row 3 holds only blanks and the °′″ marks. Old results in the output columns are cleared
    // first, even as far down as row 9, and then the run ends at row 3, so row 4 gets nothing.
    // Header row 2 lies outside the cleared range.
    Type(f, 3, {"", " ", "", "°′″"});
    Type(f, 4, {"1000", "2000", "100", "30°0′0″"});
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(3, 5), "");
    EXPECT_EQ(f.Text(9, 7), "");
    EXPECT_EQ(f.Text(4, 5), "") << "rows after the empty row are left as typed";
    EXPECT_EQ(f.Text(2, 5), "欲求的B点坐标X");
}

TEST(ForwardCalc, OnlyRows3To52AreComputed)
{
    WindowFixture<ForwardCalcWindow> f;
    // Row 53 is filled too, to show that the last computed row is 52. With S = 1 at 90°, YB = 0 +
    // 1.
    for (int r = 3; r <= 53; ++r)
        Type(f, r, {"0", "0", "1", "90°0′0″"});
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(52, 6), "1.000");
    EXPECT_EQ(f.Text(53, 6), "");
}

TEST(ForwardCalc, ACellThatIsRefusedStopsTheRunAtItsRow)
{
    const QString angle = QStringLiteral("的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！");
    const QString number = QStringLiteral("的数字看不懂啊，请填写数字，例如 1234.567！！！");
    const QString empty = QStringLiteral("还没有填写啊，请把已知数据填写完整！！！");
    const QString tooLarge = QStringLiteral("数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据");
    // Degrees over 360 and minutes over 60 get their own text and caption, with no cell position.
    // A decimal without the ° mark, or a decimal unit followed by a further unit, is refused as an
    // angle. Each out-of-range result passes 10^12 in magnitude: 2e12 at 0°, −999999999999.9 − 0.2
    // at 270°, and 1e308 + 1e308·cos30°, which overflows.
    const struct {
        Row row;
        QString message;
        const char* caption;
    } cases[] = {
        {{"0", "0", "10", "400°0′0″"}, "度填写得太给力了，大于360啊 写错了！！！", "提示：起点切线方位角中度问题"},
        {{"0", "0", "10", "10°61′0″"}, "分填写得太给力了，大于60了！！！", "提示：起点切线方位角中分有问题"},
        {{"0", "0", "10", "30°45′x″"}, "第4行第4列" + angle, "提示：角度填写有问题"},
        {{"0", "0", "10", "45.5"}, "第4行第4列" + angle, "提示：角度填写有问题"},
        {{"0", "0", "10", "10.5°30′"}, "第4行第4列" + angle, "提示：角度填写有问题"},
        {{"0", "0", "2400.1l8", "30°0′0″"}, "第4行第3列" + number, "提示：数字填写有问题"},
        {{"1 000", "0", "10", "30°0′0″"}, "第4行第1列" + number, "提示：数字填写有问题"},
        // A row that has some of its inputs: each empty one is named.
        {{"1000", "2000", "100", "°′″"}, "第4行第4列" + empty, "提示：填写完整数据"},
        {{"1000", "2000", " ", "180°0′0″"}, "第4行第3列" + empty, "提示：填写完整数据"},
        // Results that no cell can hold with its millimetre, or no number at all.
        {{"1e308", "0", "1e308", "30°0′0″"}, "第4行" + tooLarge, "提示"},
        {{"0", "0", "2e12", "0°0′0″"}, "第4行" + tooLarge, "提示"},
        {{"0", "-999999999999.9", "0.2", "270°0′0″"}, "第4行" + tooLarge, "提示"},
    };
    // The refused row 4 sits between good rows 3 and 5, with an old value in its result cell. Row
    // 3 must be computed, row 4's result cleared, and row 5 never reached, and the alert must
    // follow the click sound.
    for (const auto& c : cases) {
        WindowFixture<ForwardCalcWindow> f;
        Type(f, 3, {"1000", "2000", "100", "30°0′0″"});
        Type(f, 4, c.row);
        Type(f, 5, {"0", "0", "10", "90°0′0″"});
        f.Set(4, 5, "old");
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(f.ui.messages[0].text, c.message);
        EXPECT_EQ(f.ui.messages[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(f.ui.sounds, (QStringList{"ClickSound", "AlertSound"}));
        EXPECT_EQ(f.Text(3, 5), "1086.603") << "rows above are computed";
        EXPECT_EQ(f.Text(4, 5), "") << "nothing from the refused row";
        EXPECT_EQ(f.Text(5, 5), "") << "the run stops there";
        EXPECT_EQ(f.Text(3, 4), "30°0′0″") << "no input is overwritten";
        EXPECT_EQ(f.Text(4, 3), QString::fromUtf8(c.row.s));
        EXPECT_EQ(f.Text(4, 4), QString::fromUtf8(c.row.alpha));
    }
}

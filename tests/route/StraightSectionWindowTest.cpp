/*
 * Checks the straight section window's compute. It reads A's X and Y, the azimuth, the start
 * chainage, the interval, the stake count and the two side offsets from row 3, columns 2 to 9, and
 * writes one stake row per station from row 5 down. Most cases get a fresh window fixture, so
 * sounds, messages and the shared stake arrays start empty. Besides the texts, the tests check the
 * stake arrays the compute leaves in the shared state. They also check that a refused, too large
 * or cancelled run leaves the grid as it was, cell for cell.
 */
#include "route/StraightSectionWindow.h"
#include "route/RouteChecks.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"
#include "RefusedRun.h"
#include "SheetSnapshot.h"

#include <gtest/gtest.h>

namespace {

// The input cells in column order 2 to 9; column 1 of row 3 keeps its template label.
struct StraightInput {
    const char* x;
    const char* y;
    const char* azimuth;
    const char* start;
    const char* interval;
    const char* count;
    const char* left;
    const char* right;
};

// Each field is converted from UTF-8, so degree marks and full-width digits reach the grid as
// typed.
void Type(WindowFixture<StraightSectionWindow>& f, const StraightInput& in)
{
    const char* cells[] = {in.x, in.y, in.azimuth, in.start, in.interval, in.count, in.left, in.right};
    for (int c = 2; c <= 9; ++c)
        f.Set(3, c, QString::fromUtf8(cells[c - 2]));
}

// The nine texts of one result row: chainage, centre X and Y, left offset, X and Y, right offset,
// X and Y.
QStringList Row(WindowFixture<StraightSectionWindow>& f, int row)
{
    QStringList texts;
    for (int c = 1; c <= 9; ++c)
        texts << f.Text(row, c);
    return texts;
}

}  // namespace

// The template as the window opens: the title in red, a blue header text, a grey input cell, all
// four borders on a cell far down, none on the title, and the file not marked modified.
TEST(StraightSection, TemplateCells)
{
    WindowFixture<StraightSectionWindow> f;
    EXPECT_EQ(f.Text(1, 1), "直 线 段 坐 标 计 算");
    EXPECT_EQ(f.Text(2, 4), "坐标方位角");
    EXPECT_EQ(f.Text(2, 9), "中心桩到右边桩距");
    EXPECT_EQ(f.Text(3, 1), "起始点A");
    EXPECT_EQ(f.Text(3, 4), "°′″");
    EXPECT_EQ(f.grid().Style(1, 1).textColour, 0xFF0000);
    EXPECT_EQ(f.grid().Style(2, 5).textColour, 0x0000FF);
    EXPECT_EQ(f.grid().Style(3, 8).backColour, 0xECECEC);
    EXPECT_EQ(f.grid().Style(40, 10).borders, 15);
    EXPECT_EQ(f.grid().Style(1, 1).borders, 0);
    EXPECT_EQ(f.state.files[static_cast<int>(WindowKind::StraightSection)].modified, 0);
}

TEST(StraightSection, StakesAlongTheSection)
{
    // A count of n gives n + 1 rows: the stake at A and n more. In the first case the azimuth of
    // 90° heads along +Y, so Y grows by the interval 20, the left stake lies at X + 5 and the
    // right stake at X − 6. Whole kilometres are written as K1+000, and other chainages with their
    // metres unpadded, such as K1+20.
    const struct {
        StraightInput input;
        std::vector<QStringList> rows;
    } cases[] = {
        {{"1000", "2000", "90°0′0″", "1000", "20", "3", "5", "6"},
         {{"K1+000", "1000.000", "2000.000", "5.000", "1005.000", "2000.000", "6.000", "994.000", "2000.000"},
          {"K1+20", "1000.000", "2020.000", "5.000", "1005.000", "2020.000", "6.000", "994.000", "2020.000"},
          {"K1+40", "1000.000", "2040.000", "5.000", "1005.000", "2040.000", "6.000", "994.000", "2040.000"},
          {"K1+60", "1000.000", "2060.000", "5.000", "1005.000", "2060.000", "6.000", "994.000", "2060.000"}}},
        // Due north: left stakes lie west, right ones east.
        {{"0", "0", "0°0′0″", "2000", "5", "1", "2", "3"},
         {{"K2+000", "0.000", "0.000", "2.000", "0.000", "-2.000", "3.000", "0.000", "3.000"},
          {"K2+5", "5.000", "0.000", "2.000", "5.000", "-2.000", "3.000", "5.000", "3.000"}}},
        {{"100", "100", "45°0′0″", "1234.5", "10", "0", "", ""},
         {{"K1+234.5", "100.000", "100.000", "0.000", "100.000", "100.000", "0.000", "100.000", "100.000"}}},
        // A zero interval puts every stake on A; blanks and full-width digits are read.
        {{"10", " 20 ", "0°0′0″", "５００", "0", "2", "1", "1"},
         {{"K0+500", "10.000", "20.000", "1.000", "10.000", "19.000", "1.000", "10.000", "21.000"},
          {"K0+500", "10.000", "20.000", "1.000", "10.000", "19.000", "1.000", "10.000", "21.000"},
          {"K0+500", "10.000", "20.000", "1.000", "10.000", "19.000", "1.000", "10.000", "21.000"}}},
        // Empty cells that read as 0: no count is a single stake at A, no
        // interval puts every stake on A, no X of A is a start at X = 0.
        {{"1000", "2000", "90°0′0″", "1000", "20", "", "5", "6"},
         {{"K1+000", "1000.000", "2000.000", "5.000", "1005.000", "2000.000", "6.000", "994.000", "2000.000"}}},
        {{"1000", "2000", "90°0′0″", "1000", "", "2", "", ""},
         {{"K1+000", "1000.000", "2000.000", "0.000", "1000.000", "2000.000", "0.000", "1000.000", "2000.000"},
          {"K1+000", "1000.000", "2000.000", "0.000", "1000.000", "2000.000", "0.000", "1000.000", "2000.000"},
          {"K1+000", "1000.000", "2000.000", "0.000", "1000.000", "2000.000", "0.000", "1000.000", "2000.000"}}},
        {{"", "2000", "90°0′0″", "1000", "20", "1", "5", ""},
         {{"K1+000", "0.000", "2000.000", "5.000", "5.000", "2000.000", "0.000", "0.000", "2000.000"},
          {"K1+20", "0.000", "2020.000", "5.000", "5.000", "2020.000", "0.000", "0.000", "2020.000"}}},
    };
    // Each case runs on its own fixture, so no table from an earlier case is left below.
    for (const auto& c : cases) {
        WindowFixture<StraightSectionWindow> f;
        Type(f, c.input);
        f.Run("OnComputeClicked");
        EXPECT_EQ(f.Text(4, 1), "里程桩号");
        EXPECT_EQ(f.Text(4, 9), "右边桩坐标Y");
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(Row(f, 5 + static_cast<int>(i)), c.rows[i]) << c.input.azimuth << " row " << 5 + i;
        // The row just below the expected rows stays empty, so no extra stake was written.
        EXPECT_EQ(f.Text(5 + static_cast<int>(c.rows.size()), 1), "");
        EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
        // The stake arrays hold one entry per written row.
        EXPECT_EQ(f.state.straightStakeArrays.chainages.size(), c.rows.size());
    }
}

TEST(StraightSection, StakeArraysHoldTheLastRun)
{
    WindowFixture<StraightSectionWindow> f;
    Type(f, {"1000", "2000", "90°0′0″", "1234.56", "20", "2", "5", "6"});
    f.Run("OnComputeClicked");
    const StraightStakeArrays& stakes = f.state.straightStakeArrays;
    // A count of 2 gives three stakes: the last chainage is 1234.56 + 2 × 20 = 1274.56, and its Y
    // is 2000 + 40, up to rounding.
    ASSERT_EQ(stakes.chainages.size(), 3u);
    EXPECT_DOUBLE_EQ(stakes.chainages[2], 1274.56);
    EXPECT_NEAR(stakes.centreY[2], 2040, 1e-9);
    EXPECT_EQ(stakes.leftOffsets, std::vector<double>(3, 5));
    EXPECT_EQ(stakes.rightOffsets, std::vector<double>(3, 6));
    EXPECT_EQ(f.Text(5, 1), "K1+234.56");
}

// The rows a longer run wrote below the new table go; the user's cells
// beside the table stay.
TEST(StraightSection, ASecondShorterRunClearsTheRowsBelow)
{
    WindowFixture<StraightSectionWindow> f;
    Type(f, {"0", "0", "0°0′0″", "0", "10", "3", "1", "1"});
    f.Run("OnComputeClicked");
    // A note in column 10, outside the nine table columns, on a row the shorter run no longer
    // fills.
    f.Set(8, 10, "备注");
    // A count of 1 gives rows 5 and 6, where the first run wrote rows 5 to 8.
    f.Set(3, 7, "1");
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(6, 1), "K0+10");
    for (int r = 7; r <= 8; ++r)
        EXPECT_EQ(Row(f, r).join(QString()), "") << r;
    EXPECT_EQ(f.Text(8, 10), "备注");
    EXPECT_EQ(f.Text(3, 7), "1");
    // A drawing made afterwards sees only the two remaining stakes; an azimuth of 0 runs along X,
    // so their X values are 0 and 10.
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.state.plot.inputVertical, (std::vector<float>{0, 10}));
}

TEST(StraightSection, RefusedInputLeavesTheGridUnchanged)
{
    const QString complete = QStringLiteral("提示：填写完整数据");
    const QString number = QStringLiteral("的数字看不懂啊，请填写数字，例如 1234.567！！！");
    const QString empty = QStringLiteral("还没有填写啊，请把已知数据填写完整！！！");
    const QString numberCaption = QStringLiteral("提示：数字填写有问题");
    const QStringList alert{"AlertSound"};
    // The missing-data and negative-count refusals play no sound, and every refusal that names a
    // cell plays the alert. The unreadable numbers are a letter O typed for zero, a chainage typed
    // as K1+000 and a unit after the offset. A decimal degree followed by minutes is refused as an
    // unreadable angle.
    const struct {
        StraightInput input;
        QString message;
        QString caption;
        QStringList sounds;
    } cases[] = {
        {{"", "2000", "90°0′0″", "1000", "", "3", "", ""}, "请把红色的已知数据填写完整", complete, {}},
        {{"1000", "2000", "90°0′0″", "1000", "20", "-2", "", ""}, "桩个数不能为负数", complete, {}},
        // A cell that is empty or unreadable is named.
        {{"1000", "2000", "°′″", "1000", "20", "3", "5", "6"}, "第3行第4列" + empty, complete, alert},
        {{"1000", "", "90°0′0″", "1000", "20", "3", "5", "6"}, "第3行第3列" + empty, complete, alert},
        {{"1000", "2000", "90°0′0″", "", "20", "3", "5", "6"}, "第3行第5列" + empty, complete, alert},
        {{"1000", "2000", "90°0′0″", "1000", "2O", "3", "5", "6"}, "第3行第6列" + number, numberCaption, alert},
        {{"1000", "2000", "90°0′0″", "K1+000", "20", "3", "5", "6"}, "第3行第5列" + number, numberCaption, alert},
        {{"1000", "2000", "90°0′0″", "1000", "20", "3", "5m", "6"}, "第3行第8列" + number, numberCaption, alert},
        {{"1000", "2000", "90.5°30′", "1000", "20", "3", "5", "6"},
         "第3行第4列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！", "提示：角度填写有问题", alert},
    };
    for (const auto& c : cases) {
        WindowFixture<StraightSectionWindow> f;
        Type(f, c.input);
        // A full copy of the grid, so any cell the refused compute touched shows up in the
        // comparison below.
        Sheet before(1, 1);
        before.Assign(f.grid());
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{c.message, 0, c.caption}));
        EXPECT_EQ(f.ui.sounds, c.sounds);
        for (int r = 1; r <= f.grid().RowCount(); ++r)
            for (int col = 1; col <= f.grid().ColumnCount(); ++col)
                ASSERT_EQ(f.grid().Cell(r, col), before.Cell(r, col)) << r << "," << col;
    }
    // The side stakes' offsets may stay empty.
    WindowFixture<StraightSectionWindow> f;
    // A decimal degree on its own is read: the second stake's X is 1000 + 20·cos 30.5° =
    // 1017.2327, written as 1017.233, and the empty left offset is written as 0.000.
    Type(f, {"1000", "2000", "30.5°", "1000", "20", "1", "", ""});
    f.Run("OnComputeClicked");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.Text(6, 2), "1017.233");
    EXPECT_EQ(f.Text(6, 4), "0.000");
}

TEST(StraightSection, AnAngleThatIsRefusedStopsTheComputeAndKeepsTheCell)
{
    WindowFixture<StraightSectionWindow> f;
    // 361° is refused with a caption of its own, unlike the unreadable angle above; the typed text
    // stays and no stake row appears.
    Type(f, {"0", "0", "361°0′0″", "0", "10", "1", "", ""});
    f.Run("OnComputeClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "提示：起点切线方位角中度问题");
    EXPECT_EQ(f.Text(3, 4), "361°0′0″");
    EXPECT_EQ(f.Text(5, 1), "");
    EXPECT_EQ(f.Text(6, 1), "");
}

// Above K10 the metres keep every digit the chainage has, and a chainage
// just under a kilometre stays on the kilometre below.
TEST(StraightSection, ChainagesKeepTheirDigitsAndTheirKilometre)
{
    const struct {
        const char* start;
        const char* interval;
        std::vector<const char*> chainages;
    } cases[] = {
        {"10000", "0.125", {"K10+000", "K10+0.125", "K10+0.25", "K10+0.375"}},
        {"10123.456", "0.5", {"K10+123.456", "K10+123.956", "K10+124.456", "K10+124.956"}},
        {"12999.996", "1", {"K12+999.996", "K13+0.996", "K13+1.996", "K13+2.996"}},
        // Far along the route the millimetre stays, whatever the interval.
        {"54321.123", "20", {"K54+321.123", "K54+341.123", "K54+361.123", "K54+381.123"}},
        {"104321.123", "20.1", {"K104+321.123", "K104+341.223", "K104+361.323", "K104+381.423"}},
        {"999979.999", "10.0005", {"K999+979.999", "K999+989.9995", "K1000+000", "K1000+10.0005"}},
    };
    for (const auto& c : cases) {
        WindowFixture<StraightSectionWindow> f;
        // Only the chainage column is checked, and a count of 3 gives four stakes. For example,
        // K12+999.996 plus 1 crosses into K13 and is written K13+0.996, with its metres unpadded.
        Type(f, {"0", "0", "90°0′0″", c.start, c.interval, "3", "", ""});
        f.Run("OnComputeClicked");
        for (std::size_t i = 0; i < c.chainages.size(); ++i)
            EXPECT_EQ(f.Text(5 + static_cast<int>(i), 1), QString::fromUtf8(c.chainages[i])) << c.start;
    }
}

// Runs that would outgrow the sheet or leave the range of numbers are
// refused before anything is written.
TEST(StraightSection, HugeInputsAreRefusedBeforeAnythingIsWritten)
{
    using namespace RefusedRun;
    // The too-many-rows refusals expect the Alert sounds and the out-of-range ones expect
    // ClickAlert. OutOfRangeAt takes the sheet row of the first stake that leaves the range: 5 for
    // A, 6 for the second stake, 7 for the third.
    const struct {
        const char* name;
        StraightInput input;
        QString message;
        QStringList sounds;
    } cases[] = {
        {"2,147,483,647 stakes", {"0", "0", "0°0′0″", "0", "20", "2147483647", "", ""}, TooManyRows, Alert},
        {"1e308 stakes", {"0", "0", "0°0′0″", "0", "20", "1e308", "", ""}, TooManyRows, Alert},
        // Stake rows 5 to 300,001.
        {"one row past the sheet's limit", {"0", "0", "0°0′0″", "0", "20", "299996", "", ""}, TooManyRows, Alert},
        {"every input 1e308", {"1e308", "1e308", "0°0′0″", "1e308", "1e308", "1e308", "1e308", "1e308"}, TooManyRows, Alert},
        {"a chainage whose millimetre a double cannot hold", {"0", "0", "0°0′0″", "1e13", "20", "3", "", ""},
         OutOfRangeAt(5), ClickAlert},
        {"a chainage of 1e308", {"0", "0", "0°0′0″", "1e308", "20", "3", "", ""}, OutOfRangeAt(5), ClickAlert},
        // The first stake is A itself; the second is past the range.
        {"an interval past the range of numbers", {"0", "0", "0°0′0″", "0", "1e308", "3", "", ""}, OutOfRangeAt(6),
         ClickAlert},
        {"the third stake beyond the range", {"0", "0", "0°0′0″", "999999999970", "20", "3", "", ""}, OutOfRangeAt(7),
         ClickAlert},
        {"a side stake past the range of numbers", {"1e308", "0", "90°0′0″", "0", "20", "3", "1e308", ""},
         OutOfRangeAt(5), ClickAlert},
        // Finite, but its text would run to three hundred digits.
        {"a start coordinate of 1e300", {"0", "1e300", "0°0′0″", "0", "20", "3", "", ""}, OutOfRangeAt(5), ClickAlert},
        {"a side offset of 1e300", {"0", "0", "0°0′0″", "0", "20", "3", "", "1e300"}, OutOfRangeAt(5), ClickAlert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture<StraightSectionWindow> f;
        Type(f, c.input);
        // The grid before the compute; ExpectRefused checks the single message, the sounds and
        // that the grid still matches this snapshot.
        const SheetSnapshot before(f.grid());
        f.Run("OnComputeClicked");
        ExpectRefused(f.ui, c.message, c.sounds, f.grid(), before);
    }
}

// A cancelled compute writes no row and keeps the last run's stake arrays.
TEST(StraightSection, ACancelledComputeLeavesTheGridAsItWas)
{
    WindowFixture<StraightSectionWindow> f;
    Type(f, {"0", "0", "0°0′0″", "0", "10", "3", "", ""});
    f.Run("OnComputeClicked");
    // The first run's chainages, which every cancelled run must leave in place.
    const auto chainages = f.state.straightStakeArrays.chainages;
    Type(f, {"0", "0", "0°0′0″", "0", "10", "9000", "", ""});
    // Seven steps in all: while the stakes are worked out, while their rows'
    // texts are made and while the rows are written.
    for (const int step : {1, 2, 3, 4, 5, 6, 7}) {
        // A fresh snapshot for each step, as each run cancels at a later step of its progress.
        const SheetSnapshot before(f.grid());
        f.ui.CancelNextProgressAt(step);
        f.Run("OnComputeClicked");
        EXPECT_TRUE(before.Unchanged(f.grid())) << step;
        EXPECT_EQ(f.state.straightStakeArrays.chainages, chainages) << step;
        EXPECT_TRUE(f.ui.progresses.back().cancelled) << step;
    }
    // Uncancelled, the same input goes through all seven steps; row 9005 holds stake 9000 at 9000
    // × 10 = 90,000 m, written K90+000.
    f.Run("OnComputeClicked");
    EXPECT_FALSE(f.ui.progresses.back().cancelled);
    EXPECT_EQ(f.ui.progresses.back().steps, 7);
    EXPECT_EQ(f.Text(9005, 1), "K90+000");
}

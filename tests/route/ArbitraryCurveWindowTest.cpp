/*
 * Drives the arbitrary-curve window through a WindowFixture: inputs are typed into rows 3 and 5,
 * the compute runs through Run("OnComputeClicked") or its menu item, and the written rows, styles,
 * messages, sounds and shared state are read back. The tests pin the template, worked straight,
 * circular, clothoid and falling-chainage elements, and runs that append below one another through
 * state.arbitraryCurveResults.nextRow. They also cover sheet growth, refused inputs that must
 * leave the grid as it was, empty cells that stand for defaults, azimuth parsing and text,
 * direction words and a cancellable progress in five steps.
 */
#include "route/ArbitraryCurveWindow.h"
#include "route/RouteChecks.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"
#include "RefusedRun.h"
#include "SheetSnapshot.h"

#include <gtest/gtest.h>

namespace {

// The inputs of rows 3 and 5; the template keeps N 3, decimals 3 and "左".
struct Element {
    const char* start;
    const char* end;
    const char* x0;
    const char* y0;
    // With these defaults an element typed with only its first four fields has no offsets and no
    // radii, which the worked cases show computes as a straight.
    const char* left = "";
    const char* right = "";
    const char* r1 = "";
    const char* r2 = "";
    const char* interval = "20";
    const char* azimuth = "0°0′0″";
    const char* direction = "左";
};

using Fixture = WindowFixture<ArbitraryCurveWindow>;

// Every field is written, empty ones included, so a later Type overwrites all of an earlier one; N
// (row 3, column 5) and decimals (row 5, column 6) are never touched and keep what the template or
// the test put there.
void Type(Fixture& f, const Element& e)
{
    const struct {
        int row;
        int col;
        const char* text;
    } cells[] = {{3, 1, e.start}, {3, 2, e.end},      {3, 3, e.x0},       {3, 4, e.y0},
                 {3, 6, e.left},  {3, 7, e.right},    {5, 1, e.r1},       {5, 2, e.r2},
                 {5, 3, e.interval}, {5, 4, e.azimuth}, {5, 5, e.direction}};
    for (const auto& c : cells)
        f.Set(c.row, c.col, QString::fromUtf8(c.text));
}

// The default of 9 columns covers a whole result row: chainage, centre X and Y, left X and Y,
// right X and Y, azimuth and line type.
QStringList Row(Fixture& f, int row, int lastCol = 9)
{
    QStringList texts;
    for (int c = 1; c <= lastCol; ++c)
        texts << f.Text(row, c);
    return texts;
}

// A straight 0 ... 50 from (0, 0) with some cells typed over.
void TypeStraightWith(Fixture& f, const std::vector<std::tuple<int, int, const char*>>& cells)
{
    // Uses the Element defaults, so each case changes only the cells it lists.
    Type(f, {"0", "50", "0", "0"});
    for (const auto& [row, col, text] : cells)
        f.Set(row, col, QString::fromUtf8(text));
}

bool RowEmpty(Fixture& f, int row)
{
    // The joined text is empty only when every column up to the sheet's last is empty.
    return Row(f, row, f.grid().ColumnCount()).join(QString()).isEmpty();
}

}  // namespace

TEST(ArbitraryCurve, TemplateCells)
{
    Fixture f;
    // Row 1 holds the title, and rows 2 and 4 hold the labels for the input rows 3 and 5.
    EXPECT_EQ(f.Text(1, 1), "任意曲线坐标计算     采用复化辛卜生法计算");
    EXPECT_EQ(Row(f, 2, 7), (QStringList{"起点桩号", "终点桩号", "起点坐标X", "起点坐标Y", "精度取值N(3就行)",
                                         "左边距(可不填)", "右边距(可不填)"}));
    EXPECT_EQ(Row(f, 4, 6),
              (QStringList{"起点半径", "终点半径", "里程桩间距", "起点切线方位角", "曲线弯曲向左、右", "结果保留小数位数"}));
    EXPECT_EQ(Row(f, 5, 6), (QStringList{"", "", "", "°′″", "左", "3"}));
    EXPECT_EQ(f.Text(3, 5), "3");
    EXPECT_EQ(f.grid().Style(1, 1).textColour, 0xFF0000);
    EXPECT_EQ(f.grid().Style(5, 8).textColour, 0x0000FF);
    EXPECT_EQ(f.grid().Style(3, 7).backColour, 0xECECEC);
    EXPECT_EQ(f.grid().Style(2, 1).borders, 15);
}

TEST(ArbitraryCurve, WorkedElements)
{
    const struct {
        const char* name;
        Element element;
        // Circle case: the stake at 25 m on a left R 100 lies 100 sin 0.25 = 24.74 ahead and 100
        // (1 - cos 0.25) = 3.109 to the left, which with azimuth 0 is -3.109 in Y; the tangent has
        // turned 0.25 rad, 14.324°, giving 345°40′33.8″.
        std::vector<QStringList> rows;  // columns 1-9, then one blank row
    } cases[] = {
        {"straight",
         {"0", "50", "1000", "2000", "5", "6", "", "", "20", "90°0′0″"},
         {{"K0+0", "1000", "2000", "1005", "2000", "994", "2000", "90°0′0″", "直线段"},
          {"K0+20", "1000", "2020", "1005", "2020", "994", "2020", "90°0′0″", "直线段"},
          {"K0+40", "1000", "2040", "1005", "2040", "994", "2040", "90°0′0″", "直线段"},
          {"K0+50", "1000", "2050", "1005", "2050", "994", "2050", "90°0′0″", "直线段"}}},
        {"circle",
         {"0", "50", "0", "0", "", "", "100", "100", "25"},
         {{"K0+0", "0", "0", "", "", "", "", "0°0′0″", "左圆曲线 R=100"},
          {"K0+25", "24.74", "-3.109", "", "", "", "", "345°40′33.8″", "左圆曲线 R=100"},
          {"K0+50", "47.943", "-12.242", "", "", "", "", "331°21′7.6″", "左圆曲线 R=100"}}},
        {"falling chainage",
         {"105", "48", "0", "0"},
         {{"K0+105", "0", "0", "", "", "", "", "0°0′0″", "直线段"},
          {"K0+100", "5", "0", "", "", "", "", "0°0′0″", "直线段"},
          {"K0+80", "25", "0", "", "", "", "", "0°0′0″", "直线段"},
          {"K0+60", "45", "0", "", "", "", "", "0°0′0″", "直线段"},
          {"K0+48", "57", "0", "", "", "", "", "0°0′0″", "直线段"}}},
        {"right circle across a kilometre",
         {"990", "1010", "0", "0", "", "", "50.0", "50.0", "10", "0°0′0″", "右"},
         // R sin(s/R) ahead, R (1 - cos(s/R)) to the right.
         {{"K0+990", "0", "0", "", "", "", "", "0°0′0″", "右圆曲线 R=50.0"},
          {"K1+0", "9.933", "0.997", "", "", "", "", "11°27′33″", "右圆曲线 R=50.0"},
          {"K1+10", "19.471", "3.947", "", "", "", "", "22°55′5.9″", "右圆曲线 R=50.0"}}},
        {"clothoid",
         {"0", "40", "0", "0", "", "", "0", "100", "20"},
         // The clothoid series x = s - s^5/(40 R^2 L^2), y = s^3/(6 R L) - s^7/(336 R^3 L^3).
         {{"K0+0", "0", "0", "", "", "", "", "0°0′0″", "缓和（回旋）段"},
          {"K0+20", "19.995", "-0.333", "", "", "", "", "357°8′6.8″", "缓和（回旋）段"},
          {"K0+40", "39.84", "-2.659", "", "", "", "", "348°32′27″", "缓和（回旋）段"}}},
    };
    // Each case gets a fresh fixture, so its results start at row 7 under the row-6 headers and
    // nextRow starts from nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Type(f, c.element);
        f.Run("OnComputeClicked");
        EXPECT_TRUE(f.ui.messages.empty());
        // A clean run shows no message and plays only the click sound.
        EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
        EXPECT_EQ(Row(f, 6).mid(0, 3), (QStringList{"里程桩号", "中桩坐标X", "中桩坐标Y"}));
        // Columns 4 to 7 are skipped because the offset headers depend on which offsets are
        // non-zero.
        EXPECT_EQ(Row(f, 6).mid(7), (QStringList{"中心点切线方位角", "线  型"}));
        const int count = static_cast<int>(c.rows.size());
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(Row(f, 7 + i), c.rows[i]) << "row " << 7 + i;
        // One blank row closes each run.
        EXPECT_TRUE(RowEmpty(f, 7 + count));
        // nextRow counts the stake rows plus that blank row: 4 + 1 = 5 for the straight case.
        EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, count + 1);
    }
}

TEST(ArbitraryCurve, OffsetHeadersOnlyForNonZeroOffsets)
{
    Fixture f;
    // Column 6 is where a right-offset header would go; with the right offset empty, the cell
    // keeps what was typed there.
    f.Set(6, 6, "kept");
    Type(f, {"0", "20", "0", "0", "2.5", ""});
    f.Run("OnComputeClicked");
    EXPECT_EQ(Row(f, 6, 7), (QStringList{"里程桩号", "中桩坐标X", "中桩坐标Y", "左边桩X L=2.5", "左边桩Y L=2.5", "kept", ""}));
    // At K0+20, with azimuth 0, the route runs along X, so the left stake keeps X 20 and lies 2.5
    // towards negative Y, the same side a left circle bends to.
    EXPECT_EQ(f.Text(8, 4), "20");
    EXPECT_EQ(f.Text(8, 5), "-2.5");
    EXPECT_EQ(f.Text(8, 6), "");
}

TEST(ArbitraryCurve, RunsAppendBelowOneAnotherUntilTheResultAreaIsEmptied)
{
    Fixture f;
    Type(f, {"0", "50", "0", "0", "", "", "", "", "25", "90°0′0″"});
    f.Run("OnComputeClicked");
    Type(f, {"50", "80", "0", "50", "", "", "", "", "25", "90°0′0″"});
    f.Run("OnComputeClicked");
    const QStringList chainages = {"K0+0", "K0+25", "K0+50", "", "K0+50", "K0+75", "K0+80", ""};
    for (int i = 0; i < chainages.size(); ++i)
        EXPECT_EQ(f.Text(7 + i, 1), chainages[i]) << 7 + i;
    // The second run starts at Y 50 with azimuth 90, so K0+75 lies at Y 50 + 25.
    EXPECT_EQ(f.Text(12, 3), "75");
    EXPECT_EQ(f.Text(13, 3), "80");
    // Each run adds its stakes and its blank row: 4 after the first run, 4 + 4 = 8 after the
    // second.
    EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, 8);

    // An emptied result area starts again at row 7, whatever nextRow holds.
    f.grid().ClearBlock({6, 1, f.grid().RowCount() - 5, 10});
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(7, 1), "K0+50");
    // Only the new run's 3 stakes and blank row are counted, so nextRow restarts at 4.
    EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, 4);

    // nextRow outlives the window: a new opening appends as long as row 7 holds a result.
    f.Open();
    Type(f, {"0", "20", "0", "0"});
    // A hand-typed result on row 7 keeps the area non-empty, so the run appends at row 7 + 4 = 11.
    f.Set(7, 1, "K0+0");
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(11, 1), "K0+0");
    EXPECT_EQ(f.Text(12, 1), "K0+20");
}

TEST(ArbitraryCurve, ARunPastTheLastRowGrowsTheSheetWithBorders)
{
    Fixture f;
    const int rows = f.grid().RowCount();
    Type(f, {"0", "2000", "0", "0", "", "", "", "", "20"});
    f.Run("OnComputeClicked");
    // 101 stakes from row 7, then the blank row.
    EXPECT_EQ(f.Text(107, 1), "K2+0");
    EXPECT_EQ(f.Text(107, 2), "2000");
    EXPECT_GT(f.grid().RowCount(), rows);
    // The last stake row carries the same border value as the template's header cells and the same
    // text colour as its title.
    EXPECT_EQ(f.grid().Style(107, 1).borders, 15);
    EXPECT_EQ(f.grid().Style(107, 1).textColour, 0xFF0000);
    EXPECT_TRUE(RowEmpty(f, 108));
}

TEST(ArbitraryCurve, RefusedInputsLeaveTheGridUnchanged)
{
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, const char*>> cells;
        const char* sound;
        const char* message;
        const char* caption;
    } cases[] = {
        {"no start chainage", {{3, 1, ""}}, "PromptSound", "请把红色字白色背景的已知条件填写完整!!!", "提示:填写已知条件"},
        {"no start X", {{3, 3, ""}}, "PromptSound", "请把红色字白色背景的已知条件填写完整!!!", "提示:填写已知条件"},
        {"zero interval", {{5, 3, "0"}}, "AlertSound", "填写出问题了，里程桩间距不能为零，没法算啊!!!", "提示：里程桩间距有问题"},
        {"negative interval", {{5, 3, "-20"}}, "AlertSound", "里程桩间距不能为负数", "提示：里程桩间距有问题"},
        {"decimals too many", {{5, 6, "11"}}, "AlertSound", "结果保留小数位数应在0到10之间", "提示"},
        {"decimals negative", {{5, 6, "-1"}}, "AlertSound", "结果保留小数位数应在0到10之间", "提示"},
        {"same chainages", {{3, 2, "0.00000001"}}, "AlertSound", "你太给力了，起点桩号和终点桩号相同，没法算啊!!!", "提示：起终点桩号相同"},
        {"refinement too fine", {{3, 5, "21"}}, "AlertSound", "精度取值N应在0到20之间", "提示"},
        {"refinement negative", {{3, 5, "-1"}}, "AlertSound", "精度取值N应在0到20之间", "提示"},
        {"degrees", {{5, 4, "361°0′0″"}}, "AlertSound", "度填写得太给力了，大于360啊 写错了！！！", "提示：起点切线方位角中度问题"},
        {"minutes", {{5, 4, "10°70′0″"}}, "AlertSound", "分填写得太给力了，大于60了！！！", "提示：起点切线方位角中分有问题"},
        {"minutes with decimals", {{5, 4, "10°60.5′0″"}}, "AlertSound", "分填写得太给力了，大于60了！！！", "提示：起点切线方位角中分有问题"},
        {"seconds", {{5, 4, "10°0′60.1″"}}, "AlertSound", "秒填写得太给力了，大于60了！！！", "提示：起点切线方位角中秒有问题"},
        {"not an angle", {{5, 4, "90"}}, "AlertSound", "第5行第4列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！",
         "提示：角度填写有问题"},
        {"a decimal before a smaller unit", {{5, 4, "10.5°30′"}}, "AlertSound",
         "第5行第4列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！", "提示：角度填写有问题"},
        // An empty end chainage is 0, here the start's.
        {"no end chainage", {{3, 2, " "}}, "AlertSound", "你太给力了，起点桩号和终点桩号相同，没法算啊!!!",
         "提示：起终点桩号相同"},
        {"no interval", {{5, 3, ""}}, "AlertSound", "第5行第3列还没有填写啊，请把已知数据填写完整！！！", "提示：填写完整数据"},
        {"end not a number", {{3, 2, "5O"}}, "AlertSound", "第3行第2列的数字看不懂啊，请填写数字，例如 1234.567！！！",
         "提示：数字填写有问题"},
        {"radius not a number", {{5, 1, "R100"}}, "AlertSound", "第5行第1列的数字看不懂啊，请填写数字，例如 1234.567！！！",
         "提示：数字填写有问题"},
        {"no direction named", {{5, 5, "上"}}, "AlertSound",
         "第5行第5列的曲线方向看不懂啊，请填左或右字（面向路线前进方向，曲线向左弯的为左反之为右）！！！", "提示：曲线方向"},
        {"both directions named", {{5, 5, "左右"}}, "AlertSound",
         "第5行第5列的曲线方向看不懂啊，请填左或右字（面向路线前进方向，曲线向左弯的为左反之为右）！！！", "提示：曲线方向"},
    };
    // "same chainages" shows that an end of 0.00000001 counts as equal to a start of 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TypeStraightWith(f, c.cells);
        Sheet before(1, 1);
        // Assign copies the whole grid, so the cell-by-cell comparison below catches any write a
        // refused run made.
        before.Assign(f.grid());
        f.Run("OnComputeClicked");
        // Each refusal plays exactly one sound and shows one message; only an empty start chainage
        // or start X prompts, and every other case alerts.
        EXPECT_EQ(f.ui.sounds, QStringList{c.sound});
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QString::fromUtf8(c.message), 0, QString::fromUtf8(c.caption)}));
        for (int r = 1; r <= f.grid().RowCount(); ++r)
            for (int col = 1; col <= f.grid().ColumnCount(); ++col)
                ASSERT_EQ(f.grid().Cell(r, col), before.Cell(r, col)) << r << "," << col;
    }
}

// An empty end chainage, start Y, N, decimals or start azimuth computes as
// the value it stands for, without a word.
TEST(ArbitraryCurve, EmptyCellsReadAsTheirDocumentedValues)
{
    const struct {
        int row;
        int col;
        const char* empty;
        const char* standsFor;
    } cases[] = {
        {3, 2, "", "0"}, {3, 4, " ", "0"}, {3, 5, "", "0"}, {5, 6, "", "0"}, {5, 4, "°′″", "0°0′0″"}, {5, 4, "", "0°"},
    };
    // A falling left circle from 50 to 0 with both offsets, so every result column is filled and
    // compared.
    const Element falling{"50", "0", "10", "20", "2", "3", "100", "100", "20", "30°0′0″"};
    // Each case computes twice, once with the empty text and once with the value typed out, and
    // rows 7 to 12 must match.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
        Fixture typed;
        Type(typed, falling);
        typed.Set(c.row, c.col, QString::fromUtf8(c.standsFor));
        typed.Run("OnComputeClicked");
        Fixture empty;
        Type(empty, falling);
        empty.Set(c.row, c.col, QString::fromUtf8(c.empty));
        empty.Run("OnComputeClicked");
        EXPECT_TRUE(empty.ui.messages.empty());
        EXPECT_EQ(empty.Text(7, 1), "K0+50");
        for (int r = 7; r <= 12; ++r)
            EXPECT_EQ(Row(empty, r), Row(typed, r)) << r;
    }
    // No decimals: whole numbers.
    Fixture f;
    Type(f, falling);
    f.Set(5, 6, "");
    f.Run("OnComputeClicked");
    // K0+40 lies 10 m along the left R 100 circle from (10, 20) at 30°: 10 + 8.645 + 0.250 =
    // 18.895 and 20 + 4.992 - 0.433 = 24.559, written as 19 and 25.
    EXPECT_EQ(Row(f, 8, 3), (QStringList{"K0+40", "19", "25"}));
}

TEST(ArbitraryCurve, StartAzimuthParse)
{
    const struct {
        const char* typed;
        const char* azimuth;
    } cases[] = {
        {"10°59.5′0″", "10°59′30″"},  // the minutes keep their decimals
        {"360°60′60″", nullptr},      // the limits themselves pass
        {"1 2°3 0′1 5″", "12°30′15″"},
        {"30.5°", "30°30′0″"},         // a decimal part in the last unit written
        {"30°15.5′", "30°15′30″"},
        {"45′30″", "0°45′30″"},
        {"30°45'30\"", "30°45′30″"},   // the keyboard's marks and digits
        {"30º45’30”", "30°45′30″"},
        {"３０°４５′３０″", "30°45′30″"},
    };
    for (const auto& c : cases) {
        Fixture f;
        Type(f, {"0", "10", "0", "0", "", "", "", "", "10", c.typed});
        f.Run("OnComputeClicked");
        EXPECT_TRUE(f.ui.messages.empty()) << c.typed;
        // The K0+10 stake on row 8 shows the run was accepted; for example, 59.5′ is 59′30″.
        EXPECT_EQ(f.Text(8, 1), "K0+10") << c.typed;
        // A null azimuth case only checks that the input is accepted.
        if (c.azimuth) {
            EXPECT_EQ(f.Text(7, 8), QString::fromUtf8(c.azimuth)) << c.typed;
        }
    }
}

TEST(ArbitraryCurve, AnEmptyDirectionWarnsAtEveryStakeAndBendsLeft)
{
    Fixture f;
    Type(f, {"0", "50", "0", "0", "", "", "100", "100", "25", "0°0′0″", ""});
    f.Run("OnComputeClicked");
    // Three stakes and the repeated end stake.
    ASSERT_EQ(f.ui.messages.size(), 4u);
    EXPECT_EQ(f.ui.messages[0],
              (ShownMessage{"请选择曲线方向填左或右字默认为左。（面向路线前进方向，曲线向左弯的为左反之为右） ", 0,
                            "提示：曲线方向"}));
    EXPECT_EQ(f.Text(8, 3), "-3.109");
    EXPECT_EQ(f.Text(8, 9), "左圆曲线 R=100");
    // One alert sound goes with each warning.
    EXPECT_EQ(f.ui.sounds.count("AlertSound"), 4);
}

TEST(ArbitraryCurve, DecimalsAndRefinement)
{
    Fixture f;
    Type(f, {"0", "50", "0", "0", "", "", "100", "100", "50"});
    f.Set(5, 6, "0");
    f.Set(3, 5, "0");
    f.Run("OnComputeClicked");
    EXPECT_EQ(Row(f, 8, 3), (QStringList{"K0+50", "48", "-12"}));
    // In both runs the odd node array holds 2^N entries and the even one 2^N - 1: 1 and 0 for N 0,
    // and 32 and 31 for N 5.
    EXPECT_EQ(f.state.arbitraryCurveNodeArrays.odd.size(), 1u);
    EXPECT_TRUE(f.state.arbitraryCurveNodeArrays.even.empty());

    f.Set(5, 6, "6");
    f.Set(3, 5, "5");
    f.Run("OnComputeClicked");
    // The first run filled rows 7 to 9, including its blank row, so this run's K0+50 is on row 11;
    // 100 sin 0.5 = 47.942554.
    EXPECT_EQ(Row(f, 11, 3), (QStringList{"K0+50", "47.942554", "-12.241744"}));
    EXPECT_EQ(f.state.arbitraryCurveNodeArrays.odd.size(), 32u);
    EXPECT_EQ(f.state.arbitraryCurveNodeArrays.even.size(), 31u);
}

TEST(ArbitraryCurve, TheComputeMenuItemRunsTheCompute)
{
    Fixture f;
    Type(f, {"0", "20", "0", "0"});
    f.window->MenuAction("进行计算/我要计算结果")->trigger();
    // The menu item computes just as the button does: K0+20 lands on row 8.
    EXPECT_EQ(f.Text(8, 1), "K0+20");
}

TEST(ArbitraryCurve, LineTypes)
{
    // Zero radii give a straight; unequal radii give a transition on either side; equal non-zero
    // radii give a circle named by side, with the radius text kept as typed, as in 100.00.
    EXPECT_EQ(LineTypeText(0, 0, "左", ""), "直线段");
    EXPECT_EQ(LineTypeText(0, 100, "左", ""), "缓和（回旋）段");
    EXPECT_EQ(LineTypeText(100, 0, "左", "100"), "缓和（回旋）段");
    EXPECT_EQ(LineTypeText(100, 200, "右", "100"), "缓和（回旋）段");
    EXPECT_EQ(LineTypeText(100, 100, "右", "100.00"), "右圆曲线 R=100.00");
}

TEST(ArbitraryCurve, DirectionTextsNameTheirSide)
{
    const struct {
        const char* typed;
        const char* y;
        const char* lineType;
    } cases[] = {
        {"左", "-3.109", "左圆曲线 R=100"},   {"向左", "-3.109", "左圆曲线 R=100"},
        {" 左转 ", "-3.109", "左圆曲线 R=100"}, {"右", "3.109", "右圆曲线 R=100"},
        {"右转", "3.109", "右圆曲线 R=100"},  {"向右弯", "3.109", "右圆曲线 R=100"},
    };
    // A text holding one of 左 or 右, with spaces or other characters around it, picks that side; 左右
    // is refused in an earlier test.
    for (const auto& c : cases) {
        Fixture f;
        Type(f, {"0", "50", "0", "0", "", "", "100", "100", "25", "0°0′0″", c.typed});
        f.Run("OnComputeClicked");
        // Any of these words is accepted without a warning, unlike an empty direction.
        EXPECT_TRUE(f.ui.messages.empty()) << c.typed;
        EXPECT_EQ(f.Text(8, 3), QString::fromUtf8(c.y)) << c.typed;
        EXPECT_EQ(f.Text(8, 9), QString::fromUtf8(c.lineType)) << c.typed;
    }
}

TEST(ArbitraryCurve, AzimuthTextCarriesSecondsThatReachSixty)
{
    // 10.99999° is 10°59′59.964″; the seconds round to 60.0 and carry into the minutes and
    // degrees, and 360° wraps to 0°.
    EXPECT_EQ(AzimuthText(10.99999), "11°0′0″");
    EXPECT_EQ(AzimuthText(359.99999), "0°0′0″");
    EXPECT_EQ(AzimuthText(345.67605), "345°40′33.8″");
    EXPECT_EQ(AzimuthText(0), "0°0′0″");
}

// Runs that would outgrow the sheet, cost hours of work or leave the range
// of numbers are refused before anything is written.
TEST(ArbitraryCurve, HugeInputsAreRefusedBeforeAnythingIsWritten)
{
    using namespace RefusedRun;
    // The refinement message is named here; TooManyRows and the sound lists come from RefusedRun.
    const QString work = QStringLiteral("精度取值N太大");
    const QString decimals = QStringLiteral("结果保留小数位数应在0到10之间");
    const struct {
        const char* name;
        std::vector<std::tuple<int, int, const char*>> cells;
        QString message;
        QStringList sounds;
    } cases[] = {
        {"interval 1e-6 over 100 km", {{3, 2, "100000"}, {5, 3, "0.000001"}}, TooManyRows, Alert},
        {"a length past the range of numbers", {{3, 1, "-1e308"}, {3, 2, "1e308"}, {5, 3, "1"}}, TooManyRows, Alert},
        {"a small interval over a huge length", {{3, 2, "1e308"}, {5, 3, "0.000001"}}, TooManyRows, Alert},
        // From row 7: 299,993 stakes and the closing row reach row 300,001.
        {"one row past the sheet's limit", {{3, 2, "299992"}, {5, 3, "1"}}, TooManyRows, Alert},
        {"the finest refinement over many stakes", {{3, 2, "1000"}, {5, 3, "10"}, {3, 5, "20"}}, work, Alert},
        {"every input 1e308",
         {{3, 1, "1e308"}, {3, 2, "1e308"}, {3, 3, "1e308"}, {3, 4, "1e308"}, {3, 5, "1e308"}, {3, 6, "1e308"},
          {3, 7, "1e308"}, {5, 1, "1e308"}, {5, 2, "1e308"}, {5, 3, "1e308"}, {5, 6, "1e308"}},
         decimals, Alert},
        {"a start whose millimetre a double cannot hold", {{3, 1, "1e13"}, {3, 2, "10000000000050"}},
         OutOfRangeAt(7), ClickAlert},
        {"coordinates past the range of numbers", {{3, 2, "1e308"}, {3, 3, "1e308"}, {5, 3, "1e307"}},
         OutOfRangeAt(7), ClickAlert},
        {"a tangent turning past the range of numbers",
         {{3, 2, "1e307"}, {5, 3, "1e306"}, {5, 1, "0.000001"}, {5, 2, "0.000001"}}, OutOfRangeAt(7), ClickAlert},
        // Finite, but its text would run to three hundred digits.
        {"a start X of 1e300", {{3, 3, "1e300"}}, OutOfRangeAt(7), ClickAlert},
        {"a left offset of 1e300", {{3, 6, "1e300"}}, OutOfRangeAt(7), ClickAlert},
        // Due north from just below the range: the second stake leaves it.
        {"the second stake beyond the range", {{3, 3, "999999999990"}}, OutOfRangeAt(8), ClickAlert},
    };
    // Each case uses a fresh fixture, so nextRow must still be 0 after the refusal.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TypeStraightWith(f, c.cells);
        // The snapshot is taken after typing, so only writes made by the compute would show up.
        const SheetSnapshot before(f.grid());
        f.Run("OnComputeClicked");
        ExpectRefused(f.ui, c.message, c.sounds, f.grid(), before);
        EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, 0);
    }
}

// The row bound counts from where the run appends.
TEST(ArbitraryCurve, TheRowBoundCountsTheRowsOfEarlierRuns)
{
    Fixture f;
    Type(f, {"0", "50", "0", "0"});
    f.Run("OnComputeClicked");
    // The 0 to 50 run gives 4 stakes plus the blank row.
    ASSERT_EQ(f.state.arbitraryCurveResults.nextRow, 5);
    // 299,988 stakes from row 12 and the closing row reach row 300,001.
    Type(f, {"50", "300037", "0", "50", "", "", "", "", "1"});
    const SheetSnapshot before(f.grid());
    f.ui.sounds.clear();
    f.Run("OnComputeClicked");
    ExpectRefused(f.ui, RefusedRun::TooManyRows, RefusedRun::Alert, f.grid(), before);
    // A refused run leaves the first run's count as it was.
    EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, 5);
}

// A cancelled compute writes nothing, also when it would append below an
// earlier run; left to run, the same compute steps its progress to the end.
TEST(ArbitraryCurve, ACancelledComputeLeavesTheGridAsItWas)
{
    Fixture f;
    Type(f, {"0", "50", "0", "0"});
    f.Run("OnComputeClicked");
    const int nextRow = f.state.arbitraryCurveResults.nextRow;
    // K0+50, the 10,000 multiples of 20 from K0+60 and K200+50: two steps and a part.
    Type(f, {"50", "200050", "0", "50"});
    // Five steps in all: two while the stakes are worked out, three while
    // their rows are made and written.
    int lastDone = 0;
    for (const int step : {1, 2, 3, 4, 5}) {
        const SheetSnapshot before(f.grid());
        // Cancelling at each step in turn must leave the grid and nextRow unchanged, and each step
        // must report more done than the one before.
        f.ui.CancelNextProgressAt(step);
        f.Run("OnComputeClicked");
        EXPECT_TRUE(before.Unchanged(f.grid())) << step;
        EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, nextRow) << step;
        ASSERT_TRUE(f.ui.progresses.back().cancelled) << step;
        EXPECT_GT(f.ui.progresses.back().lastDone, lastDone) << step;
        lastDone = f.ui.progresses.back().lastDone;
    }
    // Run without cancelling, the compute takes all five steps and its last done count stays
    // within the total.
    f.Run("OnComputeClicked");
    EXPECT_FALSE(f.ui.progresses.back().cancelled);
    EXPECT_EQ(f.ui.progresses.back().steps, 5);
    EXPECT_LE(f.ui.progresses.back().lastDone, f.ui.progresses.back().total);
    // K200+50 is the 10,002nd stake, index 10,001 after K0+50 and the 10,000 multiples of 20,
    // counted from the row where the run appends.
    EXPECT_EQ(f.Text(ArbitraryCurveWindow::FirstResultRow + nextRow + 10001, 1), "K200+50");
}

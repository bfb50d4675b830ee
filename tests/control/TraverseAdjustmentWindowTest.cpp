/*
 * Drives the traverse adjustment window end to end through a window fixture. Known points A–D are
 * typed into rows 3–6, and station angles and leg lengths from FirstStationRow down. The test then
 * runs OnComputeClicked and compares grid cells, merges, sounds and messages. Cases cover the
 * worked example cell for cell, station naming, misclosure reduction, the relative grades and
 * known directions. They also cover refused or degenerate input, which must leave the grid as it
 * was, and reruns on shorter input, which must clear what an earlier run wrote below. The figure
 * is checked through OnDrawClicked on a recording canvas.
 */
#include "control/TraverseAdjustmentWindow.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// An expected text at a 1-based grid row and column.
struct Cell {
    int row;
    int col;
    const char* text;
};

struct Station {
    const char* angle;
    const char* length;   // of the leg ending at the station; empty for B
};

// Known points A, B, C, D (X, Y) and the stations from B to C.
struct TraverseInput {
    double known[4][2];
    std::vector<Station> stations;
};

// Reference traverse of five stations (B, three intermediate points, C) and four legs, whose
// lengths sum to 1046.925. Several tests reuse it, some after editing cells.
const TraverseInput WorkedExample{
    {{1000, 1000}, {1200, 1150}, {1350, 2150}, {1500, 2300}},
    {{"221°49′22.6″", ""},
     {"206°57′2.8″", "254.961"},
     {"138°43′8.3″", "259.635"},
     {"194°19′54.9″", "277.338"},
     {"146°18′41.8″", "254.991"}},
};

// One leg B -> C along the X axis with both angles 180°: W is 0, and the
// linear misclosure is the difference between the true and the measured length.
TraverseInput OneLegAlongX(const char* measured, double trueLength)
{
    // C sits trueLength past B at X 1100, and D lies 100 further on, so both known azimuths are 0°
    // and the two 180° angles close exactly. For example, trueLength 1000.1 puts C at X 2100.1, so
    // a measured "1000" leaves 0.1 unaccounted.
    const double xc = 1100 + trueLength;
    return {{{1000, 1000}, {1100, 1000}, {xc, 1000}, {xc + 100, 1000}}, {{"180°0′0″", ""}, {"180°0′0″", measured}}};
}

struct TraverseFixture : WindowFixture<TraverseAdjustmentWindow> {
    void Type(const TraverseInput& input)
    {
        for (int i = 0; i < 4; ++i) {
            // Seventeen significant digits write the double in full, so the cell carries the exact
            // test value.
            Set(3 + i, 2, QString::number(input.known[i][0], 'g', 17));
            Set(3 + i, 3, QString::number(input.known[i][1], 'g', 17));
        }
        for (size_t i = 0; i < input.stations.size(); ++i) {
            // Station i goes in row FirstStationRow + i. B, at i = 0, gets no length because no
            // leg ends at it.
            const int r = TraverseAdjustmentWindow::FirstStationRow + static_cast<int>(i);
            Set(r, 2, QString::fromUtf8(input.stations[i].angle));
            if (i > 0)
                Set(r, 3, QString::fromUtf8(input.stations[i].length));
        }
    }
    void ExpectUnchanged(const Sheet& before)
    {
        // Every cell of the snapshot is compared; ASSERT stops at the first difference so one
        // change does not flood the log.
        for (int r = 1; r <= before.RowCount(); ++r)
            for (int col = 1; col <= before.ColumnCount(); ++col)
                ASSERT_EQ(grid().Cell(r, col), before.Cell(r, col)) << r << "," << col;
    }
    void ExpectCells(const std::vector<Cell>& cells)
    {
        for (const Cell& c : cells)
            EXPECT_EQ(Text(c.row, c.col), QString::fromUtf8(c.text)) << "cell (" << c.row << "," << c.col << ")";
    }
};

// The relative-closure sentences start with 14 spaces, as the second line of the verdict block.
const QString Blanks14(14, QLatin1Char(' '));
const QString FirstRelative = Blanks14 + "导线相对闭合差符合一级导线（1/10000）的要求。";
const QString SecondRelative = Blanks14 + "导线相对闭合差符合二级导线（1/5000）的要求。";
const QString FailRelative = Blanks14 + "不行啊，你的导线精度达不到一、二级导线和图根导线的要求，结论不合格。";

TEST(TraverseAdjustmentWindow, TemplateLabelsAndAngleCells)
{
    TraverseFixture f;
    f.ExpectCells({{1, 1, "符 合 导 线 平 差 计 算"}, {2, 1, "点名"},   {3, 1, "已知点A"},   {6, 1, "已知点D"},
                   {8, 1, "已知点B"},                {2, 2, "坐标 X"}, {2, 3, "坐标 Y"},    {7, 2, "观测角度(左角)"},
                   {7, 3, "观测边长"},               {8, 2, "°′″"},    {50, 2, "°′″"},      {51, 2, ""},
                   {3, 5, ""}});
    // The title's merge is the first one the grid lists.
    EXPECT_EQ(f.grid().Merges().first(), (SheetBlock{1, 1, 1, 9}));
    // B's length cell is shaded, since no leg ends at B.
    EXPECT_EQ(f.grid().Style(8, 3).backColour, 0xC0C0C0);
    // A freshly opened template counts as unmodified.
    EXPECT_EQ(f.state.FileState(WindowKind::TraverseAdjustment).modified, 0);
}

TEST(TraverseAdjustmentWindow, WorkedExampleCellForCell)
{
    TraverseFixture f;
    f.Type(WorkedExample);
    ASSERT_TRUE(f.Run("OnComputeClicked"));
    // Traced values: n = 5 goes in (3,7) and W = 22″ in (3,6), so each angle gets −22/5 = −4.4″.
    // The first-grade limit is 12√5 = 26.833. The total length 1046.925 goes in (6,6), with fx, fy
    // and K beside it. The angle verdict sits three rows below C's row 12, and the relative one
    // under it.
    f.ExpectCells({
        {3, 4, "第一象限"}, {3, 5, "36°52′11.6″"}, {5, 4, "第一象限"}, {5, 5, "45°0′0″"},
        {3, 6, "0°0′22″"}, {3, 7, "5"}, {3, 8, "150.018"}, {3, 9, "1000.097"},
        {6, 6, "1046.925"}, {6, 7, "0.018"}, {6, 8, "0.097"}, {6, 9, "1/10627"},
        {8, 4, "-0°0′4.4″"}, {10, 4, "-0°0′4.4″"}, {12, 4, "-0°0′4.4″"}, {13, 4, ""},
        {8, 5, ""}, {9, 5, "78°41′29.8″"}, {10, 5, "105°38′28.2″"}, {11, 5, "64°21′32.1″"}, {12, 5, "78°41′22.6″"},
        {9, 6, "49.995"}, {10, 6, "-70.001"}, {11, 6, "120.013"}, {12, 6, "50.010"},
        {9, 7, "250.011"}, {10, 7, "250.020"}, {11, 7, "250.026"}, {12, 7, "250.039"},
        {8, 8, "1200.000"}, {8, 9, "1150.000"},
        {9, 8, "1249.991"}, {9, 9, "1399.988"}, {10, 8, "1179.986"}, {10, 9, "1649.984"},
        {11, 8, "1299.994"}, {11, 9, "1899.985"}, {12, 8, "1350.000"}, {12, 9, "2150.000"},
        {15, 4, "精度评定说明：恭喜你评定的导线方位角闭合差W=22.000符合一级导线（±12√n ）=26.833 的要求，"},
        {16, 4, "              导线相对闭合差符合一级导线（1/10000）的要求。"},
        {17, 4, "填表时间："}, {17, 8, "填表人："},
        {9, 1, "第1点"}, {10, 1, "第2点"}, {11, 1, "第3点"}, {12, 1, "已知点C"},
    });
    // The cell beside 填表时间 holds the run's date, so only its presence is checked.
    EXPECT_FALSE(f.Text(17, 5).isEmpty());
    EXPECT_TRUE(f.grid().Merges().contains(SheetBlock{16, 4, 1, 6}));
    // A successful run plays the click sound once and shows no message.
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_TRUE(f.ui.messages.empty());
    // A second run on the same input writes the same cells.
    const QString before = f.Text(12, 9);
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(12, 9), before);
    EXPECT_EQ(f.Text(9, 1), "第1点");
}

TEST(TraverseAdjustmentWindow, ClearsColumnTwoBelowCAndKeepsStationAngles)
{
    TraverseFixture f;
    f.Type(WorkedExample);
    f.Run("OnComputeClicked");
    // C's angle in row 12 stays; every cell of column 2 below it is emptied, including the
    // template's °′″ marks.
    EXPECT_EQ(f.Text(12, 2), "146°18′41.8″");
    for (int r = 13; r <= f.grid().RowCount(); ++r)
        EXPECT_TRUE(f.Text(r, 2).isEmpty()) << "row " << r;
}

TEST(TraverseAdjustmentWindow, DefaultNamesStopAtTheFirstTypedName)
{
    TraverseFixture f;
    f.Type(WorkedExample);
    f.Set(9, 1, "P1");
    f.Set(12, 1, "C点");
    f.Run("OnComputeClicked");
    // A typed name at row 9 stops the default naming, so rows 10 and 11 stay empty. C's row is
    // still named 已知点C over the typed C点.
    f.ExpectCells({{9, 1, "P1"}, {10, 1, ""}, {11, 1, ""}, {12, 1, "已知点C"}});
}

// Up to the first typed name every station between B and C is named by its
// place, as the drawing numbers it, whatever an earlier run named it; past it
// only a row's own default name stays. C's row is C.
TEST(TraverseAdjustmentWindow, StationsAreNamedByTheirPlaceAndTypedNamesStay)
{
    // Written from row 12, these rows make row 12 an intermediate 180° station that keeps its old
    // 254.991 length. They add rows 13 and 14, so C moves to row 14 and n becomes 7.
    const Station longer[] = {{"180°0′0″", ""}, {"170°0′0″", "100"}, {"146°18′41.8″", "120"}};
    const struct {
        std::vector<Cell> typed;   // names typed before the second run
        std::vector<Cell> names;   // after it
    } cases[] = {
        {{}, {{9, 1, "第1点"}, {11, 1, "第3点"}, {12, 1, "第4点"}, {13, 1, "第5点"}, {14, 1, "已知点C"}}},
        {{{10, 1, "P2"}, {13, 1, "已知点C"}},
         {{9, 1, "第1点"}, {10, 1, "P2"}, {11, 1, "第3点"}, {12, 1, ""}, {13, 1, ""}, {14, 1, "已知点C"}}},
        // A typed name ends the naming; the earlier run's 已知点C in row 12 goes.
        {{{9, 1, "P1"}, {14, 1, "C点"}},
         {{9, 1, "P1"}, {10, 1, "第2点"}, {11, 1, "第3点"}, {12, 1, ""}, {13, 1, ""}, {14, 1, "已知点C"}}},
    };
    // In each case the second run renames rows 9 to 14. Default names up to the first typed one
    // are rewritten; past it, row 11's 第3点 stays as its own name while row 12's old 已知点C and the
    // typed 已知点C in row 13 go.
    for (const auto& c : cases) {
        TraverseFixture f;
        f.Type(WorkedExample);
        f.Run("OnComputeClicked");
        for (int i = 0; i < 3; ++i) {
            f.Set(12 + i, 2, QString::fromUtf8(longer[i].angle));
            if (i > 0)
                f.Set(12 + i, 3, QString::fromUtf8(longer[i].length));
        }
        for (const Cell& typed : c.typed)
            f.Set(typed.row, typed.col, QString::fromUtf8(typed.text));
        f.Run("OnComputeClicked");
        // Seven stations, rows 8 to 14.
        ASSERT_EQ(f.Text(3, 7), "7");
        f.ExpectCells(c.names);
    }
}

TEST(TraverseAdjustmentWindow, MisclosureIsReducedByWholeTurns)
{
    // Both known azimuths 45°; four angles summing to 1079.99° give a raw W of 359.99°.
    TraverseFixture f;
    // The sum of the angles is 3·270° + 269°59′24″ = 1079°59′24″. W = 45 − 4·180 − 45 +
    // 1079°59′24″ = 359°59′24″, which reduces to −36″. Each angle gets +9″, and 36 exceeds 12√4 =
    // 24 but not 24√4 = 48, so the grade is second. The verdict goes to row 14, three below C's
    // row 11.
    f.Type({{{1000, 1000}, {1100, 1100}, {2000, 2000}, {2100, 2100}},
            {{"270°0′0″", ""}, {"270°0′0″", "100"}, {"270°0′0″", "100"}, {"269°59′24″", "100"}}});
    f.Run("OnComputeClicked");
    f.ExpectCells({{3, 6, "-0°0′36″"}, {3, 7, "4"}, {8, 4, "0°0′9″"}, {11, 4, "0°0′9″"},
                   {14, 4, "精度评定说明：恭喜你评定的导线方位角闭合差W=-36.000符合二级导线（±24√n ）=48.000 的要求，"}});
}

TEST(TraverseAdjustmentWindow, RelativeGradeTakesTheFailSideOfEachLimit)
{
    const struct {
        const char* measured;
        double trueLength;
        const char* k;
        QString verdict;
    } cases[] = {
        {"1000", 1000.1, "1/10000", SecondRelative},
        {"1000.1", 1000.2, "1/10001", FirstRelative},
        {"200", 200.1, "1/2000", FailRelative},
        {"150", 150.1, "1/1500", FailRelative},
        {"100", 100, "1/∞", FirstRelative},
    };
    // K = measured total / fs, and a value on a limit takes the fail side. 1000/0.1 = 10000 gives
    // second grade, 1000.1/0.1 = 10001 gives first, and 2000 and 1500 fail. A zero fs writes 1/∞
    // and passes first.
    for (const auto& c : cases) {
        TraverseFixture f;
        f.Type(OneLegAlongX(c.measured, c.trueLength));
        f.Run("OnComputeClicked");
        EXPECT_EQ(f.Text(6, 9), QString::fromUtf8(c.k)) << c.measured;
        EXPECT_EQ(f.Text(13, 4), c.verdict) << c.measured;
    }
}

TEST(TraverseAdjustmentWindow, KnownDirectionsByQuadrantAndAlongTheAxes)
{
    const struct {
        double dx, dy;
        const char* quadrant;
        const char* azimuth;
    } cases[] = {
        {100, 100, "第一象限", "45°0′0″"},  {-100, 100, "第二象限", "135°0′0″"}, {-100, -100, "第三象限", "225°0′0″"},
        {100, -100, "第四象限", "315°0′0″"}, {100, 0, "X轴正向", "0°0′0″"},      {0, 100, "Y轴正向", "90°0′0″"},
        {-100, 0, "X轴负向", "180°0′0″"},    {0, -100, "Y轴负向", "270°0′0″"},
    };
    for (const auto& c : cases) {
        TraverseFixture f;
        // A→B and C→D share one direction and there are no stations, so W is start minus end, 0.
        f.Type({{{1000, 1000}, {1000 + c.dx, 1000 + c.dy}, {1500, 1500}, {1500 + c.dx, 1500 + c.dy}}, {}});
        f.Run("OnComputeClicked");
        f.ExpectCells({{3, 4, c.quadrant}, {3, 5, c.azimuth}, {5, 4, c.quadrant}, {5, 5, c.azimuth}, {3, 6, "0°0′0″"}});
    }
}

TEST(TraverseAdjustmentWindow, DegenerateInputStopsWithAMessage)
{
    const struct {
        TraverseInput input;
        const char* message;
        std::vector<Cell> cells;   // what the stopped run leaves
    } cases[] = {
        // Fewer than two angles: n and W are written, the station rows are not touched.
        {{{{1000, 1000}, {1100, 1100}, {2000, 2000}, {2100, 2100}}, {{"180°0′0″", ""}}},
         "观测角个数不足，无法平差",
         {{3, 7, "1"}, {3, 6, "0°0′0″"}, {8, 4, ""}, {8, 8, ""}, {9, 2, "°′″"}, {9, 1, ""}}},
        {{{{1000, 1000}, {1100, 1100}, {2000, 2000}, {2100, 2100}}, {}},
         "观测角个数不足，无法平差",
         {{3, 7, "0"}, {3, 6, "0°0′0″"}, {8, 4, ""}}},
        // No leg lengths: nothing is distributed and no verdict is written.
        {{{{1000, 1000}, {1100, 1100}, {2000, 2000}, {2100, 2100}}, {{"180°0′0″", ""}, {"180°0′0″", "0"}}},
         "导线总边长为零，无法平差",
         {{6, 6, "0.000"}, {9, 5, "45°0′0″"}, {8, 8, ""}, {9, 8, ""}, {6, 9, ""}, {13, 4, ""}, {9, 1, ""}}},
    };
    for (const auto& c : cases) {
        TraverseFixture f;
        f.Type(c.input);
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.message;
        // The message is checked whole: its text, 0 and the caption 提示.
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QString::fromUtf8(c.message), 0, "提示"}));
        f.ExpectCells(c.cells);
    }
}

TEST(TraverseAdjustmentWindow, CoincidentKnownPointsLeaveTheGridUnchanged)
{
    const struct {
        double known[4][2];
        const char* message;
    } cases[] = {
        {{{1000, 1000}, {1000, 1000}, {2000, 2000}, {2100, 2100}}, "已知点A与已知点B重合，无法计算起始方位角"},
        {{{1000, 1000}, {1100, 1100}, {2000, 2000}, {2000, 2000}}, "已知点C与已知点D重合，无法计算终边方位角"},
    };
    for (const auto& c : cases) {
        TraverseFixture f;
        TraverseInput input = WorkedExample;
        // The eight coordinates replace the worked example's known points; its stations stay.
        std::copy(&c.known[0][0], &c.known[0][0] + 8, &input.known[0][0]);
        f.Type(input);
        // Assign copies the whole typed grid, so the snapshot can be compared after the run.
        Sheet before(1, 1);
        before.Assign(f.grid());
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, QString::fromUtf8(c.message));
        f.ExpectUnchanged(before);
    }
}

TEST(TraverseAdjustmentWindow, ACellThatIsRefusedLeavesTheGridUnchanged)
{
    const QString empty = QStringLiteral("还没有填写啊，请把已知数据填写完整！！！");
    const QString tooLarge = QStringLiteral("数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据");
    const struct {
        int row;
        int col;
        const char* text;
        QString message;
    } cases[] = {
        {9, 2, "206°61′2.8″", "分填写得太给力了，大于60了！！！"},
        {12, 2, "400°0′0″", "度填写得太给力了，大于360啊 写错了！！！"},
        {9, 2, "2O6°57′2.8″", "第9行第2列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！"},
        {5, 2, "1350.x", "第5行第2列的数字看不懂啊，请填写数字，例如 1234.567！！！"},
        {11, 3, "277.338m", "第11行第3列的数字看不懂啊，请填写数字，例如 1234.567！！！"},
        // Results that no cell can hold with its millimetre.
        {9, 3, "1e300", "第9行" + tooLarge},
        {5, 2, "1e13", "第5行" + tooLarge},
        // An angle left out between stations, not the end of the list.
        {10, 2, "°′″", "第10行第2列" + empty},
    };
    for (const auto& c : cases) {
        TraverseFixture f;
        f.Type(WorkedExample);
        // The run before the edit fills the result cells, so the check also shows that a refused
        // run keeps them.
        f.Run("OnComputeClicked");   // an earlier run's results stay as they were
        f.ui.messages.clear();
        f.Set(c.row, c.col, QString::fromUtf8(c.text));
        Sheet before(1, 1);
        before.Assign(f.grid());
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.row << "," << c.col;
        EXPECT_EQ(f.ui.messages[0].text, c.message);
        f.ExpectUnchanged(before);
    }
}

// An empty known coordinate or leg length is 0: the run is the one with 0 typed.
TEST(TraverseAdjustmentWindow, EmptyCoordinatesAndLengthsReadAsZero)
{
    const struct {
        int row;
        int col;
    } cells[] = {{3, 3}, {6, 2}, {4, 2}, {11, 3}};
    // A's Y, D's X, B's X and the leg length ending at row 11.
    for (const auto& c : cells) {
        TraverseFixture typed;
        typed.Type(WorkedExample);
        typed.Set(c.row, c.col, "0");
        typed.Run("OnComputeClicked");
        TraverseFixture empty;
        empty.Type(WorkedExample);
        empty.Set(c.row, c.col, "");
        empty.Run("OnComputeClicked");
        EXPECT_TRUE(empty.ui.messages.empty()) << c.row << "," << c.col;
        EXPECT_FALSE(empty.Text(12, 8).isEmpty());
        for (int r = 3; r <= 17; ++r)
            for (int col = 4; col <= 9; ++col) {
                // Row 17, column 5 is the date cell, which may differ between the two runs.
                if (col != 5 || r != 17) {  // the date
                    EXPECT_EQ(empty.Text(r, col), typed.Text(r, col)) << r << "," << col;
                }
            }
    }
}

TEST(TraverseAdjustmentWindow, AShorterRunClearsTheNamesItGaveBelowC)
{
    TraverseFixture f;
    f.Type(WorkedExample);
    f.Run("OnComputeClicked");
    f.ExpectCells({{11, 1, "第3点"}, {12, 1, "已知点C"}});
    // Clearing rows 11 and 12 leaves stations in rows 8 to 10, so C is row 10. The name typed in
    // row 13 lies below every station and is kept.
    f.Set(11, 2, "");   // three stations now: C is row 10
    f.Set(11, 3, "");
    f.Set(12, 2, "");
    f.Set(12, 3, "");
    f.Set(13, 1, "P9");
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(3, 7), "3");
    f.ExpectCells({{9, 1, "第1点"}, {10, 1, "已知点C"}, {11, 1, ""}, {12, 1, ""}, {13, 1, "P9"}});
}

TEST(TraverseAdjustmentWindow, KeyboardMarksAndAnglesBelowOneDegreeAreAngles)
{
    TraverseFixture f;
    TraverseInput input = WorkedExample;
    input.stations[0].angle = "221°49'22.6\"";
    input.stations[1].angle = "206º57’2.8”";
    input.stations[2].angle = "１３８°４３′８.３″";
    f.Type(input);
    f.Run("OnComputeClicked");
    // ASCII ' and ", º, curly quotes and full-width digits are read as the same marks and digits,
    // so the worked example's results come out unchanged.
    f.ExpectCells({{3, 6, "0°0′22″"}, {3, 7, "5"}, {12, 9, "2150.000"}, {6, 9, "1/10627"}});
    EXPECT_TRUE(f.ui.messages.empty());

    // The list ends at the first empty angle cell, not at the first angle below one degree.
    TraverseFixture g;
    input = OneLegAlongX("100", 100);
    // The 0°30′ angle keeps the list going, so n is 3.
    input.stations.push_back({"0°30′0″", "50"});
    g.Type(input);
    g.Run("OnComputeClicked");
    EXPECT_EQ(g.Text(3, 7), "3");
}

TEST(TraverseAdjustmentWindow, AShorterRunClearsWhatTheLongerOneWroteBelowIt)
{
    TraverseFixture f;
    f.Type(WorkedExample);
    f.Run("OnComputeClicked");
    // With rows 11 and 12 cleared, n = 4. The angle verdict goes to row 14, the relative one to
    // row 15 and the date line to row 16, one row above the worked example's.
    f.Set(12, 2, "");   // four stations now: C is row 11
    f.Set(12, 3, "");
    f.Set(12, 1, "");
    f.Set(11, 1, "");
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(3, 7), "4");
    EXPECT_FALSE(f.Text(11, 8).isEmpty());
    for (int c = 4; c <= 9; ++c)
        EXPECT_EQ(f.Text(12, c), "") << "old C row, column " << c;
    int dateRows = 0;
    for (int r = 1; r <= f.grid().RowCount(); ++r)
        dateRows += f.Text(r, 4) == "填表时间：";
    EXPECT_EQ(dateRows, 1);
    EXPECT_EQ(f.Text(16, 4), "填表时间：");
    EXPECT_FALSE(f.Text(16, 5).isEmpty()) << "the date is not hidden in an old merge";
    // The merge the earlier run put on its verdict row 16 must be gone, or it would hide the date
    // cell.
    for (const SheetBlock& merge : f.grid().Merges())
        EXPECT_FALSE(merge.row == 16 || merge.row == 17) << "merge at row " << merge.row;
    f.ExpectCells({{11, 1, "已知点C"}, {12, 1, ""}, {8, 2, "221°49′22.6″"}});
    // The figure: A, B, P1, P2, C and D, nothing of the old C.
    RecordingCanvas canvas{700, 400};
    f.window->UseCanvas(&canvas);
    f.Run("OnDrawClicked");
    // Six plotted points: A, B, P1, P2, C and D.
    EXPECT_EQ(f.state.plot.inputVertical.size(), 6u);
}

}  // namespace

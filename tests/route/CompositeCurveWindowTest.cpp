/*
 * Checks the composite-curve sheet of the deflection method. The inputs are typed into row 2 and
 * cell (3, 10), and the compute writes the transition table in columns 1–4 and the arc table in
 * columns 5–8 from row 4 on. It puts the HY orientation angle in (4, 10) and a merged note at
 * max(n, p) + 10. The state keeps the chainage and deflection lists and one note row for each
 * command. The forward compute and the reverse menu action each track their own note row. Refused
 * input, a zero angle and runs too long for the sheet are each checked to leave the grid as it
 * was, or as far as the code allows.
 */
#include "route/CompositeCurveWindow.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"
#include "SheetSnapshot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Fixture = WindowFixture<CompositeCurveWindow>;

// The note's 356°10′49″ is 360° minus the orientation angle 3°49′11″ that the example writes in
// cell (4, 10).
const QString Note356 = QStringLiteral(
    "说明：在缓圆点支仪器倒转望远镜以直缓点定向，定向角为356度10分49秒。此时0度0分0秒就是切线方向，"
    "按表拨圆曲线第一点角度，量取第一点间距，就可以进行放样。");

// Fills the six input cells: R, L0, the transition interval, the ZH chainage, the arc interval and
// the turning angle.
void Type(Fixture& f, const char* r, const char* l0, const char* d1, const char* zh, const char* d2,
          const char* alpha)
{
    f.Set(2, 2, r);
    f.Set(2, 4, l0);
    f.Set(2, 6, d1);
    f.Set(2, 8, zh);
    f.Set(2, 10, d2);
    f.Set(3, 10, QString::fromUtf8(alpha));
}

void TypeExample(Fixture& f)
{
    Type(f, "300", "60", "20", "1000", "20", "30°0′0″");
}

// Reads the ten text columns of one row.
QStringList Row(Fixture& f, int row)
{
    QStringList texts;
    for (int c = 1; c <= 10; ++c)
        texts << f.Text(row, c);
    return texts;
}

// Rows 5-9 of the example, columns 1-8; deflections forward.
const std::vector<QStringList> ExampleTables = {
    {"直缓点(ZH)", "1000.000", "", "", "", "1060.000", "", ""},
    {"缓和段第1点", "1020.000", "20.000", "0°12′43.9″", "圆曲线第1点", "1080.000", "20.000", "1°54′35.5″"},
    {"缓和段第2点", "1040.000", "20.000", "0°50′55.8″", "圆曲线第2点", "1100.000", "20.000", "3°49′11″"},
    {"缓和段第3点", "1060.000", "20.000", "1°54′35.5″", "曲中点(QZ)", "1108.540", "8.540", "4°38′6.8″"},
    {"缓圆点(HY)", "1060", "0", "1°54′35.5″", "", "", "", ""},
};

}  // namespace

TEST(CompositeCurve, TemplateCells)
{
    Fixture f;
    EXPECT_EQ(f.Text(1, 1), " 偏 角 法 综 合 曲 线 放 样 计 算");
    EXPECT_EQ(Row(f, 2), (QStringList{"圆曲线半径R", "", "缓和曲线长L0", "", "缓和段里程桩间距", "", "缓和段起点桩号", "",
                                      "圆曲线里程桩间距", ""}));
    EXPECT_EQ(f.Text(3, 9), "曲线转角α");
    EXPECT_EQ(f.Text(3, 10), "°′″");
    EXPECT_TRUE(f.grid().Merges().contains(SheetBlock{3, 1, 1, 4}));
    EXPECT_TRUE(f.grid().Merges().contains(SheetBlock{3, 5, 1, 4}));
    EXPECT_EQ(f.grid().Style(1, 1).textColour, 0xFF0000);
    EXPECT_EQ(f.grid().Style(3, 10).textColour, 0x0000FF);
    EXPECT_TRUE(f.grid().Style(4, 8).wordWrap);
}

TEST(CompositeCurve, FirstWholeStakeNumber)
{
    // A start that is already a multiple goes on to the next multiple: 1000 / 20 = 50, so the
    // number is 51, for the stake 1020.
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(1000, 20), 51);
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(5, 20), 1);
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(1005, 20), 51);
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(0, 10), 1);
    // A zero interval gives infinity rather than a number.
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(-30, 0), std::numeric_limits<double>::infinity());
    // A start far beyond the int range keeps its number.
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(1099511627776.0, 16), 68719476737.0);  // 2^40 / 2^4 + 1
    // On a multiple, though the quotient comes out just under it: 10002.999999999998.
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(1000.3, 0.1), 10004);
    // A millimetre before a multiple, far along the route.
    EXPECT_EQ(CompositeCurveWindow::FirstWholeStakeNumber(53349.999, 10), 5335);
}

TEST(CompositeCurve, WorkedExampleCellForCell)
{
    Fixture f;
    TypeExample(f);
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.Text(3, 1), "缓 和 段 曲 线 偏 角");
    EXPECT_EQ(f.Text(3, 5), "圆 曲 线 段 偏 角");
    EXPECT_EQ(Row(f, 4), (QStringList{"缓和曲线段点名", "里程桩号", "里程桩间距", "偏  角", "圆曲线段点名", "里程桩号",
                                      "里程桩间距", "偏  角", "缓圆点定向角", "3°49′11″"}));
    // Rows 5–9 hold ZH, the three transition stakes and HY on the left, and on the right HY's
    // chainage, two arc stakes and QZ.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Row(f, 5 + i).mid(0, 8), ExampleTables[i]) << "row " << 5 + i;
    // Rows 10–13 stay blank between the tables and the note.
    for (int r = 10; r <= 13; ++r)
        EXPECT_EQ(Row(f, r).join(QString()), "") << r;
    EXPECT_EQ(f.Text(14, 1), Note356);
    EXPECT_TRUE(f.grid().Merges().contains(SheetBlock{14, 1, 1, 10}));
    EXPECT_EQ(f.grid().Style(14, 5).alignment, 4);
    EXPECT_EQ(f.state.compositeCurveLists.forwardNoteRow, 14);

    const CompositeCurveLists& lists = f.state.compositeCurveLists;
    // The lists keep ZH and HY at their ends. 1060 appears here once, while the table shows it
    // both as the third stake and as HY.
    EXPECT_EQ(lists.transitionChainages, (std::vector<double>{1000, 1020, 1040, 1060}));
    ASSERT_EQ(lists.transitionDeflections.size(), 4u);
    // The transition deflection is l² / (6·R·L0) rad. For l = 20 that is 400 / 108000 rad, or
    // 0.212207°, and for l = 60 it is 1/30 rad, or 1.909859°.
    EXPECT_NEAR(lists.transitionDeflections[1], 0.212207, 1e-6);
    EXPECT_NEAR(lists.transitionDeflections[3], 1.909859, 1e-6);
    // The arc list starts at HY and stops before QZ. Each arc deflection is s / 2R: 20 m gives
    // 1/30 rad, which is 1°54′35.5″.
    EXPECT_EQ(lists.arcChainages, (std::vector<double>{1060, 1080, 1100}));
}

TEST(CompositeCurve, ReverseDeflectionsLeaveEverythingElse)
{
    Fixture f;
    TypeExample(f);
    // The menu action replaces each deflection with 360° minus it, for example 359°47′16.1″ = 360°
    // − 0°12′43.9″. It keeps the orientation angle, the note and the stored forward deflections,
    // and it records its note under reverseNoteRow instead of forwardNoteRow.
    f.window->MenuAction("转换成反拨角/转成反拨角")->trigger();
    const QStringList reversed[] = {{"", ""},
                                    {"359°47′16.1″", "358°5′24.5″"},
                                    {"359°9′4.2″", "356°10′49″"},
                                    {"358°5′24.5″", "355°21′53.2″"},
                                    {"358°5′24.5″", ""}};
    for (int i = 0; i < 5; ++i) {
        QStringList want = ExampleTables[i];
        want[3] = reversed[i][0];
        want[7] = reversed[i][1];
        EXPECT_EQ(Row(f, 5 + i).mid(0, 8), want) << "row " << 5 + i;
    }
    EXPECT_EQ(f.Text(4, 10), "3°49′11″");
    EXPECT_EQ(f.Text(14, 1), Note356);
    EXPECT_EQ(f.state.compositeCurveLists.reverseNoteRow, 14);
    EXPECT_EQ(f.state.compositeCurveLists.forwardNoteRow, 0);
    EXPECT_NEAR(f.state.compositeCurveLists.transitionDeflections[1], 0.212207, 1e-6);
}

TEST(CompositeCurve, EachComputeUndoesOnlyItsOwnNote)
{
    Fixture f;
    TypeExample(f);
    f.Run("OnComputeClicked");
    // With an interval of 10 the arc stakes are 1070 to 1100, so p = 5 and n = 4, which puts the
    // note at row 15.
    f.Set(2, 10, "10");  // five arc rows: the note stands at max(4, 5) + 10
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.state.compositeCurveLists.forwardNoteRow, 15);
    EXPECT_EQ(f.Text(15, 1), Note356);
    EXPECT_TRUE(f.grid().Merges().contains(SheetBlock{15, 1, 1, 10}));
    EXPECT_FALSE(f.grid().Merges().contains(SheetBlock{14, 1, 1, 10}));
    // The earlier note row loses its merge, text and note alignment.
    EXPECT_EQ(f.grid().Style(14, 1).alignment, 5);
    EXPECT_EQ(f.Text(14, 1), "");

    // The reverse note at 14 keeps its merge when the forward compute runs.
    f.Set(2, 10, "20");
    f.window->MenuAction("转换成反拨角/转成反拨角")->trigger();
    f.Set(2, 10, "10");
    f.Run("OnComputeClicked");
    // The reverse note row keeps its merge and alignment, but its text is emptied.
    EXPECT_TRUE(f.grid().Merges().contains(SheetBlock{14, 1, 1, 10}));
    EXPECT_EQ(f.grid().Style(14, 1).alignment, 4);
    EXPECT_EQ(f.Text(14, 1), "");
    EXPECT_EQ(f.Text(15, 1), Note356);
}

TEST(CompositeCurve, AStartBelowOneIntervalReachesTheFirstWholeStake)
{
    Fixture f;
    // Here HY = 5 + 50 = 55. The first transition stake is 20, 15 from ZH; the last runs 15 to HY;
    // the first arc stake, 60, lies 5 from HY.
    Type(f, "200", "50", "20", "5", "20", "40°0′0″");
    f.Run("OnComputeClicked");
    EXPECT_EQ(Row(f, 6).mid(0, 3), (QStringList{"缓和段第1点", "20.000", "15.000"}));
    EXPECT_EQ(Row(f, 7).mid(0, 3), (QStringList{"缓和段第2点", "40.000", "20.000"}));
    EXPECT_EQ(Row(f, 8).mid(0, 3), (QStringList{"缓圆点(HY)", "55", "15"}));
    EXPECT_EQ(Row(f, 6).mid(4, 3), (QStringList{"圆曲线第1点", "60.000", "5.000"}));
}

// An empty turning angle, or the bare template, is 0° as well.
TEST(CompositeCurve, MidpointBeforeHyStopsAfterTheTransition)
{
    // With α = 0, QZ = ZH + L0 / 2 = 1030, which falls before HY at 1060. The transition table is
    // still written and the arc table is not; the earlier orientation angle stays, and no note is
    // placed.
    for (const char* alpha : {"0°0′0″", "°′″", ""}) {
        SCOPED_TRACE(alpha);
        Fixture f;
        TypeExample(f);
        f.Run("OnComputeClicked");
        f.Set(3, 10, QString::fromUtf8(alpha));
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{"曲线不存在", 0, "数据不合理曲中点小于圆曲线起点"}));
        EXPECT_EQ(f.Text(9, 1), "缓圆点(HY)");
        EXPECT_EQ(f.Text(5, 6), "1060.000");
        EXPECT_EQ(f.Text(5, 4), "0°0′0″");
        EXPECT_EQ(f.Text(6, 6), "");
        EXPECT_EQ(f.Text(4, 10), "3°49′11″");
        EXPECT_EQ(f.Text(14, 1), "");
        EXPECT_FALSE(f.grid().Merges().contains(SheetBlock{14, 1, 1, 10}));
    }
}

TEST(CompositeCurve, NonPositiveParametersAreRefused)
{
    // Only R, L0 and the two intervals must be positive, in columns 2, 4, 6 and 10; the ZH
    // chainage is not checked here.
    const char* const bad[] = {"0", "-5"};
    for (int field = 0; field < 4; ++field) {
        for (const char* value : bad) {
            Fixture f;
            TypeExample(f);
            const int cols[] = {2, 4, 6, 10};
            f.Set(2, cols[field], value);
            // The copy is taken after the bad value is typed, so it must match the grid exactly,
            // cell for cell.
            Sheet before(1, 1);
            before.Assign(f.grid());
            f.Run("OnComputeClicked");
            ASSERT_EQ(f.ui.messages.size(), 1u) << field << " " << value;
            EXPECT_EQ(f.ui.messages[0], (ShownMessage{"曲线参数必须大于零", 0, "提示"}));
            for (int r = 1; r <= f.grid().RowCount(); ++r)
                for (int c = 1; c <= f.grid().ColumnCount(); ++c)
                    ASSERT_EQ(f.grid().Cell(r, c), before.Cell(r, c)) << r << "," << c;
        }
    }
}

// Each message names the cell by row and column, except the minutes message, which names the part
// of the angle that is too large.
TEST(CompositeCurve, ACellThatIsRefusedLeavesTheGridUnchanged)
{
    const struct {
        int row;
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {3, 10, "30°61′0″", "分填写得太给力了，大于60了！！！"},
        {3, 10, "30度", "第3行第10列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！"},
        {2, 2, "", "第2行第2列还没有填写啊，请把已知数据填写完整！！！"},
        {2, 8, "K1+000", "第2行第8列的数字看不懂啊，请填写数字，例如 1234.567！！！"},
        {2, 10, "2O", "第2行第10列的数字看不懂啊，请填写数字，例如 1234.567！！！"},
    };
    for (const auto& c : cases) {
        Fixture f;
        TypeExample(f);
        f.Set(c.row, c.col, QString::fromUtf8(c.text));
        Sheet before(1, 1);
        before.Assign(f.grid());
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(f.ui.messages[0].text, QString::fromUtf8(c.message));
        for (int r = 1; r <= f.grid().RowCount(); ++r)
            for (int c = 1; c <= f.grid().ColumnCount(); ++c)
                ASSERT_EQ(f.grid().Cell(r, c), before.Cell(r, c)) << r << "," << c;
    }
}

namespace {

// The whole multiples of the interval after the start, up to the end.
std::vector<double> WholeStakes(double start, double end, double interval)
{
    // floor(start / interval) + 1 is the first multiple strictly after the start. The 1e-6
    // tolerance keeps an end that lands on a multiple: 1000 to 1060 by 20 gives 1020, 1040 and
    // 1060.
    std::vector<double> stakes;
    for (double k = std::floor(start / interval) + 1; k * interval <= end + 1e-6; ++k)
        stakes.push_back(k * interval);
    return stakes;
}

// The chainages in column col from row 6 until the row that names `until` in column col - 1.
std::vector<double> StakesUntil(Fixture& f, int col, const char* until)
{
    std::vector<double> stakes;
    // Row 60 bounds the search in case the name never appears; the name is read from the column to
    // the left of the chainages.
    for (int r = 6; r < 60 && f.Text(r, col - 1) != QString::fromUtf8(until); ++r)
        stakes.push_back(f.Text(r, col).toDouble());
    return stakes;
}

}  // namespace

// Whatever the start, every whole stake after ZH up to HY and after HY up to
// QZ has its row; the note and the kept lists follow the real counts.
TEST(CompositeCurve, EveryWholeStakeBetweenTheKeyPointsHasItsRow)
{
    const struct {
        const char* r;
        const char* l0;
        const char* d1;
        const char* zh;
        const char* d2;
        const char* alpha;
        double alphaDegrees;
    } cases[] = {
        {"300", "50", "20", "1015", "20", "23°18′0″", 23.3},
        {"300", "60", "20", "1000.5", "20", "30°0′0″", 30},
        {"300", "60", "20", "999.9", "10", "30°0′0″", 30},
        {"250", "35", "10", "1015", "5", "18°0′0″", 18},
        {"300", "60", "20", "1000", "20", "30°0′0″", 30},  // the worked example
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zh);
        Fixture f;
        Type(f, c.r, c.l0, c.d1, c.zh, c.d2, c.alpha);
        f.Run("OnComputeClicked");
        EXPECT_TRUE(f.ui.messages.empty());
        const double R = std::atof(c.r);
        const float L0 = static_cast<float>(std::atof(c.l0));
        const float zh = static_cast<float>(std::atof(c.zh));
        const double hy = static_cast<double>(zh) + L0;
        // QZ is ZH plus half the whole curve length, R(α − L0/R) + 2·L0.
        const double qz = zh + (R * (c.alphaDegrees * 3.1415926535 / 180 - L0 / R) + 2.0 * L0) / 2;

        const std::vector<double> transition = WholeStakes(zh, hy, std::atof(c.d1));
        EXPECT_EQ(StakesUntil(f, 2, "缓圆点(HY)"), transition);
        // The arc stakes start from HY's chainage as the sheet writes it in cell (5, 6).
        const std::vector<double> arc = WholeStakes(f.Text(5, 6).toDouble(), qz, std::atof(c.d2));
        EXPECT_EQ(StakesUntil(f, 6, "曲中点(QZ)"), arc);

        // n counts the transition rows after ZH, including HY, so HY sits at row n + 5. In the
        // example n = 4 and p = 3, which puts HY at row 9 and QZ at row 8.
        const int n = static_cast<int>(transition.size()) + 1;
        const int p = static_cast<int>(arc.size()) + 1;
        EXPECT_EQ(f.Text(n + 5, 1), "缓圆点(HY)");
        EXPECT_EQ(f.Text(p + 5, 5), "曲中点(QZ)");
        EXPECT_EQ(f.Text(n + 4, 1), n > 1 ? QStringLiteral("缓和段第%1点").arg(n - 1) : "直缓点(ZH)");
        // The note follows the longer table: max(4, 3) + 10 = 14 in the example.
        const int note = std::max(n, p) + 10;
        EXPECT_TRUE(f.Text(note, 1).startsWith("说明：")) << note;
        EXPECT_EQ(f.state.compositeCurveLists.forwardNoteRow, note);
        EXPECT_EQ(f.state.compositeCurveLists.transitionChainages.size(), static_cast<size_t>(n));
        EXPECT_EQ(f.state.compositeCurveLists.arcChainages.size(), static_cast<size_t>(p));
    }
}

// A note of the other command that the new tables run through loses its
// merge, which would hide their cells; one below them keeps it.
TEST(CompositeCurve, TheOtherCommandsNoteGivesWayToLongerTables)
{
    Fixture f;
    TypeExample(f);
    f.window->MenuAction("转换成反拨角/转成反拨角")->trigger();
    ASSERT_EQ(f.state.compositeCurveLists.reverseNoteRow, 14);
    // An interval of 5 gives twelve transition stakes, so n = 13. The note moves to max(13, 3) +
    // 10 = 23, and row 14 now holds the stake 1045.
    f.Set(2, 6, "5");  // transition stakes 1005 ... 1060: the HY row is 18
    f.Run("OnComputeClicked");
    EXPECT_FALSE(f.grid().Merges().contains(SheetBlock{14, 1, 1, 10}));
    EXPECT_EQ(f.grid().Style(14, 1).alignment, 5);
    EXPECT_EQ(f.Text(14, 2), "1045.000");
    EXPECT_EQ(f.Text(18, 1), "缓圆点(HY)");
    EXPECT_EQ(f.state.compositeCurveLists.reverseNoteRow, 0);
    EXPECT_EQ(f.state.compositeCurveLists.forwardNoteRow, 23);

    // Shorter tables again: nothing of the longer ones stays below them.
    f.Set(2, 6, "20");
    f.Run("OnComputeClicked");
    // Only the note at row 14 may remain in rows 10–30.
    for (int r = 10; r <= 30; ++r)
        EXPECT_EQ(Row(f, r).join(QString()), r == 14 ? Note356 : QString()) << r;
}

// Runs that would grow the grid past its limit, whose counts are not finite
// or whose chainages lose the millimetre, are refused before anything is written.
TEST(CompositeCurve, RunsTooLongForTheSheetAreRefusedUntouched)
{
    // Unless a case names another message, the refusal is "桩数过多"; the others name the row whose
    // value is too large.
    const struct {
        const char* name;
        const char* r;
        const char* l0;
        const char* d1;
        const char* zh;
        const char* d2;
        const char* message = "桩数过多";
    } cases[] = {
        {"transition interval 2e-7", "300", "60", "2e-7", "1000", "20"},
        {"arc interval 2e-7", "300", "60", "20", "1000", "2e-7"},
        {"transition length 1e12", "300", "1e12", "20", "1000", "20"},
        {"radius 1e12", "1e12", "60", "20", "1000", "20"},
        {"start 1e308", "300", "60", "20", "1e308", "20", "第5行数值太大"},
        {"a start whose millimetre a double cannot hold", "300", "60", "20", "1e13", "20", "第5行数值太大"},
        // ZH and the stake on 1e12 are in range, the next whole stake is not.
        {"a transition stake beyond the range", "300", "60", "20", "999999999990", "20", "第7行数值太大"},
        // The transition ends on 1e12; the arc's first whole stake lies beyond it.
        {"an arc stake beyond the range", "300", "60", "20", "999999999940", "20", "第6行数值太大"},
        // A transition far longer than its radius turns past a full circle by HY.
        {"deflections past a full circle", "1", "800", "100", "1000", "20", "第7行数值太大"},
        {"all inputs 1e308", "1e308", "1e308", "1e308", "1e308", "1e308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        TypeExample(f);
        // A good compute first sets a note at 14, so the test can check that a refused run leaves
        // that note row and the grid as they were.
        f.Run("OnComputeClicked");
        f.ui.sounds.clear();
        Type(f, c.r, c.l0, c.d1, c.zh, c.d2, "30°0′0″");
        const SheetSnapshot before(f.grid());
        f.Run("OnComputeClicked");
        ASSERT_TRUE(RefusedWith(f.ui, c.message, "AlertSound"));
        EXPECT_EQ(f.ui.messages[0].caption, "提示");
        EXPECT_TRUE(before.Unchanged(f.grid()));
        EXPECT_EQ(f.state.compositeCurveLists.forwardNoteRow, 14);
    }
}

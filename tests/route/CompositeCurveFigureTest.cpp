/*
 * Checks the composite-curve figure. A compute fills the sheet, then the draw command turns the
 * transition stakes, which start at ZH, and the arc stakes, which start at HY, into plot
 * coordinates. It records every drawing call on a 700 by 400 canvas. The label command then writes
 * each point's name and deflection beside its plotted point. A draw needs computed results, and
 * labels need a plot before them. The draw re-reads the input cells and refuses them the way the
 * compute does.
 */
#include "route/CompositeCurveWindow.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Every canvas call the window makes is logged here, so tests can read the drawn operations, their
// texts and their integer arguments.
struct Fixture : WindowFixture<CompositeCurveWindow> {
    RecordingCanvas canvas{700, 400};
    Fixture() { window->UseCanvas(&canvas); }
    // R 300, L0 60, ZH 1000, intervals 20, deflection 30°.
    void ComputeExample()
    {
        Set(2, 2, "300");
        Set(2, 4, "60");
        Set(2, 6, "20");
        Set(2, 8, "1000");
        Set(2, 10, "20");
        Set(3, 10, "30°0′0″");
        Run("OnComputeClicked");
        // Clearing the compute's click sound leaves only the sounds of the command under test.
        ui.sounds.clear();
    }
    // Gathers the text of each "Text" call in the order it was drawn.
    QStringList TextsOf() const
    {
        QStringList out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out << c.text;
        return out;
    }
};

double Radians(double degrees)
{
    return degrees * 3.1415926535 / 180;
}

TEST(CompositeCurveFigure, PlotsTheTransitionFromZhAndTheArcFromHy)
{
    Fixture f;
    f.ComputeExample();
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_EQ(f.canvas.Calls().front().op, "Clear");
    const auto& h = f.state.plot.inputHorizontal;
    const auto& v = f.state.plot.inputVertical;
    // The eight points are ZH, three transition stakes, HY and then two arc stakes and QZ,
    // matching the eight stake texts checked below.
    ASSERT_EQ(h.size(), 8u);
    EXPECT_EQ(h[0], 0.0f);
    EXPECT_EQ(v[0], 0.0f);
    // The transition stakes lie on the clothoid of R 300 and L0 60 at their
    // chainages from ZH: x = l - l^5 / (40 R² L0²), y = l³ / (6 R L0) - l^7 / (336 R³ L0³)
    // (the next terms are below 0.01 mm); the stake 1060 and HY fall on one point.
    const double a = 300.0 * 60;
    // Index 3 is skipped because the stake 1060 and HY share one point, which is checked just
    // after the loop; index 4 is HY at l = 60.
    for (const int i : {1, 2, 4}) {
        const double l = i == 4 ? 60 : 20.0 * i;
        EXPECT_NEAR(h[i], l - std::pow(l, 5) / (40 * a * a), 1e-4) << i;
        EXPECT_NEAR(v[i], std::pow(l, 3) / (6 * a) - std::pow(l, 7) / (336 * a * a * a), 1e-4) << i;
    }
    EXPECT_FLOAT_EQ(h[3], h[4]);
    EXPECT_FLOAT_EQ(v[3], v[4]);
    // HY's deflection is L0 / (6R) = 60 / 1800 = 1/30 rad, which is 1°54′35.5″.
    const double hyAngle = Radians(1 + 54 / 60.0 + 35.5 / 3600);
    // The arc stakes on the circle of R 300 that leaves HY along the
    // transition's tangent there, three times HY's deflection; the chord from
    // each to the next spans the table's distance along the arc.
    const double normal = 3 * hyAngle + Radians(90);
    const double cx = h[4] + 300 * std::cos(normal);
    const double cy = v[4] + 300 * std::sin(normal);
    // The chord for an arc length s on R 300 is 2R·sin(s / 2R) = 600·sin(s / 600). The last
    // length, 8.54, runs from 1100 to QZ at 1108.54.
    const double distances[] = {20, 20, 8.54};
    for (size_t i = 5; i < 8; ++i) {
        EXPECT_NEAR(std::hypot(h[i] - cx, v[i] - cy), 300, 1e-3) << i;
        EXPECT_NEAR(std::hypot(h[i] - h[i - 1], v[i] - v[i - 1]), 600 * std::sin(distances[i - 5] / 600), 1e-3) << i;
    }
    const CompositeCurveLists& lists = f.state.compositeCurveLists;
    EXPECT_EQ(lists.stakeTexts, (QStringList{"1000", "1020.000", "1040.000", "1060.000", "1060", "1080.000",
                                             "1100.000", "1108.540"}));
    // After the draw the transition list holds five entries, and ZH's deflection is zero.
    ASSERT_EQ(lists.transitionDeflections.size(), 5u);
    EXPECT_EQ(lists.transitionDeflections[0], 0.0);
    EXPECT_TRUE(f.TextsOf().contains("转角＝30°0′0″"));
    EXPECT_TRUE(f.TextsOf().contains("直缓点(ZH)"));
}

TEST(CompositeCurveFigure, WithoutResultsItWarnsAndDrawsNothing)
{
    Fixture f;
    f.Run("OnDrawClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"还没计算出数据，不能画图呀！！！", 0, "提示:无数据可画"}));
    EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
    EXPECT_TRUE(f.canvas.Calls().empty());
}

// The input cells the figure reads are read as the compute reads them: one
// that is no number, or empty, is named and nothing is drawn.
TEST(CompositeCurveFigure, AnInputCellTheComputeWouldRefuseStopsTheDraw)
{
    // Each case spoils one cell after a good compute, so the draw alone must notice the spoiled
    // cell.
    const struct {
        int row;
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {2, 8, "1000m", "第2行第8列的数字看不懂"},
        {2, 2, "3OO", "第2行第2列的数字看不懂"},
        {2, 4, "", "第2行第4列还没有填写"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Fixture f;
        f.ComputeExample();
        f.Set(c.row, c.col, QString::fromUtf8(c.text));
        f.Run("OnDrawClicked");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(QString::fromUtf8(c.message)));
        EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
        EXPECT_TRUE(f.canvas.Calls().empty());
        // A refused draw leaves the plot coordinates unfilled as well as the canvas.
        EXPECT_TRUE(f.state.plot.inputHorizontal.empty());
    }
}

TEST(CompositeCurveFigure, LabelsNameTheTransitionRowsThenTheArcRows)
{
    Fixture f;
    f.ComputeExample();
    f.Run("OnDrawClicked");
    // Dropping the draw's calls leaves only the label calls in the log.
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    // Each point writes two texts, its name and then its deflection; ZH's deflection is empty.
    EXPECT_EQ(f.TextsOf(), (QStringList{"直缓点(ZH)", "", "缓和段第1点", "0°12′43.9″", "缓和段第2点", "0°50′55.8″",
                                        "缓和段第3点", "1°54′35.5″", "缓圆点(HY)", "1°54′35.5″", "圆曲线第1点",
                                        "1°54′35.5″", "圆曲线第2点", "3°49′11″", "曲中点(QZ)", "4°38′6.8″"}));
    const auto texts = f.canvas.CallsOf("Text");
    const auto& plot = f.state.plot;
    // Canvas y runs downwards, so it is 400 minus the plotted value. The name sits 5 left and 10
    // up from the point, and the deflection sits 15 left and 20 up.
    EXPECT_EQ(texts[0].args, (std::vector<int>{static_cast<int>(plot.horizontalCopy[0] - 5),
                                               static_cast<int>(400.0 - plot.verticalCopy[0] - 10)}));
    EXPECT_EQ(texts[1].args, (std::vector<int>{static_cast<int>(plot.horizontalCopy[0] - 15),
                                               static_cast<int>(400.0 - plot.verticalCopy[0] - 20)}));
}

TEST(CompositeCurveFigure, LabelsBeforeAnyPlotWriteNothing)
{
    Fixture f;
    f.ComputeExample();
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_TRUE(f.canvas.Calls().empty());
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(CompositeCurveFigure, DirectionAngleCountsCounterClockwiseFromPlusX)
{
    const struct {
        float x2, y2, degrees;
    } cases[] = {{1, 1, 45}, {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315}, {2, 0, 0},
                 {0, 2, 90}, {-2, 0, 180}, {0, -2, 270}, {0, 0, 0}};
    // The nine cases cover each quadrant and axis, and a zero-length direction gives 0.
    for (const auto& c : cases)
        EXPECT_NEAR(CompositeCurveWindow::DirectionAngle(0, 0, c.x2, c.y2), c.degrees, 1e-4) << c.x2 << "," << c.y2;
    // From (10, 10) the offset (√3, 1) rises at 30°, so the angle does not depend on the starting
    // point.
    EXPECT_NEAR(CompositeCurveWindow::DirectionAngle(10, 10, 10 + std::sqrt(3.0f), 11), 30, 1e-4);
}

}  // namespace

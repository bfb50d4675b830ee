/*
 * Checks how PlotPoints fits input points to the canvas and draws them. The dotted background grid
 * is drawn first, then segments and a circle at each point, all in truncated integer positions.
 * The final positions, the raw inputs and the zoom centre are left in CanvasPlotState for later
 * zooms. Separate cases cover coinciding, zero-span and infinite inputs, which land at the canvas
 * centre, and also each window's own clearing and picture keeping.
 */
#include "CanvasTestWindow.h"

#include <QImage>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A cell number too large for single precision reaches the plot as infinity.
const float Beyond = std::numeric_limits<float>::infinity();

// Canvas width and height, input points, and the expected circle centres in drawing order.
struct FitCase {
    const char* name;
    WindowKind kind;
    int width;
    int height;
    InputPoints points;
    std::vector<QPoint> circles;
};

class PlotFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PlotFit, DrawsEveryCircleAtItsFittedPosition)
{
    const FitCase& c = GetParam();
    CanvasFixture f(c.kind, c.width, c.height);
    f.Plot(c.points);
    EXPECT_EQ(f.Circles(), c.circles);
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotFit,
    ::testing::Values(
        FitCase{"DiagonalLimitedByHeight", WindowKind::ForwardCalc, 700, 400, {{0, 0}, {100, 100}},
                {{170, 380}, {530, 20}}},
        // Point circles only at the curve start and the stake: none at the foot or the closing point.
        FitCase{"CircularCurveFillsTheHeight", WindowKind::CircularCurveDeflection, 700, 400,
                {{0, 0}, {10, 100}, {10, 0}, {0, 0}}, {{332, 380}, {368, 20}}},
        FitCase{"AllHorizontalValuesEqual", WindowKind::StraightSection, 700, 400, {{0, 0}, {0, 50}, {0, 100}},
                {{350, 380}, {350, 200}, {350, 20}}},
        FitCase{"AllNegativeTurnsByAHalfTurn", WindowKind::InverseCalc, 700, 400, {{-10, -10}, {-20, -30}},
                {{260, 380}, {440, 20}}},
        // The left margin is trunc(0.05 W) = 36 px, the right one 0.95 W.
        FitCase{"EastWestLineLimitedByWidth", WindowKind::TraverseAdjustment, 733, 415, {{0, 0}, {50, 0}, {100, 0}},
                {{36, 207}, {366, 207}, {696, 207}}},
        // Coinciding points and a zero pass-1 divisor go to the canvas centre.
        FitCase{"SinglePoint", WindowKind::ForwardCalc, 700, 400, {{5, 5}}, {{350, 200}}},
        FitCase{"TwoEqualPoints", WindowKind::ArbitraryCurve, 700, 400, {{3, 4}, {3, 4}}, {{350, 200}, {350, 200}}},
        FitCase{"ZeroPreScaleDivisor", WindowKind::CompositeCurve, 700, 400, {{0, 0}, {-5, -5}},
                {{350, 200}, {350, 200}}},
        FitCase{"BeyondSinglePrecision", WindowKind::ForwardCalc, 700, 400, {{Beyond, 0}, {0, -Beyond}},
                {{350, 200}, {350, 200}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlotPoints, FractionalPositionsAreTruncatedCornerByCorner)
{
    // The 701 px width puts the centre at 350.5.
    CanvasFixture f(WindowKind::ForwardCalc, 701, 400);
    f.Plot({{0, 0}, {100, 100}});
    // x = 170.5 and 530.5: each corner of the box is truncated on its own.
    const auto ellipses = f.FigureCallsOf("Ellipse");
    ASSERT_EQ(ellipses.size(), 2u);
    // With a radius of 4, corners at 166.5, 174.5, 376 and 384 truncate to the values shown. The
    // line uses the truncated centres.
    EXPECT_EQ(ellipses[0].args, (std::vector<int>{166, 376, 174, 384}));
    EXPECT_EQ(ellipses[1].args, (std::vector<int>{526, 16, 534, 24}));
    EXPECT_EQ(f.FigureCallsOf("Line")[0].args, (std::vector<int>{170, 380, 530, 20}));
}

TEST(PlotPoints, SegmentsJoinThePointsInOrderWithACircleAtEach)
{
    CanvasFixture f(WindowKind::StraightSection);
    f.Plot({{0, 0}, {0, 50}, {0, 100}});
    std::vector<QString> ops;
    for (const CanvasCall& c : f.FigureCalls())
        if (c.op == "Line" || c.op == "Ellipse")
            ops.push_back(c.op);
    // For three points there are two segments and three ellipses, in this order.
    EXPECT_EQ(ops, (std::vector<QString>{"Line", "Ellipse", "Line", "Ellipse", "Ellipse"}));
    // The second segment joins the middle point to the top one.
    EXPECT_EQ(f.FigureCallsOf("Line")[1].args, (std::vector<int>{350, 200, 350, 20}));
}

// Canvas size, the count and end positions of horizontal grid lines, and the count and last x of
// vertical ones.
struct GridCase {
    int width;
    int height;
    int horizontalLines;
    int lowestY;
    int highestY;
    int verticalLines;
    int lastX;
};

class BackgroundGridLines : public ::testing::TestWithParam<GridCase> {};

TEST_P(BackgroundGridLines, AreAnchoredAtTheBottomLeftCorner)
{
    const GridCase& g = GetParam();
    CanvasFixture f(WindowKind::ForwardCalc, g.width, g.height);
    f.Plot({{0, 0}, {100, 100}});
    // The log opens with pen colour and dotted style. A run of Line calls follows, split by equal
    // end y into horizontal and vertical lines, and then the solid style.
    const auto& calls = f.canvas.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, "SetPenColour");
    EXPECT_EQ(calls[0].args, std::vector<int>{0xC0C0C0});
    EXPECT_EQ(calls[1].args, std::vector<int>{static_cast<int>(PenStyle::Dotted)});
    std::vector<std::vector<int>> horizontal, vertical;
    for (size_t i = 2; i < calls.size() && calls[i].op == "Line"; ++i)
        (calls[i].args[1] == calls[i].args[3] ? horizontal : vertical).push_back(calls[i].args);
    ASSERT_EQ(static_cast<int>(horizontal.size()), g.horizontalLines);
    ASSERT_EQ(static_cast<int>(vertical.size()), g.verticalLines);
    EXPECT_EQ(horizontal.front(), (std::vector<int>{0, g.lowestY, g.width, g.lowestY}));
    EXPECT_EQ(horizontal.back(), (std::vector<int>{0, g.highestY, g.width, g.highestY}));
    EXPECT_EQ(vertical.front(), (std::vector<int>{15, g.height, 15, 0}));
    EXPECT_EQ(vertical.back(), (std::vector<int>{g.lastX, g.height, g.lastX, 0}));
    EXPECT_EQ(calls[2 + horizontal.size() + vertical.size()].args,
              std::vector<int>{static_cast<int>(PenStyle::Solid)});
}

INSTANTIATE_TEST_SUITE_P(Sizes, BackgroundGridLines,
                         ::testing::Values(GridCase{733, 415, 27, 400, 10, 48, 720},
                                           GridCase{720, 405, 27, 390, 0, 48, 720}));

TEST(PlotPoints, NoPointsDrawTheGridAndTheNorthMarkOnly)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    // With no points, the canvas size is still recorded and the copies stay empty.
    f.Plot({});
    EXPECT_TRUE(f.Circles().empty());
    EXPECT_TRUE(f.FigureCallsOf("Line").empty());
    ASSERT_EQ(f.Texts().size(), 1u);
    EXPECT_EQ(f.Texts()[0], std::make_pair(QPoint(12, 12), QStringLiteral("北")));
    EXPECT_TRUE(f.state.plot.horizontalCopy.empty());
    EXPECT_EQ(f.state.plot.canvasWidth, 700.0f);
    EXPECT_EQ(f.state.plot.canvasHeight, 400.0f);
}

TEST(PlotPoints, LeavesTheFinalPositionsInTheListsAndTheCopies)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    f.Plot({{0, 0}, {100, 100}});
    const CanvasPlotState& plot = f.state.plot;
    // The lists hold fitted positions with heights measured from the bottom, so 20 is the point
    // drawn at y 380. The input lists keep the raw values.
    ASSERT_EQ(plot.horizontalList.size(), 2u);
    EXPECT_FLOAT_EQ(plot.horizontalList[0], 170);
    EXPECT_FLOAT_EQ(plot.horizontalList[1], 530);
    EXPECT_FLOAT_EQ(plot.verticalList[0], 20);
    EXPECT_FLOAT_EQ(plot.verticalList[1], 380);
    EXPECT_EQ(plot.horizontalCopy, plot.horizontalList);
    EXPECT_EQ(plot.verticalCopy, plot.verticalList);
    EXPECT_EQ(plot.zoomCentre.vertical, 200.0f);
    EXPECT_EQ(plot.zoomCentre.horizontal, 350.0f);
    EXPECT_EQ(plot.inputHorizontal, (std::vector<float>{0, 100}));
    EXPECT_EQ(f.Texts().back(), std::make_pair(QPoint(12, 12), QStringLiteral("北")));
}

struct MemberCase {
    WindowKind kind;
    bool clears;
    bool storesPicture;
};

class PlotMembers : public ::testing::TestWithParam<MemberCase> {};

TEST_P(PlotMembers, ClearAndKeepThePictureAsTheirWindowDoes)
{
    const MemberCase& m = GetParam();
    CanvasFixture f(m.kind);
    // A preset picture shows whether the plot replaced it with a BMP of the 700 by 400 canvas or
    // left it alone.
    f.state.plot.lastPicture = "earlier figure";
    f.Plot({{0, 0}, {100, 100}});
    EXPECT_EQ(f.canvas.Calls().front().op == "Clear", m.clears);
    if (!m.storesPicture) {
        EXPECT_EQ(f.state.plot.lastPicture, QByteArray("earlier figure"));
        return;
    }
    const QImage kept = QImage::fromData(f.state.plot.lastPicture, "BMP");
    EXPECT_EQ(kept.size(), QSize(700, 400));
    EXPECT_EQ(kept.pixel(170, 380), f.canvas.Image().pixel(170, 380));
    EXPECT_EQ(kept, f.canvas.Image().convertToFormat(kept.format()));
}

INSTANTIATE_TEST_SUITE_P(Windows, PlotMembers,
                         ::testing::Values(MemberCase{WindowKind::ForwardCalc, false, true},
                                           MemberCase{WindowKind::InverseCalc, false, true},
                                           MemberCase{WindowKind::CircularCurveDeflection, true, true},
                                           MemberCase{WindowKind::CompositeCurve, false, true},
                                           MemberCase{WindowKind::ArbitraryCurve, false, true},
                                           MemberCase{WindowKind::StraightSection, true, true},
                                           MemberCase{WindowKind::TraverseAdjustment, false, false}));

TEST(PlotPoints, APlotAfterZoomStartsAgainFromTheInputLists)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    f.Plot({{0, 0}, {100, 100}});
    // Three wheel steps zoom about (100,100) before the plot is run again.
    for (int i = 0; i < 3; ++i)
        f.window->OnCanvasWheel(120, QPoint(100, 100));
    // Clearing the log leaves only the second plot's calls to be checked.
    f.canvas.ClearLog();
    // Replotting the stored inputs brings back the unzoomed positions and the centred zoom point.
    f.window->PlotPoints(f.state.plot.inputHorizontal, f.state.plot.inputVertical, 2);
    EXPECT_EQ(f.Circles(), (std::vector<QPoint>{{170, 380}, {530, 20}}));
    EXPECT_EQ(f.state.plot.zoomCentre.horizontal, 350.0f);
}

TEST(PlotPoints, ACountBeyondTheListsPlotsOnlyWhatTheListsHold)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    std::vector<float> h{0, 100};
    std::vector<float> v{0};
    // With a count of 5 but a vertical list of one, only one point is plotted, and alone it goes
    // to the centre. A count of -1 plots nothing.
    f.window->PlotPoints(h, v, 5);
    EXPECT_EQ(f.Circles(), (std::vector<QPoint>{{350, 200}}));
    f.window->PlotPoints(h, v, -1);
    EXPECT_TRUE(f.state.plot.horizontalList.empty());
}

}  // namespace

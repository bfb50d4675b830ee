/*
 * Checks mouse-wheel zoom on the plot canvas. Zoomed plots a figure, then each Notch calls
 * OnCanvasWheel directly, and the tests read back the zoomed positions kept in state.plot and the
 * circles, texts and calls logged by the canvas. WheelNotches, tested on its own, turns raw wheel
 * angles into whole notches. The last test sends real QWheelEvents to the canvas widget, so the
 * widget's event handling, the notch counter and the zoom are exercised together.
 */
#include "CanvasTestWindow.h"

#include "platform/QtCanvas.h"

#include <QApplication>
#include <QWheelEvent>
#include <climits>
#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::pair<QPoint, QString>>;

// A plotted figure, then one notch with the canvas log cleared in between.
struct Zoomed : CanvasFixture {
    // The figure is plotted before any notch so there is something to zoom, and the log is cleared
    // so the tests see only the calls the notch makes.
    explicit Zoomed(WindowKind kind, const InputPoints& points = {{0, 0}, {100, 100}}) : CanvasFixture(kind)
    {
        Plot(points);
        canvas.ClearLog();
    }
    // Distance is the wheel angle: positive zooms in and negative zooms out, 120 to a notch.
    void Notch(int distance, QPoint mouse) { window->OnCanvasWheel(distance, mouse); }
};

TEST(WheelZoom, ANotchForwardOnAPointLeavesItAndMovesTheOthersSixPercentAway)
{
    Zoomed f(WindowKind::ForwardCalc);
    // The pivot (170, 380) is 20 px above the 400 px canvas bottom. The far point (530, 20) lies
    // 360 px right of it and 360 px above it, and is scaled by 1.06 to 381.6 px. That gives x
    // 551.6 and y 380 - 381.6 = -1.6, which the circle truncates to -1.
    f.Notch(120, QPoint(170, 380));
    // (530, 20) is 360 px right of and above the pivot: now 381.6 px.
    EXPECT_EQ(f.Circles(), (std::vector<QPoint>{{170, 380}, {551, -1}}));
    EXPECT_FLOAT_EQ(f.state.plot.horizontalCopy[1], 551.6f);
    // Vertical positions count up from the canvas bottom, so -1.6 on screen is stored as 400 +
    // 1.6.
    EXPECT_FLOAT_EQ(f.state.plot.verticalCopy[1], 401.6f);
    EXPECT_EQ(f.state.plot.zoomStep, 0.0f);
    EXPECT_EQ(f.state.plot.zoomCentre.vertical, 20.0f);
    EXPECT_EQ(f.state.plot.zoomCentre.horizontal, 170.0f);
}

TEST(WheelZoom, ANotchBackAtTheCentreShrinksTheFigureAboutIt)
{
    Zoomed f(WindowKind::ForwardCalc);
    // A back notch scales by 0.94. From the centre, 180 px becomes 169.2 px, so (170, 380) moves
    // to (180.8, 369.2) and (530, 20) to (519.2, 30.8), both truncated.
    f.Notch(-120, QPoint(350, 200));
    EXPECT_EQ(f.Circles(), (std::vector<QPoint>{{180, 369}, {519, 30}}));
}

TEST(WheelZoom, RedrawsFrameGridFigureAndNorthMark)
{
    Zoomed f(WindowKind::ForwardCalc);
    f.Notch(120, QPoint(350, 200));
    const auto& calls = f.canvas.Calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, "ClearRect");
    // The canvas is 700 by 400, and the redraw starts by clearing and framing all of it.
    EXPECT_EQ(calls[0].args, (std::vector<int>{0, 0, 700, 400}));
    EXPECT_EQ(calls[1].op, "Rectangle");
    EXPECT_EQ(calls[1].args, (std::vector<int>{0, 0, 700, 400}));
    EXPECT_EQ(calls[2].op, "SetPenColour");
    EXPECT_EQ(calls[2].args, std::vector<int>{0xC0C0C0});
    EXPECT_EQ(f.canvas.CallsOf("Line").size(), 26u + 46u + 1u);
    // The north mark is always the last text drawn.
    EXPECT_EQ(f.Texts().back(), std::make_pair(QPoint(12, 12), QStringLiteral("北")));
}

TEST(WheelZoom, NotchesCompoundAndAForwardBackPairDoesNotUndo)
{
    Zoomed f(WindowKind::ForwardCalc);
    for (int i = 0; i < 10; ++i)
        f.Notch(120, QPoint(350, 200));
    // 180 px from the centre times 1.06^10 = 322.3 px.
    EXPECT_NEAR(f.state.plot.horizontalCopy[1], 350 + 180 * 1.7908477, 1e-3);
    Zoomed g(WindowKind::ForwardCalc);
    g.Notch(120, QPoint(350, 200));
    g.Notch(-120, QPoint(350, 200));
    // A forward notch then a back notch multiplies by 1.06 × 0.94 = 0.9964, so the point ends 0.65
    // px closer to the centre rather than where it started.
    EXPECT_NEAR(g.state.plot.horizontalCopy[1], 350 + 180 * 0.9964, 1e-3);
}

// With no figure plotted, the wheel draws nothing and leaves the zoom centre and step as they
// were.
TEST(WheelZoom, WithNothingPlottedOnlyTakesTheFocus)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    f.state.plot.zoomCentre = {1, 2};
    f.window->OnCanvasWheel(120, QPoint(10, 10));
    EXPECT_TRUE(f.canvas.Calls().empty());
    EXPECT_EQ(f.state.plot.zoomCentre.vertical, 1.0f);
    EXPECT_EQ(f.state.plot.zoomStep, 0.0f);
}

TEST(WheelZoom, CompositeMovesThePointNameAndAddsTheDirectionNote)
{
    Zoomed f(WindowKind::CompositeCurve);
    f.Set(5, 1, "ZH");
    f.Set(3, 10, "0°0′0″");
    f.Notch(120, QPoint(170, 380));
    const Texts texts = f.Texts();
    ASSERT_EQ(texts.size(), 5u);
    // The point name is drawn 15 px left of and 20 px above the point, which stays at the pivot.
    EXPECT_EQ(texts[1], std::make_pair(QPoint(155, 360), QStringLiteral("ZH")));
    EXPECT_EQ(texts[4], std::make_pair(QPoint(350, 12), QStringLiteral("曲线方向根据现场实际情况放样")));
}

// Of the five points, only three circles and three lines are redrawn. The start label is placed at
// point 0, the orientation text at point 3, and the last stake's name at point 2.
TEST(WheelZoom, CircularCurveRedrawsTheFigureWithThreeTextsOnly)
{
    // Start, two stakes, the foot, the start again: n = 5.
    Zoomed f(WindowKind::CircularCurveDeflection, {{0, 0}, {10, 20}, {20, 60}, {20, 0}, {0, 0}});
    f.Set(2, 8, "K1+0");
    f.Set(4, 1, "K1+10");
    f.Set(5, 1, "K1+20");
    f.Notch(-120, QPoint(350, 200));
    const auto& p = f.state.plot;
    const auto at = [&](int i, int dy) {
        // This converts a stored position back to the screen by flipping the vertical against the
        // canvas height, plus an offset above the point.
        return QPoint(static_cast<int>(p.horizontalList[i]), static_cast<int>(static_cast<double>(p.canvasHeight) - p.verticalList[i] + dy));
    };
    EXPECT_EQ(f.FigureCallsOf("Line").size(), 3u);
    EXPECT_EQ(f.Circles().size(), 3u);
    EXPECT_EQ(f.Texts(), (Texts{{at(0, -18), "起点：K1+0"},
                                {at(3, -9), "定向方向"},
                                {at(2, -19), "K1+20"},
                                {{12, 12}, "北"},
                                {{350, 12}, "曲线方向根据现场实际情况放样"}}));
}

// The straight-section figure of one point is left in the shared plot state. Each window opened
// afterwards redraws it with one circle, except the circular-curve window, which draws none.
TEST(WheelZoom, AWindowThatDidNotPlotRedrawsTheLastFigureWithItsOwnLabels)
{
    CanvasFixture f(WindowKind::StraightSection);
    f.Plot({{5, 5}});
    for (WindowKind kind : {WindowKind::ForwardCalc, WindowKind::InverseCalc, WindowKind::CircularCurveDeflection,
                            WindowKind::CompositeCurve, WindowKind::ArbitraryCurve, WindowKind::TraverseAdjustment}) {
        f.Open(kind);
        f.canvas.ClearLog();
        f.window->OnCanvasWheel(120, QPoint(0, 0));
        EXPECT_EQ(f.Circles().size(), kind == WindowKind::CircularCurveDeflection ? 0u : 1u);
    }
}

// Wheels report their angle in eighths of a degree, 120 to a notch; touchpads
// and fine wheels send a notch in many small steps.
TEST(WheelZoom, CountsWholeNotchesOfTheWheelsAngle)
{
    struct Case {
        const char* name;
        std::vector<int> angles;
        std::vector<int> notches;  // after each report
    };
    const Case cases[] = {
        {"a mouse wheel", {120, 120, -120}, {1, 1, -1}},
        {"a touchpad's small steps", {15, 15, 15, 15, 15, 15, 15, 15, 15}, {0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {"a fast turn in one report", {360, -240}, {3, -2}},
        {"turning back drops what was left", {100, -30, -90, 30}, {0, 0, -1, 0}},
        {"a report without an angle", {0, 119, 0, 1}, {0, 0, 0, 1}},
        {"an absurd angle is bounded", {INT_MAX, INT_MIN}, {WheelNotches::MostAtOnce, -WheelNotches::MostAtOnce}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WheelNotches wheel;
        std::vector<int> got;
        for (int angle : c.angles)
            got.push_back(wheel.Add(angle));
        EXPECT_EQ(got, c.notches);
    }
}

TEST(WheelZoom, ATouchpadSwipeOfOneNotchZoomsOnce)
{
    Zoomed f(WindowKind::ForwardCalc);
    QtCanvas* widget = f.window->CanvasWidget();
    const auto swipe = [&](int steps, int angle) {
        for (int i = 0; i < steps; ++i) {
            // Each report carries an angle of 15 and a pixel delta of a quarter of that.
            QWheelEvent event(QPointF(170, 380), widget->mapToGlobal(QPointF(170, 380)), QPoint(0, angle / 4),
                              QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
            QApplication::sendEvent(widget, &event);
        }
    };
    // Seven steps of 15 reach only 105, so there is no redraw yet. The frame rectangle marks each
    // redraw.
    swipe(7, 15);
    EXPECT_TRUE(f.canvas.CallsOf("Rectangle").empty());
    swipe(1, 15);
    EXPECT_EQ(f.canvas.CallsOf("Rectangle").size(), 1u);
    // The pivot is (170, 380), as in the first test, so one notch gives 551.6 here too.
    EXPECT_FLOAT_EQ(f.state.plot.horizontalCopy[1], 551.6f);   // one notch of 6 %
    // Sixteen more steps add 240, which is two notches and two more redraws.
    swipe(16, 15);
    EXPECT_EQ(f.canvas.CallsOf("Rectangle").size(), 3u);
}

}  // namespace

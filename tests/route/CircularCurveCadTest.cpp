// The circular curve's schematic on the cases the end-to-end worked example
// leaves out.

#include "route/CircularCurveDeflectionWindow.h"
#include "support/ToolCadFixture.h"
#include "ArcChecks.h"

namespace {

class CircularCurveCadTest : public ToolCadTest<CircularCurveDeflectionWindow> {
protected:
    void SetCurve(const char* interval, const char* radius, const char* length)
    {
        f.Set(2, 2, interval);
        f.Set(2, 4, radius);
        f.Set(2, 6, length);
        f.Set(2, 8, "1000");
    }
};

}  // namespace

// The schematic needs the radius of a compute since start-up and a table row
// for its closing angle: without them nothing is connected or drawn.
TEST_F(CircularCurveCadTest, WithoutARadiusOrATableItAsksForACompute)
{
    const struct {
        const char* name;
        bool compute;
        const char* length;
    } cases[] = {
        {"table typed, no compute since start-up", false, ""},
        {"computed without a curve length: headers only", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Open();
        if (c.compute) {
            SetCurve("20", "100", c.length);
            f.Run("OnComputeClicked");
        } else {
            f.Set(4, 1, "K1+20.000");
            f.Set(4, 2, "19.967");
            f.Set(4, 3, "5°43′46.5″");
        }
        f.ui.messages.clear();
        f.Run("OnExternalCadSelected");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, "请先计算");
        EXPECT_EQ(f.ui.messages[0].code, 0);
        EXPECT_EQ(f.ui.messages[0].caption, "提示");
        EXPECT_TRUE(AutomationRegistry::Attach("Autocad.Application").IsEmpty());
    }
}

// The radius is the last compute's, in whichever opening of the window it ran.
TEST_F(CircularCurveCadTest, TheRadiusOutlivesTheWindow)
{
    SetCurve("20", "100", "20");
    f.Run("OnComputeClicked");
    const QString row4[] = {f.Text(4, 1), f.Text(4, 2), f.Text(4, 3)};
    f.Open();
    for (int c = 0; c < 3; ++c)
        f.Set(4, c + 1, row4[c]);
    f.Run("OnExternalCadSelected");
    EXPECT_TRUE(f.ui.messages.empty());
    const std::vector<DxfReadEntity> arcs = OfType(Drawn(), "ARC");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].Number(40), 100);
}

// Every row's stake lies on the arc at its central angle, twice its
// deflection: its distance from the start is the table's chord.
TEST_F(CircularCurveCadTest, EveryStakeLiesOnTheArcAtItsChordFromTheStart)
{
    const struct {
        const char* interval;
        const char* radius;
        const char* length;
    } cases[] = {{"20", "100", "50"}, {"20", "100", "80"}, {"10", "30", "75"}};
    int drawing = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        f.Open();
        SetCurve(c.interval, c.radius, c.length);
        f.Run("OnComputeClicked");
        // Each case in a drawing of its own.
        DrawingProgram::EndRunningInstance();
        f.Run("OnExternalCadSelected");
        EXPECT_TRUE(f.ui.messages.empty());
        const std::vector<DxfReadEntity> drawn = ReadDrawing(++drawing).entities;
        const std::vector<DxfReadEntity> arcs = OfType(drawn, "ARC");
        ASSERT_EQ(arcs.size(), 1u);
        const double radius = arcs[0].Number(40);
        const PlanePoint centre{arcs[0].Number(10), arcs[0].Number(20)};
        const PlanePoint start{radius, 0};
        const std::vector<DxfReadEntity> circles = OfType(drawn, "CIRCLE");
        ASSERT_GE(circles.size(), 2u);
        // The table's rows, then the start point.
        for (size_t i = 0; i + 1 < circles.size(); ++i) {
            const PlanePoint p{circles[i].Point(10).x, circles[i].Point(10).y};
            EXPECT_TRUE(OnArc(p, centre, radius, arcs[0].Number(50), arcs[0].Number(51))) << i;
            EXPECT_NEAR(Distance(p, start), f.Text(4 + static_cast<int>(i), 2).toDouble(), 1e-3) << i;
        }
        const PlanePoint last{circles[circles.size() - 2].Point(10).x, circles[circles.size() - 2].Point(10).y};
        EXPECT_NEAR(DirectionDegrees(centre, last), arcs[0].Number(51), 1e-4);
        EXPECT_EQ(circles.back().Point(10).x, radius);
    }
}

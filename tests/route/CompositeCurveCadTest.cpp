// The composite curve's drawing on the cases the end-to-end worked example
// leaves out.

#include "platform/Numbers.h"
#include "route/CompositeCurveWindow.h"
#include "support/ToolCadFixture.h"
#include "ArcChecks.h"

#include <cmath>

namespace {

// The clothoid from ZH by Simpson's rule on its tangent angle s² / (2 R L0),
// apart from the program's series.
PlanePoint Clothoid(double length, double radius, double transitionLength)
{
    constexpr int Steps = 2000;
    const double h = length / Steps;
    PlanePoint sum;
    for (int i = 0; i <= Steps; ++i) {
        const double s = i * h;
        const double weight = i == 0 || i == Steps ? 1 : i % 2 ? 4 : 2;
        const double angle = s * s / (2 * radius * transitionLength);
        sum.x += weight * std::cos(angle);
        sum.y += weight * std::sin(angle);
    }
    return {sum.x * h / 3, sum.y * h / 3};
}

class CompositeCurveCadTest : public ToolCadTest<CompositeCurveWindow> {
protected:
    // R = 300, L0 = 60, d1 = 20, ZH = 1000, d2 = 20 and the route deflection.
    void SetExample(const char* alpha = "30°0′0″")
    {
        f.Set(2, 2, "300");
        f.Set(2, 4, "60");
        f.Set(2, 6, "20");
        f.Set(2, 8, "1000");
        f.Set(2, 10, "20");
        f.Set(3, 10, alpha);
    }

    // A fresh window's compute of the example with these values, drawn in a
    // drawing of its own; what the drawing holds.
    std::vector<DxfReadEntity> ComputeAndDraw(const char* r, const char* l0, const char* zh, const char* alpha)
    {
        f.Open();
        SetExample(alpha);
        f.Set(2, 2, r);
        f.Set(2, 4, l0);
        f.Set(2, 8, zh);
        f.Run("OnComputeClicked");
        DrawingProgram::EndRunningInstance();
        f.Run("OnExternalCadSelected");
        EXPECT_TRUE(f.ui.messages.empty());
        return ReadDrawing(++drawings_).entities;
    }

private:
    int drawings_ = 0;
};

}  // namespace

// Without R and L0 of a compute, or without the arc table of one, the
// drawing would need values nobody has: nothing is connected or drawn.
TEST_F(CompositeCurveCadTest, WithoutACompleteComputeItAsksForOne)
{
    const struct {
        const char* name;
        bool compute;
        const char* alpha;
    } cases[] = {
        {"tables typed, no compute since start-up", false, ""},
        {"midpoint before HY, no arc table", true, "5°0′0″"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.Open();
        f.ui.messages.clear();
        if (c.compute) {
            SetExample(c.alpha);
            f.Run("OnComputeClicked");
            f.ui.messages.clear();
        } else {
            f.Set(6, 2, "1020.000");
            f.Set(6, 3, "20.000");
            f.Set(6, 7, "20.000");
            f.Set(6, 8, "1°54′35.5″");
        }
        f.Run("OnExternalCadSelected");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, "请先计算");
        EXPECT_EQ(f.ui.messages[0].code, 0);
        EXPECT_EQ(f.ui.messages[0].caption, "提示");
        EXPECT_TRUE(AutomationRegistry::Attach("Autocad.Application").IsEmpty());
    }
}

// The radius and ZH cells are read as the compute reads them: one that is no
// number, or empty, is named before AutoCAD is reached.
TEST_F(CompositeCurveCadTest, AnInputCellTheComputeWouldRefuseStopsTheDrawing)
{
    const struct {
        int row;
        int col;
        const char* text;
        const char* message;
    } cases[] = {
        {2, 8, "1000m", "第2行第8列的数字看不懂"},
        {2, 2, "300 m", "第2行第2列的数字看不懂"},
        {2, 2, "", "第2行第2列还没有填写"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        f.Open();
        SetExample();
        f.Run("OnComputeClicked");
        f.ui.messages.clear();
        f.ui.sounds.clear();
        f.Set(c.row, c.col, QString::fromUtf8(c.text));
        f.Run("OnExternalCadSelected");
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_TRUE(f.ui.messages[0].text.startsWith(QString::fromUtf8(c.message)));
        EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
        EXPECT_TRUE(AutomationRegistry::Attach("Autocad.Application").IsEmpty());
    }
}

TEST_F(CompositeCurveCadTest, ARadiusCellOf0GivesNoArc)
{
    SetExample();
    f.Run("OnComputeClicked");
    f.Set(2, 2, "0");
    f.Run("OnExternalCadSelected");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "数据错误，不允许半径小于或等于0！");
    const std::vector<DxfReadEntity> drawn = Drawn();
    EXPECT_TRUE(OfType(drawn, "ARC").empty());
    // The whole stake 1060 is HY itself: one circle for both rows.
    EXPECT_EQ(OfType(drawn, "CIRCLE").size(), 4u);
    EXPECT_EQ(OfType(drawn, "LINE").size(), 3u + 2);
}

// The second tangent leaves the first at the route deflection, minutes included.
TEST_F(CompositeCurveCadTest, TheSecondTangentTurnsByTheRouteDeflection)
{
    SetExample("30°15′0″");
    f.Run("OnComputeClicked");
    f.Run("OnExternalCadSelected");
    const std::vector<DxfReadEntity> lines = OfType(Drawn(), "LINE");
    ASSERT_EQ(lines.size(), 5u);
    const DxfReadPoint from = lines.back().Point(10);
    const DxfReadPoint to = lines.back().Point(11);
    EXPECT_NEAR(std::atan2(to.y - from.y, to.x - from.x) * 180 / Pi, 30.25, 1e-7);
    EXPECT_EQ(TextsOf(Drawn()).last(), "转角= 30°15′0″");
}

// The arc starts on HY along the transition's tangent there (three times HY's
// deflection), and every arc stake lies on it, its arc length from the one
// before being the table's distance; with the worked example and starts off
// the whole stakes.
TEST_F(CompositeCurveCadTest, TheArcRunsThroughItsStakesFromTheTangentAtHy)
{
    const struct {
        const char* zh;
        const char* l0;
        const char* alpha;
    } cases[] = {{"1000", "60", "30°0′0″"}, {"1015", "50", "23°18′0″"}, {"999.9", "60", "30°0′0″"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zh);
        const std::vector<DxfReadEntity> drawn = ComputeAndDraw("300", c.l0, c.zh, c.alpha);
        const std::vector<DxfReadEntity> arcs = OfType(drawn, "ARC");
        ASSERT_EQ(arcs.size(), 1u);
        const PlanePoint centre{arcs[0].Number(10), arcs[0].Number(20)};
        const double radius = arcs[0].Number(40);
        const double start = arcs[0].Number(50);
        const double end = arcs[0].Number(51);
        EXPECT_EQ(radius, 300);

        const DxfReadPoint hyCircle = OfType(drawn, "CIRCLE").back().Point(10);
        const PlanePoint hy{hyCircle.x, hyCircle.y};
        EXPECT_TRUE(OnArc(hy, centre, radius, start, end));
        EXPECT_NEAR(DirectionDegrees(centre, hy), start, 1e-4);
        const double hyDeflection = 30.0 * std::atof(c.l0) / (Pi * 300);
        EXPECT_NEAR(DirectionDegrees(centre, hy), 3 * hyDeflection - 90 + 360, 1e-4);

        // The arc stakes' texts stand 0.4 m up and right of their points.
        std::vector<PlanePoint> stakes{hy};
        bool afterArc = false;
        for (const DxfReadEntity& e : drawn) {
            afterArc = afterArc || e.type == "ARC";
            if (afterArc && e.type == "TEXT" && !e.Text().startsWith("转角"))
                stakes.push_back({e.Point(10).x - 0.4, e.Point(10).y - 0.4});
        }
        const int arcRows = CompositeCurveWindow::ArcRowCount(f.grid());
        ASSERT_EQ(stakes.size(), static_cast<size_t>(arcRows) + 1);
        for (size_t i = 1; i < stakes.size(); ++i) {
            EXPECT_TRUE(OnArc(stakes[i], centre, radius, start, end)) << i;
            const double sweep = DirectionDegrees(centre, stakes[i]) - DirectionDegrees(centre, stakes[i - 1]);
            EXPECT_NEAR(radius * sweep * Pi / 180, f.Text(5 + static_cast<int>(i), 7).toDouble(), 1e-3) << i;
        }
        EXPECT_NEAR(DirectionDegrees(centre, stakes.back()), end, 1e-4);
    }
}

// Every transition stake lies on the clothoid at its chainage from ZH, the
// arc leaves HY along it, and the second tangent leaves the first at the
// intersection point, whose distance from ZH makes both tangents touch the
// curve alike (as far from the arc's centre as the first one). A whole stake
// on HY is drawn once, as HY. Tight curves put the series to the test.
TEST_F(CompositeCurveCadTest, TransitionStakesLieOnTheClothoidAndTheTangentsMeetAtTheIntersectionPoint)
{
    const struct {
        const char* r;
        const char* l0;
        const char* zh;
        const char* alpha;
        int circles;  // ZH, the whole stakes not on HY, HY
    } cases[] = {
        {"300", "60", "1000", "30°0′0″", 4},
        {"60", "50", "1015", "90°0′0″", 5},
        {"25", "40", "999.9", "140°0′0″", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        const std::vector<DxfReadEntity> drawn = ComputeAndDraw(c.r, c.l0, c.zh, c.alpha);
        const double radius = std::atof(c.r);
        const double l0 = std::atof(c.l0);
        const double zh = std::atof(c.zh);

        const std::vector<DxfReadEntity> circles = OfType(drawn, "CIRCLE");
        ASSERT_EQ(circles.size(), static_cast<size_t>(c.circles));
        for (size_t i = 1; i < circles.size(); ++i) {
            const double chainage = i + 1 == circles.size() ? zh + l0 : f.Text(4 + static_cast<int>(i) + 1, 2).toDouble();
            const PlanePoint on = Clothoid(chainage - zh, radius, l0);
            const DxfReadPoint drawnAt = circles[i].Point(10);
            EXPECT_LT(Distance({drawnAt.x, drawnAt.y}, on), 1e-3) << "stake " << i << " at " << chainage;
        }
        EXPECT_EQ(TextsOf(drawn).filter("缓圆点").size(), 1);
        for (const DxfReadEntity& line : OfType(drawn, "LINE")) {
            const DxfReadPoint a = line.Point(10);
            const DxfReadPoint b = line.Point(11);
            EXPECT_GT(Distance({a.x, a.y}, {b.x, b.y}), 1e-3) << "a line of no length";
        }

        const PlanePoint hy = Clothoid(l0, radius, l0);
        const double beta = l0 / (2 * radius);
        const PlanePoint centre{hy.x - radius * std::sin(beta), hy.y + radius * std::cos(beta)};
        const double alpha = std::atof(c.alpha) * Pi / 180;
        const PlanePoint intersection{centre.x + centre.y * std::tan(alpha / 2), 0};
        const std::vector<DxfReadEntity> lines = OfType(drawn, "LINE");
        const DxfReadPoint from = lines.back().Point(10);
        const DxfReadPoint to = lines.back().Point(11);
        EXPECT_LT(Distance({from.x, from.y}, intersection), 0.01);
        EXPECT_NEAR(std::atan2(to.y - from.y, to.x - from.x), alpha, 1e-7);
        const DxfReadPoint firstEnd = lines[lines.size() - 2].Point(11);
        EXPECT_GT(firstEnd.x, intersection.x);
        EXPECT_EQ(firstEnd.y, 0);
    }
}

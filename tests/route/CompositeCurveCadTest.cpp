// The composite curve's drawing on the cases the end-to-end worked example
// leaves out.

#include "platform/Numbers.h"
#include "route/CompositeCurveWindow.h"
#include "support/ToolCadFixture.h"

#include <cmath>

namespace {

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
    EXPECT_EQ(OfType(drawn, "CIRCLE").size(), 5u);
    EXPECT_EQ(OfType(drawn, "LINE").size(), 4u + 2);
}

// The second tangent leaves the first at the route deflection, minutes included.
TEST_F(CompositeCurveCadTest, TheSecondTangentTurnsByTheRouteDeflection)
{
    SetExample("30°15′0″");
    f.Run("OnComputeClicked");
    f.Run("OnExternalCadSelected");
    const std::vector<DxfReadEntity> lines = OfType(Drawn(), "LINE");
    ASSERT_EQ(lines.size(), 6u);
    const DxfReadPoint from = lines[5].Point(10);
    const DxfReadPoint to = lines[5].Point(11);
    EXPECT_NEAR(std::atan2(to.y - from.y, to.x - from.x) * 180 / Pi, 30.25, 1e-7);
    EXPECT_EQ(TextsOf(Drawn()).last(), "转角= 30°15′0″");
}

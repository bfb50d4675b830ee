// The straight section's drawing and coordinate texts on the cases the
// end-to-end worked example leaves out.

#include "route/StraightSectionWindow.h"
#include "support/ToolCadFixture.h"

#include <array>

namespace {

class StraightSectionCadTest : public ToolCadTest<StraightSectionWindow> {
protected:
    // The result headers and one stake row per (chainage, X, Y).
    void SetStakes(const std::vector<std::array<const char*, 3>>& stakes)
    {
        f.Set(4, 2, "中桩坐标X");
        f.Set(4, 3, "中桩坐标Y");
        for (size_t k = 0; k < stakes.size(); ++k)
            for (int c = 0; c < 3; ++c)
                f.Set(StraightSectionWindow::FirstStakeRow + static_cast<int>(k), c + 1, stakes[k][c]);
    }
};

}  // namespace

TEST_F(StraightSectionCadTest, ASingleStakeIsBothStartAndEnd)
{
    SetStakes({{"K1+000", "1000", "2000"}});
    f.Run("OnExternalCadSelected");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(SameEntities(Drawn(), {
                                          Expect::Circle(2000, 1000, 0.5),
                                          Expect::Text("北", 1995, 1002, 2),
                                          Expect::Text("起点处： K1+000", 2000.4, 1000.4, 2),
                                          Expect::Polyline({{1993, 1002}, {1993, 1007}, {1992, 1005}, {1993, 1007}, {1994, 1005}}),
                                          Expect::Text("终点处： K1+000", 2000.4, 1000.4, 2),
                                      }));
}

TEST_F(StraightSectionCadTest, WithoutResultsTheCommandsWarnAndDrawNothing)
{
    const struct {
        const char* command;
        const char* text;
        const char* caption;
        bool connects;
    } cases[] = {
        {"OnCadLabelCoordinatesSelected", "还没画图呢，不能标注呀！！！", "提示:无图可标", false},
        {"OnExternalCadSelected", "还没计算出数据，不能画图呀！！！", "提示:无数据可画", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        RunWarned(c.command, c.text, c.caption);
        EXPECT_EQ(f.state.cadObjectSlots.application.IsEmpty(), !c.connects);
        EXPECT_FALSE(DrawingWritten());
    }
}

// Rows without Y are skipped, a stake on the easting 0 is labelled like any
// other; a single blank row does not end the table.
TEST_F(StraightSectionCadTest, CoordinateTextsGoToTheStakesOfTheLastDrawing)
{
    SetStakes({{"K1+000", "1000", "2000"}, {"K1+20", "1000", "0"}, {"", "", ""}, {"K1+60", "1000.5", "2060.25"}});
    f.Run("OnExternalCadSelected");
    f.Run("OnCadLabelCoordinatesSelected");
    const std::vector<DxfReadEntity> drawn = Drawn();
    ASSERT_GE(drawn.size(), 6u);
    EXPECT_TRUE(SameEntities({drawn.end() - 6, drawn.end()}, {
                                                                 Expect::Text("X=1000", 2000.4, 999, 2),
                                                                 Expect::Text("Y=2000", 2000.4, 997.6, 2),
                                                                 Expect::Text("X=1000", 0.4, 999, 2),
                                                                 Expect::Text("Y=0", 0.4, 997.6, 2),
                                                                 Expect::Text("X=1000.5", 2060.65, 999.5, 2),
                                                                 Expect::Text("Y=2060.25", 2060.65, 998.1, 2),
                                                             }));
}

// The coordinate texts do not connect: with no drawing program running each
// text says so, and nothing is written.
// Without one the user is told once, however many stakes there are.
TEST_F(StraightSectionCadTest, CoordinateTextsNeedARunningDrawingProgram)
{
    SetStakes({{"K1+000", "1000", "2000"}, {"K1+020", "1020", "2000"}, {"K1+040", "1040", "2000"}});
    f.Run("OnCadLabelCoordinatesSelected");
    EXPECT_EQ(MessageTexts(), QStringList{"请先运行CAD程序！"});
    EXPECT_FALSE(DrawingWritten());
}

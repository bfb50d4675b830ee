// The forward and inverse windows' drawing output on the cases the
// end-to-end worked examples leave out.

#include "control/ForwardCalcWindow.h"
#include "control/InverseCalcWindow.h"
#include "support/ToolCadFixture.h"

namespace {

class ForwardCadTest : public ToolCadTest<ForwardCalcWindow> {
protected:
    void SetRow(int row, const char* xa, const char* ya, const char* xb, const char* yb)
    {
        f.Set(row, 1, xa);
        f.Set(row, 2, ya);
        f.Set(row, 5, xb);
        f.Set(row, 6, yb);
    }
};

using InverseCadTest = ToolCadTest<InverseCalcWindow>;

}  // namespace

TEST_F(ForwardCadTest, WithoutPointAItConnectsThenSaysSoAndDrawsNothing)
{
    ASSERT_TRUE(f.Run("OnExternalCadSelected"));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "无已知数据");
    EXPECT_EQ(f.ui.messages[0].code, 0);
    EXPECT_EQ(f.ui.messages[0].caption, "已知数填写不完整");
    const AutomationObject app = f.state.cadObjectSlots.application;
    ASSERT_FALSE(app.IsEmpty());
    EXPECT_TRUE(app.Get("Visible").ToBool());
    EXPECT_FALSE(DrawingWritten());
}

TEST_F(ForwardCadTest, RowsEndAtTheFirstRowWithoutPointA)
{
    SetRow(3, "1000", "2000", "1086.603", "2050");
    SetRow(5, "1100", "2100", "1200", "2200");
    f.Run("OnExternalCadSelected");
    const std::vector<DxfReadEntity> drawn = Drawn();
    EXPECT_EQ(OfType(drawn, "LINE").size(), 4u);  // the segment and the arrow
    EXPECT_EQ(OfType(drawn, "CIRCLE").size(), 2u);
    EXPECT_EQ(TextsOf(drawn), (QStringList{"第1点", "第2点", "北"}));
}

// Every row is read as the compute reads it before anything is drawn.
TEST_F(ForwardCadTest, ACellThatIsNoNumberIsNamedAndNothingIsDrawn)
{
    SetRow(3, "1000", "2000", "1086.603", "2050");
    SetRow(4, "1086.603", "2050", "1100.5.5", "2100");
    f.Run("OnExternalCadSelected");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "第4行第5列的数字看不懂啊，请填写数字，例如 1234.567！！！");
    EXPECT_FALSE(DrawingWritten());
}

TEST_F(ForwardCadTest, TextsTakeTheHeightSetLast)
{
    SetRow(3, "1000", "2000", "1086.603", "2050");
    f.state.DrawingTextHeight = 5;
    f.Run("OnExternalCadSelected");
    const std::vector<DxfReadEntity> texts = OfType(Drawn(), "TEXT");
    ASSERT_EQ(texts.size(), 3u);
    for (const DxfReadEntity& t : texts)
        EXPECT_EQ(t.Number(40), 5) << t.Text().toStdString();
}

// Nothing is remembered, so every step looks for the program again and says
// so: 2 for the start, 1 for the model space, 3 for the line (its model space
// and both points), 1 for each circle and text, 10 for the arrow.
TEST_F(ForwardCadTest, WithoutTheDrawingProgramEveryStepSaysSoAndNothingIsWritten)
{
    DrawingProgram::Unregister();
    SetRow(3, "1000", "2000", "1086.603", "2050");
    f.Run("OnExternalCadSelected");
    EXPECT_TRUE(NotInstalledMessages(MessageTexts()));
    EXPECT_EQ(f.ui.messages.size(), 20u);
    EXPECT_TRUE(f.state.cadObjectSlots.application.IsEmpty());
    EXPECT_TRUE(DrawingProgram::WrittenFiles().filter(folder.path()).isEmpty());
}

TEST_F(ForwardCadTest, RowsWithoutResultsAreNotDrawn)
{
    f.Set(3, 1, "1000");   // A typed, nothing computed
    f.Set(3, 2, "2000");
    f.Run("OnExternalCadSelected");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "提示:无数据可画");
    EXPECT_FALSE(DrawingWritten());

    f.ui.messages.clear();
    SetRow(3, "1000", "2000", "1086.603", "2050");
    SetRow(4, "1100", "2100", "", "");   // typed after the compute
    f.Run("OnExternalCadSelected");
    const std::vector<DxfReadEntity> drawn = Drawn();
    EXPECT_EQ(OfType(drawn, "CIRCLE").size(), 2u);
    for (const DxfReadEntity& line : OfType(drawn, "LINE"))
        EXPECT_GT(line.Point(10).x, 1000) << "no line to the origin";
}

TEST_F(InverseCadTest, DrawsEastAlongXAndNorthAlongY)
{
    f.Set(3, 1, "1000");
    f.Set(3, 2, "2000");
    f.Set(3, 3, "1086.603");
    f.Set(3, 4, "2050");
    f.Run("OnComputeClicked");
    f.Run("OnExternalCadSelected");
    const std::vector<DxfReadEntity> lines = OfType(Drawn(), "LINE");
    ASSERT_FALSE(lines.empty());
    EXPECT_DOUBLE_EQ(lines[0].Point(10).x, 2000);
    EXPECT_DOUBLE_EQ(lines[0].Point(10).y, 1000);
    EXPECT_DOUBLE_EQ(lines[0].Point(11).x, 2050);
    EXPECT_DOUBLE_EQ(lines[0].Point(11).y, 1086.603);
}

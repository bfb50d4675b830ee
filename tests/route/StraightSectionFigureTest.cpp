/*
 * Drives the straight section window's figure commands against a recording canvas of 700 by 400
 * and checks what they plot and write. The fixture types stake rows straight into the result area
 * from row 5 down, so these tests check the figure without running the compute. Drawing comes
 * first: the coordinate labels land at the positions the drawing left in the shared plot state,
 * and before any drawing they write no text.
 */
#include "route/StraightSectionWindow.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

struct Fixture : WindowFixture<StraightSectionWindow> {
    RecordingCanvas canvas{700, 400};
    Fixture() { window->UseCanvas(&canvas); }
    // Stake k goes to row 5 + k as K0+20k with X = 1000 + 20k and Y = 2000 + 10k; for k = 10 that
    // is K0+200, 1200 and 2100.
    void Stakes(int count)
    {
        for (int k = 0; k < count; ++k) {
            Set(5 + k, 1, QStringLiteral("K0+%1").arg(20 * k));
            Set(5 + k, 2, QString::number(1000 + 20 * k));
            Set(5 + k, 3, QString::number(2000 + 10 * k));
        }
    }
    // Every Text call the canvas logged, in call order, with its first two arguments read as a
    // point.
    std::vector<std::pair<QPoint, QString>> TextsOf() const
    {
        std::vector<std::pair<QPoint, QString>> out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out.emplace_back(QPoint(c.args[0], c.args[1]), c.text);
        return out;
    }
};

// With only an X in row 5, the draw warns with an alert and makes no canvas call at all, not even
// the clear.
TEST(StraightSectionFigure, WithoutResultsItWarns)
{
    Fixture f;
    f.Set(5, 2, "1000");
    f.Run("OnDrawClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"还没计算出数据，不能画图呀！！！", 0, "提示:无数据可画"}));
    EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
    EXPECT_TRUE(f.canvas.Calls().empty());
}

TEST(StraightSectionFigure, PlotsTheStakeRowsEastAndNorthWithTheirChainages)
{
    Fixture f;
    f.Stakes(11);
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_EQ(f.canvas.Calls().front().op, "Clear");
    ASSERT_EQ(f.state.plot.inputHorizontal.size(), 11u);
    // The horizontal axis takes Y (2000 + 10·10) and the vertical takes X (1000 + 20·10).
    EXPECT_EQ(f.state.plot.inputHorizontal[10], 2100.0f);
    EXPECT_EQ(f.state.plot.inputVertical[10], 1200.0f);
    EXPECT_EQ(f.TextsOf()[10].second, "K0+200");
}

TEST(StraightSectionFigure, LabelsPutXAboveYAtEachPlottedStake)
{
    Fixture f;
    f.Stakes(2);
    f.Run("OnDrawClicked");
    f.canvas.ClearLog();
    f.ui.sounds.clear();
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    const auto& plot = f.state.plot;
    // Canvas y runs down from the top, so the label point is the canvas height 400 minus the
    // stake's plotted vertical value.
    const QPoint first(static_cast<int>(plot.horizontalCopy[0]), static_cast<int>(400.0 - plot.verticalCopy[0]));
    const auto texts = f.TextsOf();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], std::make_pair(first, QStringLiteral("X=1000")));
    EXPECT_EQ(texts[1], std::make_pair(first + QPoint(0, 10), QStringLiteral("Y=2000")));
    EXPECT_EQ(texts[3].second, "Y=2010");
}

TEST(StraightSectionFigure, LabelsBeforeAnyFigureWriteNothing)
{
    Fixture f;
    f.Stakes(2);
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_TRUE(f.canvas.CallsOf("Text").empty());
}

}  // namespace

#include "route/ArbitraryCurveRows.h"
#include "route/ArbitraryCurveWindow.h"
#include "platform/RecordingCanvas.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

struct Fixture : WindowFixture<ArbitraryCurveWindow> {
    RecordingCanvas canvas{700, 400};
    Fixture() { window->UseCanvas(&canvas); }
    void Row(int row, const QString& chainage, const QString& x, const QString& y)
    {
        Set(row, 1, chainage);
        Set(row, 2, x);
        Set(row, 3, y);
    }
    // Two appended runs of a straight due east: K0+0 ... K0+50, then from
    // its end K0+50 ... K0+80, one blank row between them.
    void TwoRuns()
    {
        const int east[] = {0, 20, 40, 50};
        for (int i = 0; i < 4; ++i)
            Row(7 + i, QStringLiteral("K0+%1").arg(east[i]), "1000", QString::number(2000 + east[i]));
        const int more[] = {50, 60, 80};
        for (int i = 0; i < 3; ++i)
            Row(12 + i, QStringLiteral("K0+%1").arg(more[i]), "1000", QString::number(2000 + more[i]));
    }
    QStringList TextsOf() const
    {
        QStringList out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out << c.text;
        return out;
    }
};

TEST(ArbitraryCurveRows, JoinRunsAndLeaveOutBlankRowsRepeatsAndZeroEastings)
{
    Fixture f;
    f.TwoRuns();
    f.Row(15, "K0+90", "1000", "0");
    f.Row(16, "K0+100", "1000", "2100");
    const GatheredStakes g = GatherResultRows(f.grid());
    EXPECT_EQ(g.chainageTexts, (QStringList{"K0+0", "K0+20", "K0+40", "K0+50", "K0+60", "K0+80", "K0+100"}));
    ASSERT_EQ(g.points.size(), 7u);
    EXPECT_EQ(g.points[0].east, 2000);
    EXPECT_EQ(g.points[0].north, 1000);
}

TEST(ArbitraryCurveRows, ARowRepeatingTheEastingTwoRowsAboveIsLeftOut)
{
    Fixture f;
    for (int i = 0; i < 4; ++i)
        f.Row(7 + i, QStringLiteral("K0+%1").arg(20 * i), QString::number(1000 + 20 * i), "2000");
    // Due north: every row after the first two repeats the easting two rows up.
    EXPECT_EQ(GatherResultRows(f.grid()).chainageTexts, (QStringList{"K0+0", "K0+20"}));
}

TEST(ArbitraryCurveFigure, DrawsTheGatheredStakesWithTheirChainages)
{
    Fixture f;
    f.TwoRuns();
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_EQ(f.canvas.Calls().front().op, "Clear");
    EXPECT_EQ(f.state.plot.inputHorizontal, (std::vector<float>{2000, 2020, 2040, 2050, 2060, 2080}));
    EXPECT_EQ(f.state.arbitraryCurveResults.chainageTexts.size(), 6);
    EXPECT_EQ(f.TextsOf().mid(0, 6), (QStringList{"K0+0", "K0+20", "K0+40", "K0+50", "K0+60", "K0+80"}));
}

TEST(ArbitraryCurveFigure, WithoutResultsDrawAndLabelWarn)
{
    Fixture f;
    f.Run("OnDrawClicked");
    f.Run("OnLabelCoordinatesClicked");
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"还没计算出数据，不能画图呀！！！", 0, "提示:无数据可画"}));
    EXPECT_EQ(f.ui.messages[1], (ShownMessage{"还没画图呢，不能标注呀！！！", 0, "提示:无图可标"}));
    EXPECT_EQ(f.ui.sounds, (QStringList{"AlertSound", "AlertSound"}));
    EXPECT_TRUE(f.canvas.Calls().empty());
}

TEST(ArbitraryCurveFigure, LabelsWriteTheGatheredCoordinatesAndNeverPastTheirEnd)
{
    Fixture f;
    f.TwoRuns();
    f.Run("OnDrawClicked");
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    const QStringList texts = f.TextsOf();
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts[0], "X=1000");
    EXPECT_EQ(texts[1], "Y=2000");
    EXPECT_EQ(texts[11], "Y=2080");
    // Another window's figure with more points than the gathered list.
    f.state.plot.horizontalCopy.assign(20, 100.0f);
    f.state.plot.verticalCopy.assign(20, 100.0f);
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_EQ(f.TextsOf().size(), 12);
}

}  // namespace

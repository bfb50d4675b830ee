#include "control/ForwardCalcWindow.h"
#include "control/InverseCalcWindow.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::pair<QPoint, QString>>;

template <typename Window>
struct FigureFixture : WindowFixture<Window> {
    RecordingCanvas canvas{700, 400};
    FigureFixture() { this->window->UseCanvas(&canvas); }
    std::vector<QPoint> Circles() const
    {
        std::vector<QPoint> out;
        for (const CanvasCall& c : canvas.CallsOf("Ellipse"))
            out.emplace_back(c.args[0] + 4, c.args[1] + 4);
        return out;
    }
    Texts TextsOf() const
    {
        Texts out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out.emplace_back(QPoint(c.args[0], c.args[1]), c.text);
        return out;
    }
};

TEST(ForwardFigure, WithoutRow3ItWarnsAndDrawsNothing)
{
    FigureFixture<ForwardCalcWindow> f;
    f.Set(3, 1, "1000");
    f.Run("OnDrawClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"还没计算出数据，不能画图呀！！！", 0, "提示:无数据可画"}));
    EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
    EXPECT_TRUE(f.canvas.Calls().empty());
    EXPECT_TRUE(f.state.plot.inputHorizontal.empty());
}

TEST(ForwardFigure, ARowWithoutResultsIsNotDrawn)
{
    FigureFixture<ForwardCalcWindow> f;
    f.Set(3, 1, "1000");
    f.Set(3, 2, "2000");
    f.Set(3, 3, "100");
    f.Run("OnDrawClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "提示:无数据可画");
    EXPECT_TRUE(f.canvas.Calls().empty());
}

TEST(ForwardFigure, PlotsRow3EastToTheRightAndNorthUp)
{
    FigureFixture<ForwardCalcWindow> f;
    f.Set(3, 1, "1000");
    f.Set(3, 2, "2000");
    f.Set(3, 3, "100");
    f.Set(3, 4, "30°0′0″");
    f.Set(4, 1, "5000");
    f.Set(4, 2, "5000");
    f.Set(4, 3, "100");
    f.Set(4, 4, "30°0′0″");
    f.Run("OnComputeClicked");
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.canvas.Calls().front().op, "Clear");
    EXPECT_EQ(f.state.plot.inputHorizontal, (std::vector<float>{2000, 2050}));
    EXPECT_EQ(f.state.plot.inputVertical, (std::vector<float>{1000, 1086.603f}));
    // B lies 50 east and 86.6 north of A: the height limits, A lower left.
    const auto circles = f.Circles();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_LT(circles[0].x(), circles[1].x());
    EXPECT_GT(circles[0].y(), circles[1].y());
    EXPECT_NEAR(circles[0].y(), 380, 1);
    EXPECT_NEAR(circles[1].y(), 20, 1);
    EXPECT_EQ(f.TextsOf()[0].second, "已知点A");
    EXPECT_EQ(f.TextsOf()[4].second, "X＝1086.603");
}

TEST(ForwardFigure, LabelWritesAzimuthAndDistanceAtTheSegmentsMidpoint)
{
    FigureFixture<ForwardCalcWindow> f;
    f.Set(3, 1, "0");
    f.Set(3, 2, "0");
    f.Set(3, 3, "141.421");
    f.Set(3, 4, "45°0′0″");
    f.Set(3, 5, "100");
    f.Set(3, 6, "100");
    f.Run("OnDrawClicked");
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_EQ(f.TextsOf(), (Texts{{{350, 200}, "方位角＝45°0′0″"}, {{350, 220}, "边长S＝141.421"}}));
}

TEST(ForwardFigure, LabelNeedsTwoPlottedPointsFromWhicheverWindowPlotted)
{
    FigureFixture<ForwardCalcWindow> f;
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_TRUE(f.canvas.Calls().empty());
    f.state.plot.horizontalCopy = {10, 30, 50};
    f.state.plot.verticalCopy = {100};
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_TRUE(f.canvas.Calls().empty());
    f.state.plot.verticalCopy = {100, 300, 0};
    f.Run("OnLabelCoordinatesClicked");
    ASSERT_EQ(f.TextsOf().size(), 2u);
    EXPECT_EQ(f.TextsOf()[0].first, QPoint(20, 200));
}

}  // namespace

namespace {

TEST(InverseFigure, PlotsEastToTheRightAndNorthUpAndLabelsItsOwnCells)
{
    FigureFixture<InverseCalcWindow> f;
    f.Set(3, 1, "1000");
    f.Set(3, 2, "2000");
    f.Set(3, 3, "1086.603");
    f.Set(3, 4, "2050");
    f.Set(3, 5, "30°0′0″");
    f.Set(3, 6, "100.000");
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.state.plot.inputHorizontal, (std::vector<float>{2000, 2050}));
    EXPECT_EQ(f.state.plot.inputVertical, (std::vector<float>{1000, 1086.603f}));
    // As the forward tool draws the same segment: A lower left, B upper right.
    const auto circles = f.Circles();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].y(), 380, 1);
    EXPECT_NEAR(circles[1].y(), 20, 1);
    EXPECT_LT(circles[0].x(), circles[1].x());
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    const Texts texts = f.TextsOf();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].second, "方位角＝30°0′0″");
    EXPECT_EQ(texts[1].second, "边长S＝100.000");
    EXPECT_EQ(texts[1].first, texts[0].first + QPoint(0, 20));
}

TEST(InverseFigure, EachPointKeepsItsOwnNameInEveryQuadrant)
{
    for (const char* quadrant : {"在第一象限", "在第二象限", "在第三象限", "在第四象限"}) {
        FigureFixture<InverseCalcWindow> f;
        f.Set(3, 1, "1000");
        f.Set(3, 2, "1000");
        f.Set(3, 3, "900");
        f.Set(3, 4, "1100");
        f.Run("OnComputeClicked");
        f.Set(3, 7, QString::fromUtf8(quadrant));
        f.Run("OnDrawClicked");
        const auto circles = f.Circles();
        const Texts texts = f.TextsOf();
        ASSERT_EQ(circles.size(), 2u);
        ASSERT_GE(texts.size(), 6u);
        EXPECT_EQ(texts[0], (std::pair{circles[0] + QPoint(0, 10), QString("已知点A")})) << quadrant;
        EXPECT_EQ(texts[3], (std::pair{circles[1] + QPoint(0, 10), QString("已知点B")})) << quadrant;
        EXPECT_EQ(texts[4].second, "X＝900");
    }
}

TEST(InverseFigure, WithoutPointAItWarns)
{
    FigureFixture<InverseCalcWindow> f;
    f.Set(3, 2, "2000");
    f.Run("OnDrawClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].caption, "提示:无数据可画");
    EXPECT_TRUE(f.canvas.Calls().empty());
}

}  // namespace

/*
 * Tests the window's drawn figure on a 700x400 RecordingCanvas that logs each call. Fixture types
 * table rows and collects the logged Text calls with their positions. OnDrawClicked fills
 * state.plot, and OnLabelCoordinatesClicked later reads those lists to place the labels.
 */
#include "route/CircularCurveDeflectionWindow.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::pair<QPoint, QString>>;

struct Fixture : WindowFixture<CircularCurveDeflectionWindow> {
    RecordingCanvas canvas{700, 400};
    // Routes every drawing call of the window to the recorder; canvas is a member, so it is built
    // before this body runs.
    Fixture() { window->UseCanvas(&canvas); }
    void Row(int row, const char* chainage, const char* chord, const char* deflection)
    {
        Set(row, 1, QString::fromUtf8(chainage));
        Set(row, 2, QString::fromUtf8(chord));
        Set(row, 3, QString::fromUtf8(deflection));
    }
    void TypeExample()
    {
        Set(2, 8, "1000");
        Row(4, "K1+20.000", "19.967", "5°43′46.5″");
        Row(5, "曲中点K1+25.000", "24.935", "7°9′43.1″");
        Row(6, "终点K1+50.000", "49.481", "14°19′26.2″");
    }
    Texts TextsOf() const
    {
        Texts out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out.emplace_back(QPoint(c.args[0], c.args[1]), c.text);
        return out;
    }
    QPoint At(size_t i, int dy) const
    {
        const CanvasPlotState& p = state.plot;
        // Converts plot point i to canvas pixels: y is flipped against canvasHeight, then shifted
        // by dy for a label line.
        return QPoint(static_cast<int>(p.horizontalList[i]), static_cast<int>(static_cast<double>(p.canvasHeight) - p.verticalList[i] + dy));
    }
};

TEST(CircularCurveFigure, PlotsEachStakeAtItsChordAndDeflectionThenTheFootAndTheStart)
{
    Fixture f;
    f.TypeExample();
    f.Run("OnDrawClicked");
    // Each stake is plotted at (chord cos δ, chord sin δ), e.g. 19.967 at 5°43′46.5″ gives
    // (19.867, 1.993). The last stake's foot on the x axis and the start close the figure.
    const std::vector<std::pair<float, float>> expected = {
        {0, 0}, {19.867f, 1.993f}, {24.740f, 3.109f}, {47.943f, 12.242f}, {47.943f, 0}, {0, 0}};
    const auto& plot = f.state.plot;
    ASSERT_EQ(plot.inputHorizontal.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(plot.inputHorizontal[i], expected[i].first, 1e-3) << i;
        EXPECT_NEAR(plot.inputVertical[i], expected[i].second, 1e-3) << i;
    }
    EXPECT_EQ(f.canvas.Calls().front().op, "Clear");
    EXPECT_TRUE(f.ui.sounds.isEmpty());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.TextsOf()[0].second, "起点：1000");
    EXPECT_EQ(f.TextsOf()[3].second, "终点K1+50.000");
}

// With no rows the plot holds only the start point, three times.
TEST(CircularCurveFigure, AnEmptyTablePlotsTheStartThreeTimes)
{
    Fixture f;
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.state.plot.inputHorizontal, (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(f.state.plot.inputVertical, (std::vector<float>{0, 0, 0}));
}

TEST(CircularCurveFigure, LabelsAlternateAboveAndBelowFromTheFirstStake)
{
    Fixture f;
    f.TypeExample();
    f.Run("OnDrawClicked");
    // The log is cleared so only calls of the label pass are counted.
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    // The curve's segments again, without the one from the last stake to its foot.
    EXPECT_EQ(f.canvas.CallsOf("Line").size(), 4u);
    // Labels for points 1 and 3 are placed with offsets −18, −42 and −30; point 2 uses +34, +22
    // and +10, with its chainage last.
    EXPECT_EQ(f.TextsOf(), (Texts{{f.At(1, -18), "K1+20.000"},
                                  {f.At(1, -42), "弦长;19.967"},
                                  {f.At(1, -30), "偏角;5°43′46.5″"},
                                  {f.At(2, 34), "弦长;24.935"},
                                  {f.At(2, 22), "偏角;7°9′43.1″"},
                                  {f.At(2, 10), "曲中点K1+25.000"},
                                  {f.At(3, -18), "终点K1+50.000"},
                                  {f.At(3, -42), "弦长;49.481"},
                                  {f.At(3, -30), "偏角;14°19′26.2″"}}));
}

TEST(CircularCurveFigure, LabelsDrawNothingBeforeAnyPlotAndStayInsideAnotherWindowsLists)
{
    Fixture f;
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_TRUE(f.canvas.Calls().empty());
    f.TypeExample();
    // Lists of unequal lengths (2 and 3) must not make the label pass read past the shorter one.
    f.state.plot.horizontalList = {10, 20};
    f.state.plot.verticalList = {10, 20, 30};
    f.state.plot.canvasHeight = 400;
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_EQ(f.canvas.CallsOf("Line").size(), 1u);
    EXPECT_TRUE(f.TextsOf().empty());
}

}  // namespace

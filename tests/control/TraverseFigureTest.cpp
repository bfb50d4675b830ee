/*
 * Checks the traverse figure drawn on a recording canvas. The fixture types the known points on
 * construction, and Compute enters the worked example and runs the adjustment. Tests then run
 * OnDrawClicked or OnLabelCoordinatesClicked and inspect the logged canvas calls and the plot
 * vectors kept in the window state. Before a compute only A and D are plotted; after one the line
 * runs A, B, the stations, C and D. A cell that is no number stops the drawing before the canvas
 * is cleared.
 */
#include "control/TraverseAdjustmentWindow.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

struct Fixture : WindowFixture<TraverseAdjustmentWindow> {
    RecordingCanvas canvas{700, 400};
    Fixture()
    {
        window->UseCanvas(&canvas);
        const double known[4][2] = {{1000, 1000}, {1200, 1150}, {1350, 2150}, {1500, 2300}};
        for (int i = 0; i < 4; ++i) {
            Set(3 + i, 2, QString::number(known[i][0]));
            Set(3 + i, 3, QString::number(known[i][1]));
        }
    }
    // The worked example: B, P1, P2, P3, C.
    void Compute()
    {
        const char* angles[] = {"221°49′22.6″", "206°57′2.8″", "138°43′8.3″", "194°19′54.9″", "146°18′41.8″"};
        const char* lengths[] = {"", "254.961", "259.635", "277.338", "254.991"};
        for (int i = 0; i < 5; ++i) {
            Set(8 + i, 2, QString::fromUtf8(angles[i]));
            if (i > 0)
                Set(8 + i, 3, lengths[i]);
        }
        Run("OnComputeClicked");
        // The compute's click sound is dropped so a later check sees only the draw's own sound.
        ui.sounds.clear();
    }
    QStringList TextsOf() const
    {
        QStringList out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out << c.text;
        return out;
    }
};

TEST(TraverseFigure, BeforeAComputeOnlyTheKnownPointsAAndDArePlotted)
{
    Fixture f;
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_EQ(f.canvas.Calls().front().op, "Clear");
    // The horizontal vector holds Y and the vertical holds X: A at Y 1000, X 1000 and D at Y 2300,
    // X 1500.
    EXPECT_EQ(f.state.plot.inputHorizontal, (std::vector<float>{1000, 2300}));
    EXPECT_EQ(f.state.plot.inputVertical, (std::vector<float>{1000, 1500}));
}

// The figure reads the known points and the stations as the compute reads
// cells: an empty known coordinate is 0, a cell that is no number is named
// and nothing is drawn.
TEST(TraverseFigure, ReadsItsCellsAsTheComputeDoes)
{
    const struct {
        int row;
        int col;
        const char* text;
        bool refused;
    } cases[] = {{6, 3, "", false}, {3, 2, "1000x", true}, {10, 8, "1179.9x6", true}};
    for (const auto& c : cases) {
        Fixture f;
        f.Compute();
        f.Set(c.row, c.col, QString::fromUtf8(c.text));
        f.Run("OnDrawClicked");
        if (!c.refused) {
            EXPECT_TRUE(f.ui.messages.empty());
            // D's emptied Y cell reads as 0, and D is the last plotted point.
            EXPECT_EQ(f.state.plot.inputHorizontal.back(), 0.0f);
            continue;
        }
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(f.ui.messages[0].text,
                  QStringLiteral("第%1行第%2列的数字看不懂啊，请填写数字，例如 1234.567！！！").arg(c.row).arg(c.col));
        EXPECT_TRUE(f.canvas.Calls().empty()) << "nothing drawn, the canvas not cleared";
    }
}

TEST(TraverseFigure, AfterAComputeRunsFromAThroughTheStationsToD)
{
    Fixture f;
    f.Compute();
    f.Run("OnDrawClicked");
    const auto& h = f.state.plot.inputHorizontal;
    // Seven points: A, B, P1, P2, P3, C and D. h[1] is B's adjusted Y from (8,9), and vertical[5]
    // is C's adjusted X from (12,8); each point gets one ellipse.
    ASSERT_EQ(h.size(), 7u);
    EXPECT_EQ(h.front(), 1000.0f);
    EXPECT_EQ(h[1], static_cast<float>(f.Text(8, 9).toDouble()));
    EXPECT_EQ(f.state.plot.inputVertical[5], static_cast<float>(f.Text(12, 8).toDouble()));
    EXPECT_EQ(h.back(), 2300.0f);
    EXPECT_EQ(f.canvas.CallsOf("Ellipse").size(), 7u);
}

// At the canvas sizes of the normal and the full-screen view, the names of
// the known points (D stands at the right edge) and the stations' azimuths
// stand whole on the canvas.
TEST(TraverseFigure, EveryNameAndAzimuthStaysInsideTheCanvas)
{
    const QSize sizes[] = {{700, 400}, {592, 311}, {1004, 683}, {1900, 995}};
    for (const QSize size : sizes) {
        Fixture f;
        RecordingCanvas canvas(size.width(), size.height());
        f.window->UseCanvas(&canvas);
        f.Set(3, 1, QStringLiteral("已知点A"));
        f.Set(6, 1, QStringLiteral("已知点D"));
        f.Compute();
        f.Run("OnDrawClicked");
        const auto texts = canvas.CallsOf("Text");
        // 2 + 2·5 + 1 = 13 texts.
        ASSERT_EQ(texts.size(), 2u + 2 * 5 + 1) << "A, D, each station's name and azimuth, and 北";
        for (const CanvasCall& t : texts) {
            // Each text's box is built from its drawn position and the canvas's own text measures.
            const QRect box(t.args[0], t.args[1], canvas.TextWidth(t.text), canvas.TextHeight());
            EXPECT_TRUE(QRect(0, 0, size.width(), size.height()).contains(box))
                << size.width() << " " << t.text.toStdString();
        }
    }
}

TEST(TraverseFigure, LabelsWriteEveryPointsCoordinatesAsTheCellsStand)
{
    Fixture f;
    f.Compute();
    f.Run("OnDrawClicked");
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    const QStringList texts = f.TextsOf();
    // An X and a Y label for each of the seven points, in plot order. Index 2 is B's X, 11 is C's
    // Y and 12–13 are D's.
    ASSERT_EQ(texts.size(), 14);
    EXPECT_EQ(texts[0], "X=1000");
    EXPECT_EQ(texts[2], "X=" + f.Text(8, 8));
    EXPECT_EQ(texts[11], "Y=" + f.Text(12, 9));
    EXPECT_EQ(texts[12], "X=1500");
    EXPECT_EQ(texts[13], "Y=2300");
    const auto calls = f.canvas.CallsOf("Text");
    const auto& plot = f.state.plot;
    // The X label stands 5 right of the plotted point and 3 below it. The vertical copy is flipped
    // against the canvas height 400, and the Y label sits 13 lower, at +16.
    EXPECT_EQ(calls[0].args, (std::vector<int>{static_cast<int>(plot.horizontalCopy[0] + 5),
                                               static_cast<int>(400.0 - plot.verticalCopy[0] + 3)}));
    EXPECT_EQ(calls[1].args[1], static_cast<int>(400.0 - plot.verticalCopy[0] + 16));
}

TEST(TraverseFigure, LabelsBeforeAnyPlotDrawNothing)
{
    Fixture f;
    f.Run("OnLabelCoordinatesClicked");
    // Without a plot there are no point copies to label, so the canvas stays untouched.
    EXPECT_TRUE(f.canvas.Calls().empty());
}

}  // namespace

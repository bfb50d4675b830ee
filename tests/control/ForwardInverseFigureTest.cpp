/*
 * Tests for the figures that the forward and inverse windows draw from row 3. They cover the
 * plotted points and their pixel positions, the text blocks beside each point, and the azimuth and
 * distance label placed at the segment's midpoint. FigureFixture routes drawing to a
 * RecordingCanvas so tests can read back each Ellipse and Text call. The draw command leaves its
 * plotted values in state.plot, and the label command reads them later.
 */
#include "control/ForwardCalcWindow.h"
#include "control/InverseCalcWindow.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::pair<QPoint, QString>>;

// A WindowFixture for either window that draws on a 700×400 RecordingCanvas. The canvas is
// attached in the constructor, before any command runs.
template <typename Window>
struct FigureFixture : WindowFixture<Window> {
    RecordingCanvas canvas{700, 400};
    FigureFixture() { this->window->UseCanvas(&canvas); }
    // Each point's centre, taken as an Ellipse call's first two arguments plus 4. This assumes
    // each point's circle is drawn from 4 px up and to the left of it.
    std::vector<QPoint> Circles() const
    {
        std::vector<QPoint> out;
        for (const CanvasCall& c : canvas.CallsOf("Ellipse"))
            out.emplace_back(c.args[0] + 4, c.args[1] + 4);
        return out;
    }
    // Each Text call's position and string, in call order. Tests index into it: point A's block
    // comes first, then point B's block from index 3, whose next entry is B's X.
    Texts TextsOf() const
    {
        Texts out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out.emplace_back(QPoint(c.args[0], c.args[1]), c.text);
        return out;
    }
};

// With only XA in row 3, drawing is refused with the alert sound. There is no canvas call, and
// nothing is plotted.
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

// Inputs without results in columns 5 and 6 count as nothing to draw.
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

// Row 3 is typed with its results, so drawing needs no compute. The log is cleared after drawing
// so that only the label's two texts remain. The azimuth text sits at (350, 200), the midpoint of
// the plotted segment on the 700×400 canvas, and the distance text sits 20 px below it.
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

// The label command reads only state.plot's copies, whichever window filled them. It draws nothing
// until both copies hold at least two values, and extra values are ignored. With horizontal 10, 30
// and vertical 100, 300, the first text stands at their midpoint (20, 200).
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

// The inverse window takes A from columns 1 and 2 and B from columns 3 and 4. Its label reads the
// azimuth and distance from its own columns 5 and 6.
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
    // The quadrant cell is overwritten with each of the four names after the compute, and the
    // labels must come out the same each time. B lies 100 south and 100 east of A, so A is drawn
    // upper left and B lower right.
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
        // A stands upper left: its block 10 px below it. B's block would
        // pass the bottom and the right edge: it stands above B, moved in.
        EXPECT_EQ(texts[0], (std::pair{circles[0] + QPoint(0, 10), QString("已知点A")})) << quadrant;
        EXPECT_EQ(texts[3].second, "已知点B");
        EXPECT_LT(texts[3].first.y(), circles[1].y());
        EXPECT_GT(texts[3].first.x(), circles[0].x());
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

namespace {

// Whatever the direction of the segment, and at the canvas sizes of the
// normal and the full-screen view, every label stands whole on the canvas.
TEST(PointPairFigures, EveryLabelStaysInsideTheCanvas)
{
    // Four canvas sizes are tried. The angles put B in each quarter around A and once due east,
    // since at 90° B moves along Y only.
    const QSize sizes[] = {{700, 400}, {592, 311}, {1004, 683}, {1900, 995}};
    for (const QSize size : sizes) {
        for (const char* alpha : {"30°0′0″", "150°0′0″", "210°0′0″", "330°0′0″", "90°0′0″"}) {
            FigureFixture<ForwardCalcWindow> f;
            RecordingCanvas canvas(size.width(), size.height());
            f.window->UseCanvas(&canvas);
            f.Set(3, 1, "1000");
            f.Set(3, 2, "2000");
            f.Set(3, 3, "100");
            f.Set(3, 4, QString::fromUtf8(alpha));
            f.Run("OnComputeClicked");
            f.Run("OnDrawClicked");
            const auto texts = canvas.CallsOf("Text");
            ASSERT_EQ(texts.size(), 7u);   // two blocks of three and "北"
            for (const CanvasCall& t : texts) {
                // A text's box is its position as the top-left corner, with the canvas's own
                // measure of width and height. The box must lie wholly within the canvas.
                const QRect box(t.args[0], t.args[1], canvas.TextWidth(t.text), canvas.TextHeight());
                EXPECT_TRUE(QRect(0, 0, size.width(), size.height()).contains(box))
                    << alpha << " " << size.width() << " " << t.text.toStdString();
            }
        }
    }
}

// The draw command reads the row's cells as the compute does: a cell that is
// no number (or empty where the compute needs it) is named, nothing is drawn.
template <typename Window>
void ExpectDrawRefused(const char* const (&row)[6], int col, const char* text, const QString& message)
{
    // Types all six cells of row 3, then overrides one cell with the refused text. Drawing must
    // then show one message, draw no Ellipse and plot no values.
    FigureFixture<Window> f;
    for (int c = 1; c <= 6; ++c)
        f.Set(3, c, QString::fromUtf8(row[c - 1]));
    f.Set(3, col, QString::fromUtf8(text));
    f.Run("OnDrawClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u) << text;
    EXPECT_EQ(f.ui.messages[0].text, message);
    EXPECT_TRUE(f.canvas.CallsOf("Ellipse").empty());
    EXPECT_TRUE(f.state.plot.inputHorizontal.empty());
}

TEST(PointPairFigures, ACellThatIsNoNumberIsNamedAndNothingIsDrawn)
{
    const QString number = QStringLiteral("的数字看不懂啊，请填写数字，例如 1234.567！！！");
    const char* const forward[6] = {"1000", "2000", "100", "30°0′0″", "1086.603", "2050.000"};
    const char* const inverse[6] = {"1000", "2000", "1086.603", "2050", "30°0′0″", "100.000"};
    // Forward reads A from columns 1 and 2 and B from columns 5 and 6. Inverse reads A and B from
    // columns 1 to 4.
    ExpectDrawRefused<ForwardCalcWindow>(forward, 1, "1000abc", "第3行第1列" + number);
    ExpectDrawRefused<ForwardCalcWindow>(forward, 6, "2050.0.0", "第3行第6列" + number);
    ExpectDrawRefused<InverseCalcWindow>(inverse, 3, "1086.603x", "第3行第3列" + number);
    // A blank-only cell is named as not filled in, not as a cell that is no number.
    ExpectDrawRefused<InverseCalcWindow>(inverse, 4, " ",
                                         QStringLiteral("第3行第4列还没有填写啊，请把已知数据填写完整！！！"));
}

}  // namespace

/*
 * Checks the texts each window kind writes beside its plotted points. The CanvasFixture fills
 * cells with Set, fits and draws points with Plot, and returns the drawn texts and their positions
 * with Texts. Labels come from cells, from result lists or from fixed words, and their placement
 * depends on where the point lies. The north mark at (12, 12) ends the expected lists.
 */
#include "CanvasTestWindow.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::pair<QPoint, QString>>;
// The north mark the plot writes near the top-left corner.
const std::pair<QPoint, QString> North{QPoint(12, 12), QStringLiteral("北")};

// Row 3, columns 1 and 2 hold the known point and columns 5 and 6 the computed one. On the 700 by
// 400 canvas, (0,0) and (100,100) fit to (170,380) and (530,20).
TEST(PlotLabels, ForwardNamesTheKnownAndTheComputedPoint)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    f.Set(3, 1, "1000");
    f.Set(3, 2, "2000");
    f.Set(3, 5, "1086.603");
    f.Set(3, 6, "2050.000");
    f.Plot({{0, 0}, {100, 100}});
    // A lies 20 px above the bottom: its block, which would pass the bottom
    // 10 px below A, stands as far above it. B's block stands below B.
    const int top = 380 - 10 - (20 + f.canvas.TextHeight());
    // Block lines step 10 px down. B at y 20 has its block start 10 px below, at 30, 40 and 50,
    // while A's block, with text height h, starts at 350 - h.
    EXPECT_EQ(f.Texts(), (Texts{{{170, top}, "已知点A"},
                                {{170, top + 10}, "X＝1000"},
                                {{170, top + 20}, "Y＝2000"},
                                {{530, 30}, "等求点B"},
                                {{530, 40}, "X＝1086.603"},
                                {{530, 50}, "Y＝2050.000"},
                                North}));
}

// The row 3, column 7 text takes quadrant words, an empty string and an axis word. The placements
// checked do not change with it.
class InverseQuadrant : public ::testing::TestWithParam<const char*> {};

// East to the right and north up: each block stands at its own point,
// whatever the quadrant.
TEST_P(InverseQuadrant, EachPointCarriesItsOwnBlock)
{
    CanvasFixture f(WindowKind::InverseCalc);
    // Only the X cells of A and B are set, so A's Y line reads with nothing after the sign.
    f.Set(3, 1, "1");
    f.Set(3, 3, "3");
    f.Set(3, 7, QString::fromUtf8(GetParam()));
    f.Plot({{0, 0}, {100, 100}});
    const QPoint a(170, 380 - 10 - (20 + f.canvas.TextHeight()));   // above A, at the bottom
    const QPoint b(530, 30);
    const Texts texts = f.Texts();
    // Seven texts are drawn, and only the first five are checked here.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], std::make_pair(a, QStringLiteral("已知点A")));
    EXPECT_EQ(texts[1], std::make_pair(a + QPoint(0, 10), QStringLiteral("X＝1")));
    EXPECT_EQ(texts[2], std::make_pair(a + QPoint(0, 20), QStringLiteral("Y＝")));
    EXPECT_EQ(texts[3], std::make_pair(b, QStringLiteral("已知点B")));
    EXPECT_EQ(texts[4], std::make_pair(b + QPoint(0, 10), QStringLiteral("X＝3")));
}

INSTANTIATE_TEST_SUITE_P(Quadrants, InverseQuadrant,
                         ::testing::Values("在第一象限", "在第二象限", "在第三象限", "在第四象限", "", "X轴正向"));

// The curve start, m stakes, the foot of the last one and the start again.
InputPoints CircularFigure(int stakes)
{
    InputPoints points{{0, 0}};
    for (int k = 1; k <= stakes; ++k)
        points.push_back({10.0f * k, 2.0f * k * k});
    points.push_back({10.0f * stakes, 0});
    points.push_back({0, 0});
    return points;
}

TEST(PlotLabels, CircularCurveLabelsTheStartAndEveryStakeAndMarksTheTangent)
{
    CanvasFixture f(WindowKind::CircularCurveDeflection);
    // Cell (2,8) gives the start chainage, and rows 4 to 6 of column 1 give each stake's text.
    f.Set(2, 8, "K1+0.000");
    for (int r = 4; r <= 6; ++r)
        f.Set(r, 1, QStringLiteral("K1+%1").arg(r));
    f.Plot(CircularFigure(3));
    const auto& points = f.state.plot;
    // The lists keep heights measured up from the canvas bottom, so y is canvasHeight minus the
    // stored value, shifted by dy.
    const auto at = [&](int i, int dy) {
        return QPoint(static_cast<int>(points.horizontalList[i]),
                      static_cast<int>(static_cast<double>(points.canvasHeight) - points.verticalList[i] + dy));
    };
    // Segments along the curve and the tangent back from the foot, none from the last stake to its foot.
    const auto lines = f.FigureCallsOf("Line");
    // Three segments run along the curve (0-1, 1-2, 2-3) and the fourth, from the foot (4) back to
    // the start (5), is the tangent.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].args, (std::vector<int>{at(4, 0).x(), at(4, 0).y(), at(5, 0).x(), at(5, 0).y()}));
    // Circles go on the start and the three stakes only.
    EXPECT_EQ(f.Circles().size(), 4u);
    // Point labels stand 18 px above their point, and the tangent's text 9 px above the foot.
    EXPECT_EQ(f.Texts(), (Texts{{at(0, -18), "起点：K1+0.000"},
                                {at(1, -18), "K1+4"},
                                {at(2, -18), "K1+5"},
                                {at(3, -18), "K1+6"},
                                {at(4, -9), "定向方向"},
                                North}));
}

// The angle text for cell (3,10) and where the second tangent is expected to end.
struct TangentCase {
    const char* angle;
    QPoint end;
};

class CompositeTangents : public ::testing::TestWithParam<TangentCase> {};

TEST_P(CompositeTangents, TurnTheSecondTangentByTheDeflectionAngle)
{
    CanvasFixture f(WindowKind::CompositeCurve);
    f.Set(3, 10, QString::fromUtf8(GetParam().angle));
    f.Set(5, 1, "直缓点(ZH)");
    // First point (170, 380), last (530, 20): the first tangent runs to x 530, a third is 120 px.
    f.Plot({{0, 0}, {100, 100}});
    const auto lines = f.FigureCallsOf("Line");
    ASSERT_EQ(lines.size(), 3u);
    // The first tangent runs level from the first point at y 380.
    EXPECT_EQ(lines[1].args, (std::vector<int>{170, 380, 530, 380}));
    // The second tangent is 120 px long from (530,380), turned up by the angle. At 30°, x = 530 +
    // 120·cos 30° = 633.9, truncated to 633, and y = 380 - 60 = 320.
    EXPECT_EQ(lines[2].args, (std::vector<int>{530, 380, GetParam().end.x(), GetParam().end.y()}));
    // The angle text stands 20 px left of the corner, and the cell (5,1) name 5 px left of and 20
    // px above the first point.
    EXPECT_EQ(f.Texts(), (Texts{{{510, 380}, QStringLiteral("转角＝") + QString::fromUtf8(GetParam().angle)},
                                {{165, 360}, "直缓点(ZH)"},
                                {{525, 0}, "曲中点"},
                                North}));
    EXPECT_TRUE(f.ui.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Angles, CompositeTangents,
                         ::testing::Values(TangentCase{"0°0′0″", {650, 380}}, TangentCase{"90°0′0″", {530, 260}},
                                           TangentCase{"30°0′0″", {633, 320}}));

TEST(PlotLabels, StraightSectionWritesEachStakesOwnChainage)
{
    CanvasFixture f(WindowKind::StraightSection);
    for (int r = 5; r <= 7; ++r)
        f.Set(r, 1, QStringLiteral("K0+%1").arg((r - 5) * 20));
    f.Plot({{0, 0}, {0, 50}, {0, 100}});
    // The points fit to (350,380), (350,200) and (350,20). Each chainage stands 5 px right of and
    // 10 px above its point.
    EXPECT_EQ(f.Texts(), (Texts{{{355, 370}, "K0+0"}, {{355, 190}, "K0+20"}, {{355, 10}, "K0+40"}, North}));
}

TEST(PlotLabels, TraverseNamesEveryPointAndTheAzimuthLeavingEachStation)
{
    // A is in row 3 and D in row 6. Stations are in rows 8 to 10 of column 1, and the angle text
    // for each comes from column 5 one row lower.
    CanvasFixture f(WindowKind::TraverseAdjustment);
    f.Set(3, 1, "A");
    f.Set(6, 1, "D");
    const QString stations[] = {"B", "P1", "C"};
    for (int i = 0; i < 3; ++i) {
        f.Set(8 + i, 1, stations[i]);
        f.Set(9 + i, 5, QStringLiteral("%1°0′0″").arg(10 * (i + 1)));
    }
    // Row 11's angle is emptied after the loop wrote it, so C's azimuth is drawn as an empty text.
    f.Set(11, 5, "");
    f.Plot({{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}});
    // Five points at y 380, 290, 200, 110 and 20. Names stand at (355, y-10) and azimuths at (365,
    // y-20).
    EXPECT_EQ(f.Texts(), (Texts{{{355, 370}, "A"},
                                {{355, 280}, "B"},
                                {{365, 270}, "10°0′0″"},
                                {{355, 190}, "P1"},
                                {{365, 180}, "20°0′0″"},
                                {{355, 100}, "C"},
                                {{365, 90}, ""},
                                {{355, 10}, "D"},
                                North}));
}

TEST(PlotLabels, ArbitraryCurveLabelsFromTheChainageListAndNeverPastItsEnd)
{
    CanvasFixture f(WindowKind::ArbitraryCurve);
    // The list holds two texts for three points, so the third label is empty rather than read past
    // the list's end.
    f.state.arbitraryCurveResults.chainageTexts = {"K0+000", "K0+020"};
    f.Plot({{0, 0}, {0, 50}, {0, 100}});
    EXPECT_EQ(f.Texts(), (Texts{{{355, 370}, "K0+000"}, {{355, 190}, "K0+020"}, {{355, 10}, ""}, North}));
}

TEST(PlotLabels, LabelsOfPointsTheListsDoNotHoldAreLeftOut)
{
    // With one point and no cells filled, each kind still ends with the north mark and writes at
    // most five texts.
    for (WindowKind kind : {WindowKind::ForwardCalc, WindowKind::InverseCalc, WindowKind::CircularCurveDeflection,
                            WindowKind::CompositeCurve, WindowKind::TraverseAdjustment}) {
        CanvasFixture f(kind);
        f.Plot({{5, 5}});
        EXPECT_EQ(f.Texts().back(), North) << WindowClassName(kind).toStdString();
        EXPECT_LE(f.Texts().size(), 5u);
    }
}

}  // namespace

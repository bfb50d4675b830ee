// The composite curve in the drawing program, in the frame of the tangent at
// ZH: the transition stakes joined with their circles, the arc from HY
// towards QZ, their chainages, both tangents and a north arrow at ZH.
#include "route/CompositeCurveWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CadFigures.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <cmath>

namespace {

constexpr int FirstArcRow = 6;
// Chainages are written to the millimetre.
constexpr double SameChainage = 0.0005;
const StakeLineTexts TransitionStakeTexts{QStringLiteral("直缓点： "), QStringLiteral("缓圆点： "), 1};

struct Stake {
    CadPoint point;
    QString text;
};

// δ0 of the last compute joins the kept deflections as the HY entry.
void InsertHyDeflection(CompositeCurveLists& lists, int transitionRows)
{
    const double R = lists.radius;
    const double L0 = lists.transitionLength;
    std::vector<double>& deflections = lists.transitionDeflections;
    deflections.resize(static_cast<size_t>(transitionRows));
    deflections.insert(deflections.begin() + (transitionRows - 1), 30.0 * L0 * L0 / (R * L0 * Pi));
}

// ZH at the origin, then each row at its clothoid point, R and L0 those of
// the last compute. A whole stake on HY is HY: one circle, one text.
std::vector<Stake> TransitionStakes(const Sheet& grid, const CompositeCurveLists& lists, double zh, int transitionRows)
{
    const double hyLength = CellNumber(grid.Text(transitionRows + 4, 2)) - zh;
    std::vector<Stake> stakes{{CadPoint{}, grid.Text(2, 8)}};
    for (int j = 2; j <= transitionRows; ++j) {
        const QString text = grid.Text(j + 4, 2);
        const double length = CellNumber(text) - zh;
        if (j < transitionRows && std::fabs(length - hyLength) < SameChainage)
            continue;
        const CompositeCurveWindow::CurvePoint p =
            CompositeCurveWindow::TransitionPoint(length, lists.radius, lists.transitionLength);
        stakes.push_back({{p.x, p.y, 0}, text});
    }
    return stakes;
}

// The whole arc stakes and QZ on the arc from HY, at their chainages from HY.
std::vector<Stake> ArcStakes(const Sheet& grid, const CompositeCurveWindow::HyArc& arc)
{
    const double hyChainage = CellNumber(grid.Text(CompositeCurveWindow::FirstTableRow, 6));
    const int arcRows = CompositeCurveWindow::ArcRowCount(grid);
    std::vector<Stake> stakes;
    for (int r = FirstArcRow; r < FirstArcRow + arcRows; ++r) {
        const QString text = grid.Text(r, 6);
        const CompositeCurveWindow::CurvePoint p = arc.At(CellNumber(text) - hyChainage);
        stakes.push_back({{p.x, p.y, 0}, text});
    }
    return stakes;
}

void DrawTransition(CadSketch& cad, const std::vector<Stake>& stakes)
{
    std::vector<CadPoint> points;
    for (const Stake& s : stakes)
        points.push_back(s.point);
    StakeChain(cad, points);
    const int n = static_cast<int>(stakes.size());
    for (int j = 1; j <= n; ++j)
        StakeTexts(cad, j, n, stakes[j - 1].point, stakes[j - 1].text, TransitionStakeTexts);
}

// From HY to QZ about the arc's centre; the drawing program's arcs run
// counter-clockwise, so a curve turning clockwise is drawn from QZ to HY.
void DrawArc(CadSketch& cad, const CompositeCurveWindow::HyArc& arc, const CadPoint& hy, const CadPoint& qz)
{
    const CompositeCurveWindow::CurvePoint centre = arc.Centre();
    const CadPoint c{centre.x, centre.y, 0};
    auto direction = [&c](const CadPoint& to) {
        return CompositeCurveWindow::DirectionAngle(c.x, c.y, to.x, to.y);
    };
    const CadPoint& from = arc.turn > 0 ? hy : qz;
    const CadPoint& to = arc.turn > 0 ? qz : hy;
    cad.Arc(c, arc.radius, direction(from), direction(to));
}

void DrawArcTexts(CadSketch& cad, const std::vector<Stake>& stakes)
{
    for (size_t i = 0; i + 1 < stakes.size(); ++i)
        TextBeside(cad, stakes[i].point, stakes[i].text);
    TextBeside(cad, stakes.back().point, QStringLiteral("曲中点：") + stakes.back().text);
}

// The first tangent runs from ZH past the intersection point, the second
// leaves that point at the turning angle.
void DrawTangents(CompositeCurveWindow& window, CadSketch& cad, const CompositeCurveLists& lists, double alphaDegrees)
{
    const double t = CompositeCurveWindow::TangentLength(lists.radius, lists.transitionLength, alphaDegrees);
    const double alpha = alphaDegrees * Pi / 180;
    cad.Line({0, 0, 0}, {t + 10, 0, 0});
    cad.Line({t, 0, 0}, {t + 2 * t * std::cos(alpha), 2 * t * std::sin(alpha), 0});
    cad.Text(QStringLiteral("转角= ") + window.Grid().Text(3, 10), {t + 2, 0.3, 0});
}

}  // namespace

void CompositeCurveWindow::BindCadCommands()
{
    BindCommand("OnExternalCadSelected", [this] { OnExternalCadSelected(); });
}

void CompositeCurveWindow::OnExternalCadSelected()
{
    const Sheet& grid = Grid();
    if (grid.Text(6, 2).isEmpty() || grid.Text(6, 3).isEmpty()) {
        WarnNothingToDraw(UI());
        return;
    }
    CompositeCurveLists& lists = State().compositeCurveLists;
    // R and L0 come from a compute made since start-up, QZ from its arc table.
    if (lists.radius <= Tolerance || ArcRowCount(grid) == 0) {
        WarnComputeFirst(UI());
        return;
    }
    // The inputs as the compute reads them, before anything is drawn.
    InputReader cells(*this);
    const double radius = cells.Number(2, 2);
    const double zh = cells.Number(2, 8);
    if (!cells.Ok())
        return;
    const std::optional<double> alpha = ParseDmsCell(3, 10);
    if (!alpha)
        return;
    const int transitionRows = TransitionRowCount(grid);
    UI().PlaySound(Sound::Click);
    CadSketch cad(*this);
    cad.Connect();
    InsertHyDeflection(lists, transitionRows);
    const std::vector<Stake> transition = TransitionStakes(grid, lists, zh, transitionRows);
    DrawTransition(cad, transition);
    const CadPoint hy = transition.back().point;
    const HyArc arc({hy.x, hy.y}, lists.transitionDeflections[static_cast<size_t>(transitionRows - 1)], radius);
    const std::vector<Stake> arcStakes = ArcStakes(grid, arc);
    DrawArc(cad, arc, hy, arcStakes.back().point);
    DrawArcTexts(cad, arcStakes);
    DrawTangents(*this, cad, lists, *alpha);
    cad.ZoomExtents();
}

// The composite curve in the drawing program, in the frame of the tangent at
// ZH: the transition stakes joined with their circles, the arc from HY
// towards QZ, their chainages, both tangents and a north arrow at ZH.
#include "route/CompositeCurveWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CadFigures.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/ProgramState.h"

#include <cmath>

namespace {

constexpr int FirstArcRow = 6;
const StakeLineTexts TransitionStakeTexts{QStringLiteral("直缓点： "), QStringLiteral("缓圆点： "), 1};

CadPoint AtDeflection(const CadPoint& from, double chord, double degrees)
{
    const double a = degrees * Pi / 180;
    return {from.x + chord * std::cos(a), from.y + chord * std::sin(a), 0};
}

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

// ZH at the origin, then each row at its chainage from ZH along its deflection.
std::vector<Stake> TransitionStakes(const Sheet& grid, const std::vector<double>& deflections, int transitionRows)
{
    const double zh = CellNumber(grid.Text(2, 8));
    std::vector<Stake> stakes{{CadPoint{}, grid.Text(2, 8)}};
    for (int j = 2; j <= transitionRows; ++j) {
        const QString text = grid.Text(j + 4, 2);
        stakes.push_back({AtDeflection({}, CellNumber(text) - zh, deflections[static_cast<size_t>(j - 1)]), text});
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
        return CompositeCurveWindow::DirectionAngle(static_cast<float>(c.x), static_cast<float>(c.y),
                                                    static_cast<float>(to.x), static_cast<float>(to.y));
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

void DrawTangents(CompositeCurveWindow& window, CadSketch& cad, double xQz)
{
    cad.Line({0, 0, 0}, {xQz + 10, 0, 0});
    const double alpha = window.ParseDmsCell(3, 10).value_or(0) * Pi / 180;
    cad.Line({xQz, 0, 0}, {xQz + 2 * xQz * std::cos(alpha), 2 * xQz * std::sin(alpha), 0});
    cad.Text(QStringLiteral("转角= ") + window.Grid().Text(3, 10), {xQz + 2, 0.3, 0});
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
    // The turning angle is read before anything is drawn.
    if (!ParseDmsCell(3, 10))
        return;
    const int transitionRows = TransitionRowCount(grid);
    UI().PlaySound(Sound::Click);
    CadSketch cad(*this);
    cad.Connect();
    InsertHyDeflection(lists, transitionRows);
    const std::vector<Stake> transition = TransitionStakes(grid, lists.transitionDeflections, transitionRows);
    DrawTransition(cad, transition);
    const float radius = static_cast<float>(CellNumber(grid.Text(2, 2)));
    const CadPoint hy = transition.back().point;
    const HyArc arc({hy.x, hy.y}, lists.transitionDeflections[static_cast<size_t>(transitionRows - 1)], radius);
    const std::vector<Stake> arcStakes = ArcStakes(grid, arc);
    const CadPoint qz = arcStakes.back().point;
    DrawArc(cad, arc, hy, qz);
    DrawArcTexts(cad, arcStakes);
    DrawTangents(*this, cad, qz.x);
    cad.ZoomExtents();
}

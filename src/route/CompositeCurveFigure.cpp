// The composite curve's canvas figure: the transition stakes from ZH in the
// frame of the tangent at ZH, then the arc stakes from HY, with their names
// and deflections on request.
#include "route/CompositeCurveWindow.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <cmath>

namespace {

constexpr int ZhRow = 5;
constexpr int FirstArcRow = 6;

using FramePoint = CompositeCurveWindow::CurvePoint;

FramePoint AtDeflection(FramePoint from, double chord, double degrees)
{
    const double a = degrees * Pi / 180;
    return {from.x + chord * std::cos(a), from.y + chord * std::sin(a)};
}

}  // namespace

// The clothoid's Fresnel series in l / A with A² = R·L0, summed until its
// terms no longer count; within a transition (l ≤ L0 ≤ a few R) it
// converges in a handful of terms.
CompositeCurveWindow::CurvePoint CompositeCurveWindow::TransitionPoint(double length, double radius,
                                                                       double transitionLength, int turn)
{
    if (radius <= Tolerance || transitionLength <= Tolerance)
        return {length, 0};
    const double theta = length * length / (2 * radius * transitionLength);  // tangent angle at l
    double x = 0;
    double y = 0;
    // Term k of l·Σ (-1)^j θ^k / (k! (2k + 1)), even k to x, odd k to y.
    double power = 1;  // θ^k / k!
    for (int k = 0; k < 60; ++k) {
        const double term = length * power / (2 * k + 1);
        const double sign = (k / 2) % 2 == 0 ? 1 : -1;
        (k % 2 == 0 ? x : y) += sign * term;
        if (std::fabs(term) < 1e-12 * std::max(1.0, std::fabs(length)))
            break;
        power *= theta / (k + 1);
    }
    return {x, turn * y};
}

double CompositeCurveWindow::TangentLength(double radius, double transitionLength, double alphaDegrees)
{
    const CurvePoint hy = TransitionPoint(transitionLength, radius, transitionLength);
    const double beta = radius > Tolerance ? transitionLength / (2 * radius) : 0;  // tangent angle at HY
    const double p = hy.y - radius * (1 - std::cos(beta));  // the arc's shift off the tangent
    const double q = hy.x - radius * std::sin(beta);        // its centre's distance along it
    return (radius + p) * std::tan(alphaDegrees * Pi / 360) + q;
}

CompositeCurveWindow::HyArc::HyArc(CurvePoint from, double hyDeflectionDegrees, double arcRadius)
    : hy(from), radius(arcRadius)
{
    // A reverse deflection (360° less the forward one) turns the other way.
    const double deflection = std::remainder(hyDeflectionDegrees, 360.0);
    turn = deflection < 0 ? -1 : 1;
    tangent = 3 * deflection * Pi / 180;
}

CompositeCurveWindow::CurvePoint CompositeCurveWindow::HyArc::Centre() const
{
    const double normal = tangent + turn * Pi / 2;
    return {hy.x + radius * std::cos(normal), hy.y + radius * std::sin(normal)};
}

CompositeCurveWindow::CurvePoint CompositeCurveWindow::HyArc::At(double arcLength) const
{
    if (radius <= Tolerance)  // no arc: the stakes keep to the tangent at HY
        return AtDeflection(hy, arcLength, tangent * 180 / Pi);
    const double half = arcLength / (2 * radius);  // half the central angle
    return AtDeflection(hy, 2 * radius * std::sin(half), (tangent + turn * half) * 180 / Pi);
}

// ZH ... HY: up to the first pair of rows whose column 3 is empty.
int CompositeCurveWindow::TransitionRowCount(const Sheet& grid)
{
    int r = ZhRow;
    while (r <= grid.RowCount() && !(grid.Text(r, 3).isEmpty() && grid.Text(r + 1, 3).isEmpty()))
        ++r;
    return r - ZhRow;
}

// The whole arc stakes and QZ: up to the first row whose columns 7 and 8 are empty.
int CompositeCurveWindow::ArcRowCount(const Sheet& grid)
{
    int r = FirstArcRow;
    while (r <= grid.RowCount() && !(grid.Text(r, 7).isEmpty() && grid.Text(r, 8).isEmpty()))
        ++r;
    return r - FirstArcRow;
}

void CompositeCurveWindow::BindFigureCommands()
{
    BindCommand("OnDrawClicked", [this] { OnDrawClicked(); });
    BindCommand("OnLabelCoordinatesClicked", [this] { OnLabelCoordinatesClicked(); });
}

void CompositeCurveWindow::OnDrawClicked()
{
    const Sheet& grid = Grid();
    if (grid.Text(6, 2).isEmpty() || grid.Text(6, 3).isEmpty()) {
        WarnNothingToDraw(UI());
        return;
    }
    const int transitionRows = TransitionRowCount(grid);
    // The inputs as the compute reads them, before anything is drawn.
    InputReader cells(*this);
    const double radius = cells.Number(2, 2);
    const double transitionLength = cells.Number(2, 4);
    const double zh = cells.Number(2, 8);
    if (!cells.Ok())
        return;
    UI().PlaySound(Sound::Click);
    CompositeCurveLists& lists = State().compositeCurveLists;
    lists.transitionDeflections.assign(static_cast<size_t>(transitionRows), 0);
    lists.stakeTexts.clear();
    std::vector<FramePoint> points;
    std::vector<double> lengths;
    for (int j = 1; j <= transitionRows; ++j) {
        const int r = j + ZhRow - 1;
        const std::optional<double> delta = ParseDmsCell(r, 4);
        if (!delta)
            return;
        lists.transitionDeflections[static_cast<size_t>(j - 1)] = *delta;
        const QString text = j == 1 ? grid.Text(2, 8) : grid.Text(r, 2);
        lists.stakeTexts << text;
        lengths.push_back(j == 1 ? 0 : CellNumber(text) - zh);
    }
    // Reverse deflections (360° less the forward ones) turn the other way.
    const int turn = std::remainder(lists.transitionDeflections.back(), 360.0) < 0 ? -1 : 1;
    for (const double l : lengths)
        points.push_back(TransitionPoint(l, radius, transitionLength, turn));
    const HyArc arc(points.back(), lists.transitionDeflections.back(), radius);
    const double hyChainage = CellNumber(grid.Text(ZhRow, 6));
    const int arcRows = ArcRowCount(grid);
    for (int r = FirstArcRow; r < FirstArcRow + arcRows; ++r) {
        const QString text = grid.Text(r, 6);
        lists.stakeTexts << text;
        points.push_back(arc.At(CellNumber(text) - hyChainage));
    }
    // The labels turn the second tangent by this angle.
    if (!ParseDmsCell(3, 10))
        return;
    CanvasControl()->Clear();
    CanvasPlotState& plot = State().plot;
    plot.inputHorizontal.clear();
    plot.inputVertical.clear();
    for (const FramePoint& p : points) {
        plot.inputHorizontal.push_back(static_cast<float>(p.x));
        plot.inputVertical.push_back(static_cast<float>(p.y));
    }
    PlotPoints(plot.inputHorizontal, plot.inputVertical, static_cast<int>(points.size()));
}

// The transition rows' names and deflections first, then the arc rows'.
void CompositeCurveWindow::OnLabelCoordinatesClicked()
{
    const CanvasPlotState& plot = State().plot;
    const Sheet& grid = Grid();
    Canvas& canvas = *CanvasControl();
    const double height = canvas.Height();
    const size_t n = std::min(plot.horizontalCopy.size(), plot.verticalCopy.size());
    int arcPairs = 0;
    for (size_t i = 0; i < n; ++i) {
        const int row = static_cast<int>(i) + ZhRow;
        const bool transition = arcPairs == 0 && !grid.Text(row, 1).isEmpty();
        if (!transition)
            ++arcPairs;
        const int labelRow = transition ? row : arcPairs + FirstArcRow - 1;
        const ScreenPoint at{plot.horizontalCopy[i], height - plot.verticalCopy[i]};
        TextAt(canvas, at, -5, -10, grid.Text(labelRow, transition ? 1 : 5));
        TextAt(canvas, at, -15, -20, grid.Text(labelRow, transition ? 4 : 8));
    }
}

double CompositeCurveWindow::DirectionAngle(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const bool alongX = std::fabs(dy) <= Tolerance;
    const bool alongY = std::fabs(dx) <= Tolerance;
    if (alongX && alongY)
        return 0;  // one point: no direction
    if (alongY)
        return dy > 0 ? 90 : 270;
    if (alongX)
        return dx > 0 ? 0 : 180;
    const double t = std::atan(std::fabs(dy) / std::fabs(dx)) * 180 / Pi;
    if (dx > 0)
        return dy > 0 ? t : 360 - t;
    return dy > 0 ? 180 - t : 180 + t;
}

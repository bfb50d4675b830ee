// The circular curve's schematic in the drawing program, about the curve's
// centre: the start point at (R, 0), every table row on the circle at its
// central angle (twice its deflection, so its distance from the start is its
// chord), an arrow along the start tangent with its note, and the arc.
#include "route/CircularCurveDeflectionWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CadFigures.h"
#include "toolframe/ProgramState.h"

#include <cmath>

namespace {

CadPoint OnCircle(double radius, double degrees)
{
    const double a = degrees * Pi / 180;
    return {radius * std::cos(a), radius * std::sin(a), 0};
}

// Up the start tangent, the note above the arrow, and the arc from the start
// point to the last row.
void ClosingFigure(CadSketch& cad, double radius, double lastDeflection)
{
    const double s = radius * std::sin(lastDeflection * Pi / 180);
    const CadPoint tip{radius, s, 0};
    cad.Line({radius, 0, 0}, tip);
    cad.Line(tip, {radius - 1, s - 2, 0});
    cad.Line(tip, {radius + 1, s - 2, 0});
    cad.Text(QStringLiteral("偏角为各点与本线之夹角"), {radius - 4, s + 3, 0});
    cad.Arc({0, 0, 0}, radius, 0, 2 * lastDeflection);
}

}  // namespace

void CircularCurveDeflectionWindow::BindCadCommands()
{
    BindCommand("OnExternalCadSelected", [this] { OnExternalCadSelected(); });
}

void CircularCurveDeflectionWindow::OnExternalCadSelected()
{
    const Sheet& grid = Grid();
    const double radius = State().circularCurveRadius;
    // The radius comes from a compute since start-up, the closing angle from the table.
    if (radius <= Tolerance || grid.Text(FirstTableRow, 3).isEmpty()) {
        WarnComputeFirst(UI());
        return;
    }
    // Every angle is read before anything is drawn.
    for (int r = FirstTableRow; r <= grid.RowCount() && !grid.Text(r, 3).isEmpty(); ++r)
        if (!ParseDmsCell(r, 3))
            return;
    CadSketch cad(*this);
    cad.Connect();
    double deflection = 0;
    for (int r = FirstTableRow; r <= grid.RowCount() + 1; ++r) {
        if (grid.Text(r, 3).isEmpty()) {
            ClosingFigure(cad, radius, deflection);
            break;
        }
        deflection = ParseDmsCell(r, 3).value_or(0);
        const CadPoint p = OnCircle(radius, 2 * deflection);
        cad.Circle(p, StakeCircleRadius);
        cad.Text(grid.Text(r, 1), {p.x + 2, p.y, 0});
    }
    cad.Circle({radius, 0, 0}, StakeCircleRadius);
    cad.Text(QStringLiteral("起点处：") + grid.Text(2, 8), {radius + 2, 0, 0});
    cad.ZoomExtents();
}

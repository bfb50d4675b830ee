// The traverse drawing: the known points with their triangles and names, the
// two known directions, the adjusted legs with the stations' circles,
// numbers and observed angles, and a north mark at B.
#include "control/TraverseAdjustmentWindow.h"
#include "platform/Sheet.h"
#include "toolframe/CadFigures.h"

namespace {

constexpr int KnownRowA = 3;
constexpr int KnownRowB = 4;
constexpr int KnownRowC = 5;
constexpr int KnownRowD = 6;
constexpr double StationCircleRadius = 5;

using PlanPoint = TraverseAdjustmentWindow::PlanPoint;

// Drawing x is the easting Y, drawing y the northing X.
CadPoint DrawingPoint(const PlanPoint& p)
{
    return {p.y, p.x, 0};
}

CadPoint Offset(const CadPoint& p, double dx, double dy)
{
    return {p.x + dx, p.y + dy, 0};
}

void KnownPoints(CadSketch& cad, const Sheet& grid, const TraverseAdjustmentWindow::SheetPoints& points)
{
    for (int r = KnownRowA; r <= KnownRowD; ++r) {
        const CadPoint p = DrawingPoint(points.known[r - KnownRowA]);
        cad.Polyline({Offset(p, -5.5, -3.5), Offset(p, 5.5, -3.5), Offset(p, 0, 5.5), Offset(p, -5.5, -3.5)});
        cad.Text(grid.Text(r, 1), Offset(p, 18, 0));
    }
    const auto known = [&points](int row) { return DrawingPoint(points.known[row - KnownRowA]); };
    cad.Line(known(KnownRowB), known(KnownRowA));
    cad.Line(known(KnownRowD), known(KnownRowC));
}

// From B to C: each leg, then the station's circle and number (not at B)
// and its observed angle.
void Legs(CadSketch& cad, const Sheet& grid, const std::vector<PlanPoint>& stations)
{
    for (size_t j = 1; j <= stations.size(); ++j) {
        const int r = static_cast<int>(j) + TraverseAdjustmentWindow::FirstStationRow - 1;
        const CadPoint station = DrawingPoint(stations[j - 1]);
        const CadPoint angleAt = Offset(station, 18, 15);
        if (j == stations.size()) {
            cad.Text(grid.Text(r, 2), angleAt);
            return;
        }
        cad.Line(station, DrawingPoint(stations[j]));
        if (j >= 2) {
            cad.Circle(station, StationCircleRadius);
            cad.Text(QStringLiteral("第%1点").arg(j - 1), Offset(station, -18, -15));
        }
        cad.Text(grid.Text(r, 2), angleAt);
    }
}

}  // namespace

void TraverseAdjustmentWindow::BindCadCommands()
{
    BindCommand("OnExternalCadSelected", [this] { OnExternalCadSelected(); });
}

void TraverseAdjustmentWindow::OnExternalCadSelected()
{
    CadSketch cad(*this);
    cad.Connect();
    UI().PlaySound(Sound::Click);
    const std::optional<SheetPoints> points = ReadSheetPoints();
    if (!points)
        return;
    const Sheet& grid = Grid();
    KnownPoints(cad, grid, *points);
    Legs(cad, grid, points->stations);
    // Before a compute there are no legs, and the north mark stands at the
    // known B, where the adjusted one would be.
    const CadPoint b = DrawingPoint(points->stations.empty() ? points->known[KnownRowB - KnownRowA]
                                                             : points->stations.front());
    NorthText(cad, b, cad.TextHeight());
    NorthArrow(cad, b);
    cad.ZoomExtents();
}

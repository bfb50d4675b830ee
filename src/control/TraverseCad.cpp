// The traverse drawing: the known points with their triangles and names, the
// two known directions, the adjusted legs with the stations' circles,
// numbers and observed angles, and a north mark at B.
#include "control/TraverseAdjustmentWindow.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CadFigures.h"

namespace {

constexpr int KnownRowA = 3;
constexpr int KnownRowB = 4;
constexpr int KnownRowC = 5;
constexpr int KnownRowD = 6;
constexpr int AdjustedXCol = 8;
constexpr int AdjustedYCol = 9;
constexpr double StationCircleRadius = 5;

// Drawing x is the easting Y, drawing y the northing X.
CadPoint PointOf(const Sheet& grid, int row, int xCol, int yCol)
{
    return {CellNumber(grid.Text(row, yCol)), CellNumber(grid.Text(row, xCol)), 0};
}

CadPoint KnownPoint(const Sheet& grid, int row)
{
    return PointOf(grid, row, 2, 3);
}

CadPoint AdjustedPoint(const Sheet& grid, int row)
{
    return PointOf(grid, row, AdjustedXCol, AdjustedYCol);
}

CadPoint Offset(const CadPoint& p, double dx, double dy)
{
    return {p.x + dx, p.y + dy, 0};
}

void KnownPoints(CadSketch& cad, const Sheet& grid)
{
    for (int r = KnownRowA; r <= KnownRowD; ++r) {
        const CadPoint p = KnownPoint(grid, r);
        cad.Polyline({Offset(p, -5.5, -3.5), Offset(p, 5.5, -3.5), Offset(p, 0, 5.5), Offset(p, -5.5, -3.5)});
        cad.Text(grid.Text(r, 1), Offset(p, 18, 0));
    }
    cad.Line(KnownPoint(grid, KnownRowB), KnownPoint(grid, KnownRowA));
    cad.Line(KnownPoint(grid, KnownRowD), KnownPoint(grid, KnownRowC));
}

// From B to C: each leg, then the station's circle and number (not at B)
// and its observed angle.
void Legs(CadSketch& cad, const Sheet& grid)
{
    for (int j = 1; j <= grid.RowCount(); ++j) {
        const int r = j + TraverseAdjustmentWindow::FirstStationRow - 1;
        const CadPoint station = AdjustedPoint(grid, r);
        const CadPoint angleAt = Offset(station, 18, 15);
        if (grid.Text(r + 1, AdjustedXCol).isEmpty()) {
            cad.Text(grid.Text(r, 2), angleAt);
            return;
        }
        cad.Line(station, AdjustedPoint(grid, r + 1));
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
    const Sheet& grid = Grid();
    KnownPoints(cad, grid);
    // Before a compute there are no legs, and the north mark stands at the
    // known B, where the adjusted one would be.
    const bool computed = !grid.Text(FirstStationRow, AdjustedXCol).isEmpty();
    if (computed)
        Legs(cad, grid);
    const CadPoint b = computed ? AdjustedPoint(grid, FirstStationRow) : KnownPoint(grid, KnownRowB);
    NorthText(cad, b, cad.TextHeight());
    NorthArrow(cad, b);
    cad.ZoomExtents();
}

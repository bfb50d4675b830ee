// The traverse's canvas figure: A, the adjusted stations B ... C and D joined
// in order, with every point's coordinates written beside it on request.
#include "control/TraverseAdjustmentWindow.h"

#include "platform/Canvas.h"
#include "platform/Sheet.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

namespace {

// Reads the known points and the adjusted stations from the sheet, plots them on the canvas as one
// polyline A, B ... C, D, and labels each plotted point with its X and Y. ReadSheetPoints feeds
// both this figure and the CAD drawing. OnDrawClicked fills the program-wide plot lists before
// PlotPoints. OnLabelCoordinatesClicked walks the plot state's horizontalCopy and verticalCopy
// instead, so it labels whatever those lists hold. The label texts come back from the cells, not
// from the plotted floats.
struct PointCells {
    int row;
    int xCol;
    int yCol;
};

// Point i of m: A's known cells, a station's adjusted ones, D's known cells.
PointCells CellsOfPoint(size_t i, size_t m)
{
    // Index 0 is A in row 3 and index m - 1 is D in row 6, both with X in column 2 and Y in column
    // 3. For m = 5, indices 1 to 3 are stations in rows 8 to 10, with the adjusted X in column 8
    // and Y in column 9.
    if (i == 0)
        return {3, 2, 3};
    if (i == m - 1)
        return {6, 2, 3};
    return {static_cast<int>(i) + TraverseAdjustmentWindow::FirstStationRow - 1, 8, 9};
}

}  // namespace

void TraverseAdjustmentWindow::BindFigureCommands()
{
    BindCommand("OnDrawClicked", [this] { OnDrawClicked(); });
    BindCommand("OnLabelCoordinatesClicked", [this] { OnLabelCoordinatesClicked(); });
}

std::optional<TraverseAdjustmentWindow::SheetPoints> TraverseAdjustmentWindow::ReadSheetPoints()
{
    SheetPoints points;
    // A bad known cell has already shown its message, so no station is read.
    if (!ReadKnownPoints(points.known))
        return std::nullopt;
    const Sheet& grid = Grid();
    InputReader in(*this);
    // A station row counts as computed while its adjusted X is written.
    for (int r = FirstStationRow; r <= grid.RowCount() && !grid.Text(r, 8).isEmpty(); ++r)
        points.stations.push_back({in.Number(r, 8), in.Number(r, 9)});
    // A station cell that is not a number leaves the reader not Ok, and the whole read fails, not
    // just that row.
    if (!in.Ok())
        return std::nullopt;
    return points;
}

void TraverseAdjustmentWindow::OnDrawClicked()
{
    UI().PlaySound(Sound::Click);
    const std::optional<SheetPoints> points = ReadSheetPoints();
    if (!points)
        return;
    // The old figure is cleared only after a read succeeds, so a failed read leaves it standing.
    CanvasControl()->Clear();
    CanvasPlotState& plot = State().plot;
    plot.inputHorizontal.clear();
    plot.inputVertical.clear();
    // Canvas horizontal is the easting Y and vertical the northing X, the same axes as the CAD
    // drawing; the values are narrowed to float.
    auto append = [&plot](const PlanPoint& p) {
        plot.inputHorizontal.push_back(static_cast<float>(p.y));
        plot.inputVertical.push_back(static_cast<float>(p.x));
    };
    append(points->known[0]);
    for (const PlanPoint& station : points->stations)
        append(station);
    // D closes the list, so s stations give s + 2 points; before any compute the plot is just A
    // joined to D.
    append(points->known[3]);
    PlotPoints(plot.inputHorizontal, plot.inputVertical, static_cast<int>(plot.inputHorizontal.size()));
}

void TraverseAdjustmentWindow::OnLabelCoordinatesClicked()
{
    const CanvasPlotState& plot = State().plot;
    const Sheet& grid = Grid();
    Canvas& canvas = *CanvasControl();
    const double height = canvas.Height();
    // The shorter copy bounds the loop, so lists of unequal length are never indexed past their
    // end.
    const size_t m = std::min(plot.horizontalCopy.size(), plot.verticalCopy.size());
    for (size_t i = 0; i < m; ++i) {
        const PointCells cells = CellsOfPoint(i, m);
        // Screen y grows downward, so the plotted vertical value is flipped against the canvas
        // height.
        const ScreenPoint at{plot.horizontalCopy[i], height - plot.verticalCopy[i]};
        // The texts are the cells' current ones, so an edited cell shows its new text beside the
        // old position.
        TextAt(canvas, at, 5, 3, QStringLiteral("X=") + grid.Text(cells.row, cells.xCol));
        TextAt(canvas, at, 5, 16, QStringLiteral("Y=") + grid.Text(cells.row, cells.yCol));
    }
}

// The forward and inverse windows' canvas figure: row 3's segment A-B, and
// its azimuth and distance written beside it. The two windows differ only in
// the cells of the table below.
#include "control/ForwardCalcWindow.h"
#include "control/ForwardInverseCells.h"
#include "control/InverseCalcWindow.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

namespace {

// Only this row is plotted and labelled on the canvas.
constexpr int FigureRow = 3;

void DrawPointPair(ToolWindow& window, const PointPairCells& cells)
{
    const Sheet& grid = window.Grid();
    // Columns 2 and 1 are A's cells in both cell tables; the result cell shows whether compute
    // reached this row.
    if (grid.Text(FigureRow, 2).isEmpty() || grid.Text(FigureRow, 1).isEmpty() ||
        grid.Text(FigureRow, cells.result).isEmpty()) {
        WarnNothingToDraw(window.UI());
        return;
    }
    const std::optional<PointPair> points = ReadPointPair(window, cells, FigureRow);
    if (!points)
        return;
    // The points go into the program's shared plot state as floats, A then B, before the canvas is
    // cleared and replotted.
    CanvasPlotState& plot = window.State().plot;
    plot.inputHorizontal = {static_cast<float>(points->aHorizontal), static_cast<float>(points->bHorizontal)};
    plot.inputVertical = {static_cast<float>(points->aVertical), static_cast<float>(points->bVertical)};
    window.CanvasControl()->Clear();
    window.PlotPoints(plot.inputHorizontal, plot.inputVertical, 2);
}

// At the midpoint of the last plot's first two points, whichever window made it.
void LabelPointPair(ToolWindow& window, const PointPairCells& cells)
{
    const CanvasPlotState& plot = window.State().plot;
    // Nothing is written until the last plot holds at least two points.
    if (plot.horizontalCopy.size() < 2 || plot.verticalCopy.size() < 2)
        return;
    Canvas& canvas = *window.CanvasControl();
    const double h = (static_cast<double>(plot.horizontalCopy[0]) + plot.horizontalCopy[1]) / 2;
    // The vertical midpoint is subtracted from the canvas height, putting it in the canvas's own
    // direction. Example: height 400 and vertical copies 100 and 200 give v = 250.
    const double v = canvas.Height() - (static_cast<double>(plot.verticalCopy[0]) + plot.verticalCopy[1]) / 2;
    const int x = TruncateToInt(h);
    const int y = TruncateToInt(v);
    // The azimuth and distance are the row's cell texts as they stand, with the distance 20 units
    // below.
    canvas.Text(x, y, QStringLiteral("方位角＝") + window.Grid().Text(FigureRow, cells.azimuth));
    canvas.Text(x, y + 20, QStringLiteral("边长S＝") + window.Grid().Text(FigureRow, cells.distance));
}

}  // namespace

std::optional<PointPair> ReadPointPair(ToolWindow& window, const PointPairCells& cells, int row)
{
    InputReader in(window);
    // All four cells are read before Ok is checked; any failed read gives nullopt.
    const PointPair pair{in.Number(row, cells.aHorizontal), in.Number(row, cells.aVertical),
                         in.Number(row, cells.bHorizontal), in.Number(row, cells.bVertical)};
    return in.Ok() ? std::optional<PointPair>(pair) : std::nullopt;
}

// Each command name is bound to a handler that passes this window's cell table.
void ForwardCalcWindow::BindFigureCommands()
{
    BindCommand("OnDrawClicked", [this] { OnDrawClicked(); });
    BindCommand("OnLabelCoordinatesClicked", [this] { OnLabelCoordinatesClicked(); });
}

void ForwardCalcWindow::OnDrawClicked()
{
    DrawPointPair(*this, ForwardCells);
}

void ForwardCalcWindow::OnLabelCoordinatesClicked()
{
    LabelPointPair(*this, ForwardCells);
}

void InverseCalcWindow::BindFigureCommands()
{
    BindCommand("OnDrawClicked", [this] { OnDrawClicked(); });
    BindCommand("OnLabelCoordinatesClicked", [this] { OnLabelCoordinatesClicked(); });
}

void InverseCalcWindow::OnDrawClicked()
{
    DrawPointPair(*this, InverseCells);
}

void InverseCalcWindow::OnLabelCoordinatesClicked()
{
    LabelPointPair(*this, InverseCells);
}

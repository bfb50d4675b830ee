// The straight section's canvas figure: the centre stakes from row 5 on,
// east to the right and north up, with their coordinates on request.
#include "route/StraightSectionWindow.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/ProgramState.h"

void StraightSectionWindow::BindFigureCommands()
{
    BindCommand("OnDrawClicked", [this] { OnDrawClicked(); });
    BindCommand("OnLabelCoordinatesClicked", [this] { OnLabelCoordinatesClicked(); });
}

void StraightSectionWindow::OnDrawClicked()
{
    const Sheet& grid = Grid();
    if (grid.Text(FirstStakeRow, 2).isEmpty() || grid.Text(FirstStakeRow, 3).isEmpty()) {
        WarnNothingToDraw(UI());
        return;
    }
    UI().PlaySound(Sound::Click);
    CanvasPlotState& plot = State().plot;
    plot.inputHorizontal.clear();
    plot.inputVertical.clear();
    for (int r = FirstStakeRow; r <= grid.RowCount() && !grid.Text(r, 2).isEmpty(); ++r) {
        plot.inputHorizontal.push_back(static_cast<float>(CellNumber(grid.Text(r, 3))));
        plot.inputVertical.push_back(static_cast<float>(CellNumber(grid.Text(r, 2))));
    }
    PlotPoints(plot.inputHorizontal, plot.inputVertical, static_cast<int>(plot.inputHorizontal.size()));
}

// At the last plot's positions, whichever window made it.
void StraightSectionWindow::OnLabelCoordinatesClicked()
{
    UI().PlaySound(Sound::Click);
    const CanvasPlotState& plot = State().plot;
    const Sheet& grid = Grid();
    Canvas& canvas = *CanvasControl();
    const double height = canvas.Height();
    const size_t n = std::min(plot.horizontalCopy.size(), plot.verticalCopy.size());
    for (size_t i = 0; i < n; ++i) {
        const int row = static_cast<int>(i) + FirstStakeRow;
        const ScreenPoint at{plot.horizontalCopy[i], height - plot.verticalCopy[i]};
        TextAt(canvas, at, 0, 0, QStringLiteral("X=") + grid.Text(row, 2));
        TextAt(canvas, at, 0, 10, QStringLiteral("Y=") + grid.Text(row, 3));
    }
    canvas.Repaint();
}

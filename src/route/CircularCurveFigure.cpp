// The circular curve's canvas figure: each stake at its chord and deflection
// from the start tangent, the foot of the last stake on that tangent, and the
// chainage, chord and deflection of every row on request.
#include "route/CircularCurveDeflectionWindow.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/ProgramState.h"

#include <cmath>

void CircularCurveDeflectionWindow::BindFigureCommands()
{
    BindCommand("OnDrawClicked", [this] { OnDrawClicked(); });
    BindCommand("OnLabelCoordinatesClicked", [this] { OnLabelCoordinatesClicked(); });
}

// The start, every stake, the last stake's foot and the start again.
void CircularCurveDeflectionWindow::OnDrawClicked()
{
    const Sheet& grid = Grid();
    CanvasPlotState& plot = State().plot;
    plot.inputHorizontal = {0};
    plot.inputVertical = {0};
    for (int r = FirstTableRow; r <= grid.RowCount() && !grid.Text(r, 2).isEmpty(); ++r) {
        const double chord = CellNumber(grid.Text(r, 2));
        const std::optional<double> deflection = ParseDmsCell(r, 3);
        if (!deflection)
            return;
        const double delta = *deflection * Pi / 180;
        plot.inputHorizontal.push_back(static_cast<float>(chord * std::cos(delta)));
        plot.inputVertical.push_back(static_cast<float>(chord * std::sin(delta)));
    }
    plot.inputHorizontal.push_back(plot.inputHorizontal.back());
    plot.inputVertical.push_back(0);
    plot.inputHorizontal.push_back(plot.inputHorizontal.front());
    plot.inputVertical.push_back(plot.inputVertical.front());
    PlotPoints(plot.inputHorizontal, plot.inputVertical, static_cast<int>(plot.inputHorizontal.size()));
}

// Stakes alternate above and below their points, the first one above.
void CircularCurveDeflectionWindow::OnLabelCoordinatesClicked()
{
    const CanvasPlotState& plot = State().plot;
    const Sheet& grid = Grid();
    Canvas& canvas = *CanvasControl();
    const size_t n = std::min(plot.horizontalList.size(), plot.verticalList.size());
    auto point = [&plot](size_t i) {
        return ScreenPoint{plot.horizontalList[i - 1], static_cast<double>(plot.canvasHeight) - plot.verticalList[i - 1]};
    };
    for (size_t i = 1; i < n; ++i) {
        if (i != n - 2)
            LineBetween(canvas, point(i), point(i + 1));
        if (i == 1 || i == n - 1)
            continue;
        const int r = static_cast<int>(i) + 2;
        if (grid.Text(r, 2).isEmpty())
            break;
        const QString chord = QStringLiteral("弦长;") + grid.Text(r, 2);
        const QString deflection = QStringLiteral("偏角;") + grid.Text(r, 3);
        if (i % 2 == 1) {
            TextAt(canvas, point(i), 0, 34, chord);
            TextAt(canvas, point(i), 0, 22, deflection);
            TextAt(canvas, point(i), 0, 10, grid.Text(r, 1));
        } else {
            TextAt(canvas, point(i), 0, -18, grid.Text(r, 1));
            TextAt(canvas, point(i), 0, -42, chord);
            TextAt(canvas, point(i), 0, -30, deflection);
        }
    }
}

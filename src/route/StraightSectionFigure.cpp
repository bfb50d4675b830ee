// The straight section's canvas figure: the centre stakes from row 5 on,
// east to the right and north up, with their coordinates on request.
#include "route/StraightSectionWindow.h"

#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/FigureProgress.h"
#include "toolframe/ProgramState.h"

namespace {
// The stake rows the figure shows: from row 5 while they hold a northing.
int FigureStakeCount(const Sheet& grid)
{
    int r = StraightSectionWindow::FirstStakeRow;
    while (r <= grid.RowCount() && !grid.TextStart(r, 2, 1).isEmpty())
        ++r;
    return r - StraightSectionWindow::FirstStakeRow;
}

// A stake's row read, its segment, its circle and its chainage.
constexpr int DrawUnitsPerStake = 4;
// Its two coordinate texts.
constexpr int LabelUnitsPerStake = 2;
}  // namespace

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
    const int n = FigureStakeCount(grid);
    FigureProgress progress(*this, QStringLiteral("正在画图…"), n * DrawUnitsPerStake);
    CanvasPlotState& plot = State().plot;
    plot.inputHorizontal.clear();
    plot.inputVertical.clear();
    for (int r = FirstStakeRow; r < FirstStakeRow + n; ++r) {
        plot.inputHorizontal.push_back(static_cast<float>(CellNumber(grid.Text(r, 3))));
        plot.inputVertical.push_back(static_cast<float>(CellNumber(grid.Text(r, 2))));
        if (!progress.Continue())
            return;   // nothing drawn yet
    }
    PlotPointsUnder(progress, plot.inputHorizontal, plot.inputVertical, n);
}

// At the last plot's positions, whichever window made it.
void StraightSectionWindow::OnLabelCoordinatesClicked()
{
    UI().PlaySound(Sound::Click);
    const CanvasPlotState& plot = State().plot;
    const Sheet& grid = Grid();
    const size_t n = std::min(plot.horizontalCopy.size(), plot.verticalCopy.size());
    FigureProgress progress(*this, QStringLiteral("正在标注坐标…"), static_cast<int>(n) * LabelUnitsPerStake);
    ProgressCanvas canvas(*CanvasControl(), progress);
    const double height = canvas.Height();
    for (size_t i = 0; i < n && !progress.Cancelled(); ++i) {
        const int row = static_cast<int>(i) + FirstStakeRow;
        const ScreenPoint at{plot.horizontalCopy[i], height - plot.verticalCopy[i]};
        TextAt(canvas, at, 0, 0, QStringLiteral("X=") + grid.Text(row, 2));
        TextAt(canvas, at, 0, 10, QStringLiteral("Y=") + grid.Text(row, 3));
    }
    if (progress.Cancelled())
        ForgetFigure();
    else
        canvas.Repaint();
}

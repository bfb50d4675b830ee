// The straight section in the drawing program: the centre stakes joined in
// order with their chainages, and their coordinates written beside them.
#include "route/StraightSectionWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CadFigures.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/FigureProgress.h"

namespace {

constexpr int HeaderRow = StraightSectionWindow::FirstStakeRow - 1;

// The stake rows end before the first row whose Y and the next row's are empty.
int EndOfStakes(const Sheet& grid)
{
    int r = StraightSectionWindow::FirstStakeRow;
    while (r <= grid.RowCount() && !(grid.Text(r, 3).isEmpty() && grid.Text(r + 1, 3).isEmpty()))
        ++r;
    return r;
}

// Drawing x is the easting Y, drawing y the northing X.
CadPoint StakePoint(const Sheet& grid, int row)
{
    return {CellNumber(grid.Text(row, 3)), CellNumber(grid.Text(row, 2)), 0};
}

const StakeLineTexts StraightStakeTexts{QStringLiteral("起点处： "), QStringLiteral("终点处： "), 1};

// A stake's row read, its circle, its line and its text.
constexpr int DrawingUnitsPerStake = 4;
// Its row read and its two coordinate texts.
constexpr int LabelUnitsPerStake = 3;

}  // namespace

void StraightSectionWindow::BindCadCommands()
{
    BindCommand("OnExternalCadSelected", [this] { OnExternalCadSelected(); });
    BindCommand("OnCadLabelCoordinatesSelected", [this] { OnCadLabelCoordinatesSelected(); });
}

void StraightSectionWindow::OnExternalCadSelected()
{
    CadSketch cad(*this);
    cad.Connect();
    const Sheet& grid = Grid();
    if (grid.Text(HeaderRow, 2).isEmpty() || grid.Text(HeaderRow, 3).isEmpty()) {
        WarnNothingToDraw(UI());
        return;
    }
    const int end = EndOfStakes(grid);
    UI().PlaySound(Sound::Click);
    FigureProgress& progress =
        cad.ShowProgress(QStringLiteral("正在输出到CAD…"), (end - FirstStakeRow) * DrawingUnitsPerStake);
    std::vector<CadPoint> points;
    for (int r = FirstStakeRow; r < end; ++r) {
        points.push_back(StakePoint(grid, r));
        if (!progress.Continue())
            return;
    }
    StakeChain(cad, points);
    const int n = static_cast<int>(points.size());
    for (int k = 1; k <= n; ++k)
        StakeTexts(cad, k, n, points[k - 1], grid.Text(HeaderRow + k, 1), StraightStakeTexts);
    cad.ZoomExtents();
}

// Works on the drawing an earlier drawing command reached: no connect step.
// With no drawing program to reach, the driver's message is shown once and
// nothing is labelled (not once for every stake).
void StraightSectionWindow::OnCadLabelCoordinatesSelected()
{
    const Sheet& grid = Grid();
    if (grid.Text(FirstStakeRow, 2).isEmpty() || grid.Text(FirstStakeRow, 3).isEmpty()) {
        WarnNothingToLabel(UI());
        return;
    }
    CadSketch cad(*this);
    if (!cad.Reachable())
        return;
    const int end = EndOfStakes(grid);
    FigureProgress& progress =
        cad.ShowProgress(QStringLiteral("正在标注坐标…"), (end - FirstStakeRow) * LabelUnitsPerStake);
    // A stake on the easting 0 is a stake like any other.
    for (int r = FirstStakeRow; r < end && progress.Continue(); ++r)
        if (!grid.Text(r, 3).isEmpty())
            CoordinateTexts(cad, StakePoint(grid, r));
    cad.ZoomExtents();
}

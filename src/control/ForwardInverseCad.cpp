// The forward and inverse windows' drawing output: every data row's segment
// A-B with its point circles and numbers, and a north arrow at row 3's A.
// The two windows differ only in the cells of the table below.
#include "control/ForwardCalcWindow.h"
#include "control/ForwardInverseCells.h"
#include "control/InverseCalcWindow.h"
#include "platform/Sheet.h"
#include "toolframe/CadFigures.h"
#include "toolframe/CanvasFigure.h"

namespace {

constexpr int FirstRow = 3;

QString PointNumberText(int number)
{
    return QStringLiteral("第%1点").arg(number);
}

// Three lines and "北" beside them, pointing up from the left of the point.
void SegmentNorthArrow(CadSketch& cad, const CadPoint& at)
{
    const double x = at.x;
    const double y = at.y;
    const CadPoint tip{x - 2, y + 6, 0};
    cad.Line({x - 2, y, 0}, tip);
    cad.Line({x - 3, y + 4, 0}, tip);
    cad.Line({x - 1, y + 4, 0}, tip);
    cad.Text(QStringLiteral("北"), {x - 6, y, 0});
}

void DrawSegments(ToolWindow& window, const PointPairCells& cells)
{
    CadSketch cad(window);
    cad.Connect();
    const Sheet& grid = window.Grid();
    if (grid.Text(FirstRow, 1).isEmpty()) {
        window.UI().Message(QStringLiteral("无已知数据"), MessageCode::Ok, QStringLiteral("已知数填写不完整"));
        return;
    }
    if (grid.Text(FirstRow, cells.result).isEmpty()) {
        WarnNothingToDraw(window.UI());
        return;
    }
    // Every row is read before anything is drawn: a cell refused draws nothing.
    std::vector<PointPair> rows;
    for (int r = FirstRow; r < FirstRow + grid.RowCount(); ++r) {
        // Rows the compute has not reached have no B to draw.
        if (grid.Text(r, 1).isEmpty() || grid.Text(r, cells.result).isEmpty())
            break;
        const std::optional<PointPair> pair = ReadPointPair(window, cells, r);
        if (!pair)
            return;
        rows.push_back(*pair);
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        const CadPoint a{rows[k].aHorizontal, rows[k].aVertical, 0};
        const CadPoint b{rows[k].bHorizontal, rows[k].bVertical, 0};
        cad.Line(a, b);
        cad.Circle(a, StakeCircleRadius);
        cad.Circle(b, StakeCircleRadius);
        cad.Text(PointNumberText(i), {a.x + 1, a.y + 1, 0});
        cad.Text(PointNumberText(i + 1), {b.x + 1, b.y + 1, 0});
    }
    SegmentNorthArrow(cad, {rows.front().aHorizontal, rows.front().aVertical, 0});
    cad.ZoomExtents();
}

}  // namespace

void ForwardCalcWindow::BindCadCommands()
{
    BindCommand("OnExternalCadSelected", [this] { OnExternalCadSelected(); });
}

void ForwardCalcWindow::OnExternalCadSelected()
{
    DrawSegments(*this, ForwardCells);
}

void InverseCalcWindow::BindCadCommands()
{
    BindCommand("OnExternalCadSelected", [this] { OnExternalCadSelected(); });
}

void InverseCalcWindow::OnExternalCadSelected()
{
    DrawSegments(*this, InverseCells);
}

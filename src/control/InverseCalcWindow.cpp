/*
 * Lays out the inverse-calculation sheet and, for each input row, computes the azimuth, distance
 * and quadrant from A to B. Compute reads the four coordinates, checks that the results fit, takes
 * the direction from ApplyQuadrantRule and writes the three results. It then clears whatever an
 * earlier, longer run left below the row where this run stopped.
 */
#include "control/InverseCalcWindow.h"

#include "control/DataRows.h"
#include "control/QuadrantRule.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"

#include <cmath>

InverseCalcWindow::InverseCalcWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::InverseCalc, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    BindFigureCommands();
    BindCadCommands();
}

void InverseCalcWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    WriteTitle(QStringLiteral("坐标反算"), 10);
    grid.SetText(2, 1, QStringLiteral("已知点A坐标X"));
    grid.SetText(2, 2, QStringLiteral("已知点A坐标Y"));
    grid.SetText(2, 3, QStringLiteral("已知点B坐标X"));
    grid.SetText(2, 4, QStringLiteral("已知点B坐标Y"));
    grid.SetText(2, 5, QStringLiteral("A到B的方位角α"));
    grid.SetText(2, 6, QStringLiteral("A、B两点距离S"));
    grid.SetText(2, 7, QStringLiteral("所在象限"));
    grid.SetAlignment({1, 1, rows, 10}, 5);
    grid.SetTextColour({2, 1, rows - 1, 4}, ColourRed);
    grid.SetTextColour({2, 5, rows - 1, 7}, ColourBlue);
    grid.SetFontSize({2, 1, rows - 1, 7}, 42);
    grid.SetWordWrap({2, 1, 1, 7}, true);
    grid.AddBorders({2, 1, rows - 1, grid.ColumnCount()});
}

void InverseCalcWindow::OnComputeClicked()
{
    Sheet& grid = Grid();
    // When both of row 3's A cells are empty, the message shows and the sheet is left untouched.
    if (grid.Text(3, 1).isEmpty() && grid.Text(3, 2).isEmpty()) {
        UI().Message(QStringLiteral("已知数据填写不完整"), MessageCode::Ok, QStringLiteral("请填已知数"));
        return;
    }
    grid.SetText(2, 7, QStringLiteral("所在象限"));
    grid.SetText(2, 6, QStringLiteral("A、B两点距离S"));
    grid.SetText(2, 5, QStringLiteral("A到B的方位角α"));
    // Declared outside the loop so that the clearing below starts at the row where the run
    // stopped.
    int r = FirstDataRow;
    for (; r <= LastDataRow && !InputRowEmpty(grid, r, 4); ++r) {
        InputReader in(*this);
        const double xa = in.Number(r, 1), ya = in.Number(r, 2), xb = in.Number(r, 3), yb = in.Number(r, 4);
        if (!in.Ok())
            break;
        const double dx = xb - xa;
        const double dy = yb - ya;
        // Example: dx = 3 and dy = 4 give s = 5.
        const double s = std::sqrt(dx * dx + dy * dy);
        if (!ResultsInRange({dx, dy, s})) {
            WarnCell(RowResultsOutOfRangeMessage(r));
            break;
        }
        const QuadrantAzimuth direction = ApplyQuadrantRule(dx, dy);
        // A and B coincide: no direction, so no azimuth either.
        grid.SetText(r, 5, direction.quadrant == Quadrant::None ? QString() : AzimuthText(direction.azimuth));
        grid.SetText(r, 6, FixedText(s, 3));
        grid.SetText(r, 7, InverseQuadrantText(direction.quadrant));
    }
    // The stopping row is included, so a row that failed to read or was out of range also loses
    // its old results. Example: a stop at row 10 clears rows 10-52, columns 5-7.
    ClearResultRows(grid, r, LastDataRow, 5, 7);
}

QString InverseCalcWindow::AzimuthText(double azimuth)
{
    double alpha = azimuth;
    // A turn is added or removed only beyond the tolerance; AzimuthWithinCircle then settles the
    // result.
    if (alpha - 360 > Tolerance)
        alpha -= 360;
    else if (alpha < -Tolerance)
        alpha += 360;
    SplitDms(AzimuthWithinCircle(alpha));
    return DmsTextOf(dmsParts());
}

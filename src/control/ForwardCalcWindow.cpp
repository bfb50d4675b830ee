/*
 * Lays out the forward-calculation sheet and computes, row by row, point B from A, the distance S
 * and the azimuth α. The constructor binds the compute command here, and the figure and drawing
 * commands through helpers shared with the inverse window. OnCreated writes the headers and the
 * angle template that compute later reads.
 */
#include "control/ForwardCalcWindow.h"

#include "control/DataRows.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"

#include <cmath>

ForwardCalcWindow::ForwardCalcWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::ForwardCalc, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    BindFigureCommands();
    BindCadCommands();
}

void ForwardCalcWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    WriteTitle(QStringLiteral("坐标正算"), 10);
    grid.SetText(2, 1, QStringLiteral("已知点A坐标X"));
    grid.SetText(2, 2, QStringLiteral("已知点A坐标Y"));
    grid.SetText(2, 3, QStringLiteral("A、B两点距离S"));
    grid.SetText(2, 4, QStringLiteral("A到B的方位角α"));
    grid.SetText(2, 5, QStringLiteral("欲求的B点坐标X"));
    grid.SetText(2, 6, QStringLiteral("欲求的B点坐标Y"));
    grid.SetText(3, 4, DmsTemplate);
    grid.SetAlignment({1, 1, rows, 10}, 5);
    // Red marks the input columns 1-4 and blue the result columns 5-6, from the header row down.
    grid.SetTextColour({2, 1, rows - 1, 4}, ColourRed);
    grid.SetTextColour({2, 5, rows - 1, 6}, ColourBlue);
    grid.SetFontSize({2, 1, 1, 6}, 44);
    grid.SetWordWrap({2, 1, 1, 6}, true);
    grid.AddBorders({2, 1, rows - 1, grid.ColumnCount()});
}

void ForwardCalcWindow::OnComputeClicked()
{
    Sheet& grid = Grid();
    // The cleared block starts at header row 2, so the two result headers are written back after
    // it.
    grid.ClearBlock({2, 5, grid.RowCount() - 1, 6});
    grid.SetText(2, 5, QStringLiteral("欲求的B点坐标X"));
    grid.SetText(2, 6, QStringLiteral("欲求的B点坐标Y"));
    UI().PlaySound(Sound::Click);
    for (int r = FirstDataRow; r <= LastDataRow && !InputRowEmpty(grid, r, 4); ++r) {
        // A cell that is unreadable, or a needed one left empty, ends the run
        // at its row, after its message; an empty A is the origin.
        InputReader in(*this);
        const double xa = in.OptionalNumber(r, 1), ya = in.OptionalNumber(r, 2), s = in.Number(r, 3),
                     alpha = in.Angle(r, 4);
        if (!in.Ok())
            break;
        // α turns from degrees to radians, and X takes the cosine because the azimuth runs from
        // the X axis. Example: A (100, 200), S = 10, α = 90° gives B ≈ (100, 210).
        const double xb = xa + s * std::cos(alpha * Pi / 180);
        const double yb = ya + s * std::sin(alpha * Pi / 180);
        // The range is checked before the row is written; rows below stay blank from the clearing
        // above.
        if (!ResultsInRange({xb, yb})) {
            WarnCell(RowResultsOutOfRangeMessage(r));
            break;
        }
        grid.SetText(r, 5, FixedText(xb, 3));
        grid.SetText(r, 6, FixedText(yb, 3));
    }
}

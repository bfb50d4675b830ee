#include "route/CircularCurveDeflectionWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ChainageText.h"
#include "route/RouteChecks.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const char* const TableHeaders[] = {"桩号", "弦长", "偏角正拨", "偏角反拨"};
}  // namespace

CircularCurveDeflectionWindow::CircularCurveDeflectionWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::CircularCurveDeflection, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    BindFigureCommands();
    BindCadCommands();
}

void CircularCurveDeflectionWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    grid.AddBorders({2, 1, rows - 1, grid.ColumnCount()});
    WriteTitle(QStringLiteral("圆曲线偏角法放样"), 10);
    grid.SetAlignment({1, 1, rows, 10}, 5);
    grid.SetTextColour({2, 1, 1, 10}, ColourRed);
    grid.SetFontSize({2, 1, 1, 6}, 44);
    grid.SetText(2, 1, QStringLiteral("桩距（弧长）："));
    grid.SetText(2, 3, QStringLiteral("圆曲线半径R："));
    grid.SetText(2, 5, QStringLiteral("圆曲线弧长L："));
    grid.SetText(2, 7, QStringLiteral("起点桩号："));
    for (const SheetBlock& block : {SheetBlock{2, 7, 1, 1}, SheetBlock{2, 1, 1, 1}, SheetBlock{1, 1, 1, 10},
                                    SheetBlock{2, 3, 1, 1}, SheetBlock{2, 5, 1, 1}})
        grid.SetWordWrap(block, true);
    grid.SetColumnWidth(1, 400);
}

void CircularCurveDeflectionWindow::WriteRow(int row, const QString& chainageText, double chord, double deflection)
{
    Sheet& grid = Grid();
    grid.SetText(row, 1, chainageText);
    grid.SetText(row, 2, FixedText(static_cast<float>(chord), 3));
    SplitDms(static_cast<float>(deflection));
    grid.SetText(row, 3, DmsTextOf(dmsParts()));
    SplitDms(static_cast<float>(360 - deflection));
    grid.SetText(row, 4, DmsTextOf(dmsParts()));
}

void CircularCurveDeflectionWindow::ClearTable()
{
    Sheet& grid = Grid();
    grid.ClearBlock({3, 1, grid.RowCount(), 10});
    for (int c = 1; c <= 4; ++c)
        grid.SetText(3, c, QString::fromUtf8(TableHeaders[c - 1]));
}

void CircularCurveDeflectionWindow::OnComputeClicked()
{
    Sheet& grid = Grid();
    const QString caption = QStringLiteral("请填写好已知数据");
    if (grid.Text(2, 2).isEmpty() || grid.Text(2, 4).isEmpty()) {
        ClearTable();
        UI().Message(QStringLiteral("已知数据不完整"), MessageCode::Ok, caption);
        return;
    }
    InputReader cells(*this);
    const double l0 = cells.Number(2, 2), R = cells.Number(2, 4), L = cells.Number(2, 6), ZY = cells.Number(2, 8);
    if (!cells.Ok())
        return;
    if (R <= Tolerance || l0 <= Tolerance) {
        ClearTable();
        UI().Message(QStringLiteral("桩距和半径必须大于零"), MessageCode::Ok, caption);
        return;
    }
    const double endDeflection = L * 90 / (Pi * R);
    if (!AllFinite({ZY + L, 2 * R}) || !(std::fabs(endDeflection) <= std::numeric_limits<float>::max())) {
        WarnResultsOutOfRange(UI());
        return;
    }
    // Whole intervals, a last one that reaches the end within the tolerance included.
    const double intervals = std::max(std::floor(L / l0 + Tolerance), 0.0);
    // The stakes, the midpoint row and the end row at most.
    if (!CheckRowsToWrite(FirstTableRow + intervals + 1))
        return;
    if (!ChainagesInRange({ZY, ZY + L})) {
        WarnResultsOutOfRange(UI());
        return;
    }

    ClearTable();
    State().circularCurveRadius = R;
    UI().PlaySound(Sound::Click);
    const double d0 = l0 * 90 / (Pi * R);
    const double QZ = ZY + L / 2;
    const int o = TruncateToInt(intervals);

    const double half = L / 2 * 90 / (Pi * R);
    const auto writeMidpoint = [&](int row) {
        WriteRow(row, DeflectionChainageText(QStringLiteral("曲中点K"), QZ), 2 * R * std::sin(L / (4 * R)), half);
    };
    int row = FirstTableRow;
    bool midpointWritten = false;
    for (int k = 1; k <= o; ++k) {
        // From the start, not summed stake by stake, so that no rounding
        // gathers along a long curve.
        const double c = ZY + k * l0;
        if (!midpointWritten && c - QZ >= -Tolerance) {
            writeMidpoint(row++);
            midpointWritten = true;
            // The midpoint row stands for a stake on the midpoint; a stake
            // beyond it still needs its own row.
            if (std::fabs(c - QZ) <= Tolerance)
                continue;
        }
        WriteRow(row++, DeflectionChainageText(QStringLiteral("K"), c), 2 * R * std::sin(k * d0 * Pi / 180), k * d0);
    }
    // A curve shorter than one interval has no stake to stand in for its midpoint.
    if (!midpointWritten && L > Tolerance)
        writeMidpoint(row++);
    // The end gets its own row unless the last whole interval ends on it.
    if (L - o * l0 > Tolerance)
        WriteRow(row, DeflectionChainageText(QStringLiteral("终点K"), ZY + L), 2 * R * std::sin(L / (2 * R)),
                 endDeflection);
}

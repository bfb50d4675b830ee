/*
 * Builds the deflection-angle setting-out table of a simple circular curve from the inputs in row
 * 2. OnComputeClicked checks the inputs, ReadCurve parses and validates them into a Curve, and
 * PlanRows turns that Curve into ordered rows. Every row is range-checked before the table is
 * cleared, so a failed check leaves the old table as it was. The radius is then stored in
 * ProgramState, where OnExternalCadSelected reads it, and WriteRow fills one sheet row per planned
 * row.
 */
#include "route/CircularCurveDeflectionWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ChainageText.h"
#include "route/ReverseDeflection.h"
#include "route/RouteChecks.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <algorithm>
#include <cmath>

namespace {
const char* const TableHeaders[] = {"桩号", "弦长", "偏角正拨", "偏角反拨"};
// By CircularCurveDeflectionWindow::RowKind.
const char* const RowPrefixes[] = {"K", "曲中点K", "终点K"};

// Caption shared by both arc-length messages, which point at the length cell in row 2, column 6.
const QString LengthCaption = QStringLiteral("提示：圆曲线弧长有问题");

CellMessage NegativeLengthMessage()
{
    return {QStringLiteral("第2行第6列的圆曲线弧长不能为负数！！！"), LengthCaption};
}

CellMessage LongerThanCircleMessage()
{
    return {QStringLiteral("第2行第6列的圆曲线弧长比整个圆周还长，没法算啊，请检查弧长和半径！！！"), LengthCaption};
}
}  // namespace

CircularCurveDeflectionWindow::CircularCurveDeflectionWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::CircularCurveDeflection, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    // Figure and CAD handlers are bound in CircularCurveFigure.cpp and CircularCurveCad.cpp.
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
    // Labels sit in odd columns; ReadCurve reads the values beside them in columns 2, 4, 6 and 8.
    grid.SetText(2, 1, QStringLiteral("桩距（弧长）："));
    grid.SetText(2, 3, QStringLiteral("圆曲线半径R："));
    grid.SetText(2, 5, QStringLiteral("圆曲线弧长L："));
    grid.SetText(2, 7, QStringLiteral("起点桩号："));
    for (const SheetBlock& block : {SheetBlock{2, 7, 1, 1}, SheetBlock{2, 1, 1, 1}, SheetBlock{1, 1, 1, 10},
                                    SheetBlock{2, 3, 1, 1}, SheetBlock{2, 5, 1, 1}})
        grid.SetWordWrap(block, true);
    grid.SetColumnWidth(1, 400);
}

void CircularCurveDeflectionWindow::WriteRow(int row, const TableRow& r)
{
    Sheet& grid = Grid();
    // RowPrefixes is indexed by RowKind, so its order must stay Stake, Midpoint, End.
    grid.SetText(row, 1, DeflectionChainageText(QString::fromUtf8(RowPrefixes[static_cast<int>(r.kind)]), r.chainage));
    grid.SetText(row, 2, FixedText(r.chord, 3));
    // SplitDms leaves its result for dmsParts() to read, so the split must come first.
    SplitDms(r.deflection);
    const DmsParts forward = dmsParts();
    grid.SetText(row, 3, DmsTextOf(forward));
    grid.SetText(row, 4, DmsTextOf(ReverseDeflection(forward)));
}

void CircularCurveDeflectionWindow::ClearTable()
{
    Sheet& grid = Grid();
    // Clears every row from 3 down; rows from FirstTableRow (4) hold the data under the row-3
    // headers.
    grid.ClearBlock({3, 1, grid.RowCount(), 10});
    for (int c = 1; c <= 4; ++c)
        grid.SetText(3, c, QString::fromUtf8(TableHeaders[c - 1]));
}

std::vector<CircularCurveDeflectionWindow::TableRow> CircularCurveDeflectionWindow::PlanRows(const Curve& curve)
{
    const double l0 = curve.interval, R = curve.radius, L = curve.length, ZY = curve.start;
    // Deflection per interval is half the central angle l0/R, in degrees; e.g. R = 100, l0 = 20
    // gives d0 ≈ 5.7296° and a first chord 200·sin(5.7296°) ≈ 19.967.
    const double d0 = l0 * 90 / (Pi * R);
    const double QZ = ZY + L / 2;
    // Whole intervals, a last one that reaches the end within the tolerance included.
    const int o = TruncateToInt(std::max(std::floor(L / l0 + Tolerance), 0.0));
    // Half the arc has central angle L/(2R), so its chord is 2R·sin(L/(4R)) and its deflection is
    // half that angle.
    const TableRow midpoint{RowKind::Midpoint, QZ, 2 * R * std::sin(L / (4 * R)), L / 2 * 90 / (Pi * R)};
    std::vector<TableRow> rows;
    rows.reserve(static_cast<std::size_t>(o) + 2);
    bool midpointPlanned = false;
    for (int k = 1; k <= o; ++k) {
        // From the start, not summed stake by stake, so that no rounding
        // gathers along a long curve.
        const double c = ZY + k * l0;
        // Example L = 50, l0 = 20 (o = 2, QZ = ZY + 25): the stake at +20 comes first, then the
        // stake at +40 reaches QZ, so the midpoint row goes in before it; the remaining 10 m then
        // adds an end row, giving four rows.
        if (!midpointPlanned && c - QZ >= -Tolerance) {
            rows.push_back(midpoint);
            midpointPlanned = true;
            // The midpoint row stands for a stake on the midpoint; a stake
            // beyond it still needs its own row.
            if (std::fabs(c - QZ) <= Tolerance)
                continue;
        }
        rows.push_back({RowKind::Stake, c, 2 * R * std::sin(k * d0 * Pi / 180), k * d0});
    }
    // A curve shorter than one interval has no stake to stand in for its midpoint.
    if (!midpointPlanned && L > Tolerance)
        rows.push_back(midpoint);
    // The end gets its own row unless the last whole interval ends on it.
    if (L - o * l0 > Tolerance)
        rows.push_back({RowKind::End, ZY + L, 2 * R * std::sin(L / (2 * R)), L * 90 / (Pi * R)});
    return rows;
}

std::optional<CircularCurveDeflectionWindow::Curve> CircularCurveDeflectionWindow::ReadCurve()
{
    // An empty length gives only the headers, an empty start chainage counts from 0.
    InputReader cells(*this);
    Curve curve;
    curve.interval = cells.Number(2, 2);
    curve.radius = cells.Number(2, 4);
    curve.length = cells.OptionalNumber(2, 6);
    curve.start = cells.OptionalNumber(2, 8);
    if (!cells.Ok())
        return std::nullopt;
    // The table is cleared here but not on the length errors below, which only warn at the cell.
    if (curve.radius <= Tolerance || curve.interval <= Tolerance) {
        ClearTable();
        UI().Message(QStringLiteral("桩距和半径必须大于零"), MessageCode::Ok, QStringLiteral("请填写好已知数据"));
        return std::nullopt;
    }
    if (curve.length < 0) {
        WarnCell(NegativeLengthMessage());
        return std::nullopt;
    }
    // An arc longer than its whole circle cannot be staked; the tolerance lets a full circle pass.
    if (curve.length - 2 * Pi * curve.radius > Tolerance) {
        WarnCell(LongerThanCircleMessage());
        return std::nullopt;
    }
    return curve;
}

void CircularCurveDeflectionWindow::OnComputeClicked()
{
    Sheet& grid = Grid();
    // Interval and radius are required; length and start chainage may be empty.
    if (grid.Text(2, 2).isEmpty() || grid.Text(2, 4).isEmpty()) {
        ClearTable();
        UI().Message(QStringLiteral("已知数据不完整"), MessageCode::Ok, QStringLiteral("请填写好已知数据"));
        return;
    }
    const std::optional<Curve> curve = ReadCurve();
    if (!curve)
        return;
    // The stakes, the midpoint row and the end row at most.
    if (!CheckRowsToWrite(FirstTableRow + std::floor(curve->length / curve->interval) + 1))
        return;
    const std::vector<TableRow> rows = PlanRows(*curve);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The warning names the sheet row the failing planned row would occupy.
        if (!LengthsInRange({rows[i].chainage, rows[i].chord})) {
            WarnCell(RowResultsOutOfRangeMessage(FirstTableRow + static_cast<int>(i)));
            return;
        }
    }

    ClearTable();
    // Saved only after every check passes, so the CAD drawing uses the radius of the table shown.
    State().circularCurveRadius = curve->radius;
    UI().PlaySound(Sound::Click);
    // The batch lives until the method returns, so every write below falls inside it.
    const Sheet::UpdateBatch batch(grid);
    for (std::size_t i = 0; i < rows.size(); ++i)
        WriteRow(FirstTableRow + static_cast<int>(i), rows[i]);
}

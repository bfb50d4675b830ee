#include "route/ArbitraryCurveRows.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"

#include <cmath>

namespace {

// Both coordinates of a row as the number reader takes them (full-width
// digits, blanks around them).
std::optional<ArbitraryCurvePoint> CoordinatesAt(const Sheet& grid, int r)
{
    const std::optional<double> north = ReadNumberText(grid.Text(r, 2));
    const std::optional<double> east = ReadNumberText(grid.Text(r, 3));
    if (!north || !east)
        return std::nullopt;
    return ArbitraryCurvePoint{*east, *north};
}

// A row of labels or headers: a coordinate cell holds a text that is no number.
bool IsLabelRow(const Sheet& grid, int r)
{
    return !CoordinatesAt(grid, r) && !(grid.Text(r, 2).isEmpty() && grid.Text(r, 3).isEmpty());
}

// A stake row: both coordinates are numbers, whatever its chainage text
// reads. The template rows an exported sheet brings back (labels, inputs,
// headers) are none: an input row lies between two rows of labels.
std::optional<ArbitraryCurvePoint> StakeAt(const Sheet& grid, int r)
{
    const std::optional<ArbitraryCurvePoint> point = CoordinatesAt(grid, r);
    if (!point || (IsLabelRow(grid, r - 1) && IsLabelRow(grid, r + 1)))
        return std::nullopt;
    return point;
}

bool SameNumber(const QString& a, const QString& b)
{
    return std::fabs(CellNumber(a) - CellNumber(b)) <= Tolerance;
}

// The first row of a run appended to the previous one repeats that run's
// end stake two rows up, across the blank row that closed it. Any other
// row is a stake of its own, whatever its coordinates.
bool RepeatsThePreviousRunsEnd(const Sheet& grid, int r)
{
    const int end = r - 2;
    if (end < ArbitraryCurveWindow::FirstResultRow || !grid.Text(r - 1, 3).isEmpty() || grid.Text(end, 3).isEmpty())
        return false;
    return grid.Text(r, 1) == grid.Text(end, 1) && SameNumber(grid.Text(r, 2), grid.Text(end, 2)) &&
           SameNumber(grid.Text(r, 3), grid.Text(end, 3));
}

}  // namespace

GatheredStakes GatherResultRows(const Sheet& grid)
{
    GatheredStakes gathered;
    for (int r = ArbitraryCurveWindow::FirstResultRow; r <= grid.RowCount(); ++r) {
        const QString east = grid.Text(r, 3);
        if (east.isEmpty() && grid.Text(r + 1, 3).isEmpty())
            break;
        if (east.isEmpty() || RepeatsThePreviousRunsEnd(grid, r))
            continue;
        const std::optional<ArbitraryCurvePoint> stake = StakeAt(grid, r);
        if (!stake)
            continue;
        gathered.points.push_back(*stake);
        gathered.chainageTexts << grid.Text(r, 1);
    }
    return gathered;
}

bool HasResultRow(const Sheet& grid)
{
    const int r = ArbitraryCurveWindow::FirstResultRow;
    return !grid.Text(r, 2).isEmpty() && !grid.Text(r, 3).isEmpty();
}

std::optional<GatheredStakes> StakesToDraw(const Sheet& grid)
{
    if (!HasResultRow(grid))
        return std::nullopt;
    GatheredStakes gathered = GatherResultRows(grid);
    if (gathered.points.empty())
        return std::nullopt;
    return gathered;
}

#include "route/ArbitraryCurveRows.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"

#include <cmath>

namespace {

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
        gathered.points.push_back({CellNumber(east), CellNumber(grid.Text(r, 2))});
        gathered.chainageTexts << grid.Text(r, 1);
    }
    return gathered;
}

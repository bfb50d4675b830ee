#include "route/ArbitraryCurveRows.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"

#include <cmath>

GatheredStakes GatherResultRows(const Sheet& grid)
{
    GatheredStakes gathered;
    for (int r = ArbitraryCurveWindow::FirstResultRow; r <= grid.RowCount(); ++r) {
        const QString east = grid.Text(r, 3);
        if (east.isEmpty() && grid.Text(r + 1, 3).isEmpty())
            break;
        // A blank row between runs, or an appended run repeating the previous
        // run's end stake two rows below it.
        if (east.isEmpty() || east == grid.Text(r - 2, 3))
            continue;
        const ArbitraryCurvePoint point{CellNumber(east), CellNumber(grid.Text(r, 2))};
        if (std::fabs(point.east) <= Tolerance)
            continue;
        gathered.points.push_back(point);
        gathered.chainageTexts << grid.Text(r, 1);
    }
    return gathered;
}

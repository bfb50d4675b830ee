/*
 * Helpers for the row-by-row tools: where a run stops, and clearing the results it left below.
 */
#include "control/DataRows.h"

#include "platform/Sheet.h"
#include "toolframe/DmsText.h"

bool InputRowEmpty(const Sheet& grid, int row, int lastInputCol)
{
    for (int c = 1; c <= lastInputCol; ++c)
        if (!IsEmptyAngleText(grid.Text(row, c)))
            return false;
    return true;
}

void ClearResultRows(Sheet& grid, int fromRow, int lastRow, int firstCol, int lastCol)
{
    // A run that filled every row gives fromRow = lastRow + 1, and nothing is cleared.
    if (fromRow <= lastRow)
        grid.ClearBlock({fromRow, firstCol, lastRow - fromRow + 1, lastCol - firstCol + 1});
}

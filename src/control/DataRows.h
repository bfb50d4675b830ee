#pragma once
// The data rows of the tools that compute row by row: a run ends at the first
// row whose input cells are all empty, whatever zeros the rows above hold.

class Sheet;

// Columns 1 to lastInputCol hold nothing but blanks or the angle template.
bool InputRowEmpty(const Sheet& grid, int row, int lastInputCol);

// Clears the result columns firstCol..lastCol of the rows fromRow..lastRow:
// what an earlier, longer run left below this run's results.
void ClearResultRows(Sheet& grid, int fromRow, int lastRow, int firstCol, int lastCol);

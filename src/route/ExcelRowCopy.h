#pragma once
// The route tools' exchange of grid rows with the spreadsheet program. One
// grid column goes to one sheet column, "a" … "i", every value as text.

#include <QString>

class Sheet;
class ToolWindow;

constexpr int ExcelRowColumns = 9;

// "a" … "i" for the columns 1 … 9, followed by the row number.
QString ExcelAddress(int column, int row);

// The number of grid rows from row 2 that the copy takes: it ends before
// the first two rows in a row whose column 3 is empty, so one blank row
// between runs is copied with them.
int ExcelCopyRowCount(const Sheet& grid);

// Starts a new workbook and copies grid rows 2 … n + 1 into its sheet rows
// 1 … n. False when no complete copy was made: a table with a text too long
// for a sheet cell is refused before the program starts, and a copy the
// user cancelled is closed unsaved, so no file holds part of the table.
bool ExportGridToExcel(ToolWindow& window);

// Rows copied between two progress steps: each costs nine automation calls.
constexpr int ExcelRowsPerStep = 100;

#pragma once
// The one set of sizes a sheet may reach. The grid file's loader accepts
// every sheet within them, the saver never writes beyond them, and every
// compute refuses a run that would grow the grid past them. The sheet keeps
// to them itself, whatever writes to it.

#include <QtGlobal>

namespace SheetLimits {
// Rows of one sheet: ten times a surveyor's longest realistic job.
constexpr int MaxRows = 300000;
constexpr int MaxColumns = 256;
// Rows times columns: a few bytes of file must not claim gigabytes of sheet.
constexpr qint64 MaxCells = 4'000'000;
// Presentation values: colour references, the other style values (font
// size, text style, alignment, data format) and row heights and column
// widths are kept within these.
constexpr int MaxColour = 0xFFFFFF;
constexpr int MaxStyleValue = 1000;
constexpr int MaxSize = 100000;
}  // namespace SheetLimits

#pragma once
// The grid file: a whole sheet (cell texts, presentation values, merges and
// sizes) as a versioned JSON document; see docs/grid-file.md.

#include "platform/SheetLimits.h"

#include <QString>

class Sheet;

// Writes through a temporary file renamed over the target, so a failure
// leaves an existing file as it was.
bool SaveGridFile(const Sheet& sheet, const QString& path);
// Reads and checks the whole file before touching the sheet; on any fault
// the sheet is left unchanged and false is returned.
bool LoadGridFile(Sheet& sheet, const QString& path);

namespace GridFileFormat {
constexpr char Name[] = "lanhe-grid";
constexpr int Version = 1;
}  // namespace GridFileFormat

namespace GridFileLimits {
constexpr qint64 MaxBytes = 256LL * 1024 * 1024;
constexpr int MaxRows = SheetLimits::MaxRows;
constexpr int MaxColumns = SheetLimits::MaxColumns;
constexpr int MaxTextLength = 65536;
constexpr qint64 MaxCells = SheetLimits::MaxCells;
}  // namespace GridFileLimits

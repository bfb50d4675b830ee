#pragma once
// The grid file: a whole sheet (cell texts, presentation values, merges and
// sizes) as a versioned JSON document; see docs/grid-file.md.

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
constexpr int MaxRows = 1000000;
constexpr int MaxColumns = 256;
constexpr int MaxTextLength = 65536;
// Rows times columns: a few bytes of file must not claim gigabytes of sheet.
constexpr qint64 MaxCells = 4'000'000;
}  // namespace GridFileLimits

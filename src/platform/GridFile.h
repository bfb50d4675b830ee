#pragma once
// The grid file: a whole sheet (cell texts, presentation values, merges and
// sizes) as a versioned JSON document; see docs/grid-file.md.

#include "platform/SafeFiles.h"
#include "platform/SheetLimits.h"

#include <QString>
#include <functional>
#include <optional>

class Sheet;

// Told now and then how far a save or a load has gone, in thousandths of
// all its work (GridFileProgressTotal). False stops the work, which then
// fails, writing nothing or leaving the sheet unchanged.
using GridFileProgress = std::function<bool(qint64 done)>;
constexpr int GridFileProgressTotal = 1000;

// A save's dealings with the version of the file it replaces: the one the
// window knows (another there is refused; none given: any), then what the
// save did (the version written, or the one a failed save left), or why the
// file there was refused.
struct GridFileVersions {
    std::optional<FileIdentity> expected;
    ReplacementResult result;
    TargetRefusal refusal = TargetRefusal::None;
};

// Writes through a FileReplacement, so a failure or a cancel leaves an
// existing file as it was. Refuses, writing nothing, a
// target that is not a regular file and a sheet whose file the loader would
// refuse. On failure `why` gets the reason in the user's words.
bool SaveGridFile(const Sheet& sheet, const QString& path, QString* why = nullptr,
                  const GridFileProgress& progress = {}, GridFileVersions* versions = nullptr);
// Reads and checks the whole file before touching the sheet; on any fault
// (also a target that is not a regular file, or a sheet too large for the
// memory there is) the sheet is left unchanged and false is returned.
// `version` gets the version of the file read.
bool LoadGridFile(Sheet& sheet, const QString& path, const GridFileProgress& progress = {},
                  FileIdentity* version = nullptr);

namespace GridFileFormat {
constexpr char Name[] = "lanhe-grid";
constexpr int Version = 1;
}  // namespace GridFileFormat

// One set of limits for the saver and the loader: the loader accepts every
// sheet within SheetLimits whose file is at most MaxBytes (texts of any
// length), and the saver refuses, before it writes anything, a sheet whose
// file would be larger.
namespace GridFileLimits {
// How often the progress hears of a save (rows) and of a load (cells).
constexpr int RowsPerProgress = 4096;
constexpr int CellsPerProgress = 65536;
constexpr qint64 MaxBytes = 256LL * 1024 * 1024;
constexpr int MaxRows = SheetLimits::MaxRows;
constexpr int MaxColumns = SheetLimits::MaxColumns;
constexpr qint64 MaxCells = SheetLimits::MaxCells;
}  // namespace GridFileLimits

#pragma once
// Reads an .xlsx file written by a spreadsheet application back into a
// workbook of texts: shared strings, inline strings and formula results as
// they stand (the format's "_xHHHH_" escapes decoded), numbers as their
// stored values in a spreadsheet's general form (at most 15 significant
// digits), with the zeros a fixed-decimals format ("0.000") adds to a value
// it shows exactly. A formula without a stored result reads empty and is
// listed with its sheet. The parts are parsed as they inflate, never held
// whole; what the workbook may bring is bounded by what a sheet of ours can
// hold (cells, text, no text longer than a cell) and what it may inflate to by
// the file's own size, so a damaged or hostile file is turned down instead
// of being trusted. Document type declarations are refused.

#include "drivers/standins/SpreadsheetWorkbook.h"
#include "platform/SheetLimits.h"

#include <QString>
#include <optional>

// The file itself: far more than the texts of a full sheet take.
constexpr qint64 XlsxMaxFileBytes = 512LL * 1024 * 1024;
// All parts together inflate to at most this many times the file's size
// (spreadsheet programs' files inflate five to twenty times; a zip bomb a
// thousand), or to the floor for a small file, and never past the cap.
constexpr qint64 XlsxMaxInflation = 64;
constexpr qint64 XlsxInflatedFloorBytes = 16 * 1024 * 1024;
constexpr qint64 XlsxMaxInflatedBytes = 4LL * 1024 * 1024 * 1024;
// What the parts name: a few kilobytes of compressed XML can name millions
// of sheets, empty strings or cells. A workbook brings no more texts than a
// sheet of ours holds; cells that hold nothing (a style alone) do not count.
constexpr qint64 XlsxMaxSharedStrings = SheetLimits::MaxCells;
constexpr qint64 XlsxMaxCells = SheetLimits::MaxCells;
// Spreadsheet programs stop at about ten thousand sheets.
constexpr qint64 XlsxMaxSheets = 10000;
constexpr qint64 XlsxMaxRelationships = 4 * XlsxMaxSheets;
// Characters of all texts kept (shared strings and cells), as a grid file holds them.
constexpr qint64 XlsxMaxTextCharacters = 128LL * 1024 * 1024;

// Nothing, with `why` set, when the file is missing, too large, not a
// workbook, an old-format or encrypted one, or damaged, or when memory runs
// out while reading it; `why` is the reason in the user's words
// ("文件已损坏", "太大（多于4000000个单元格）" …). `progress` hears how far the
// reading has come.
std::optional<SpreadsheetWorkbook> ReadXlsx(const QString& path, QString* why = nullptr,
                                            const WorkbookReadProgress& progress = {});

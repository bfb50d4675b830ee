#pragma once
// Reads an .xlsx file written by a spreadsheet application back into a
// workbook of texts: shared strings, inline strings and formula results as
// they stand, numbers in the general number-to-text form. Every part has a
// size cap and document type declarations are refused, so a damaged or
// hostile file is turned down instead of being trusted.

#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QString>
#include <optional>

// Caps on the file, on each part read from it and on all parts together.
constexpr qint64 XlsxMaxFileBytes = 16 * 1024 * 1024;
constexpr qint64 XlsxMaxPartBytes = 16 * 1024 * 1024;
constexpr qint64 XlsxMaxTotalBytes = 64 * 1024 * 1024;

// Nothing, with `why` set, when the file is missing, too large or malformed.
std::optional<SpreadsheetWorkbook> ReadXlsx(const QString& path, QString* why = nullptr);

#pragma once
// Reads an .xlsx file written by a spreadsheet application back into a
// workbook of texts: shared strings, inline strings and formula results as
// they stand, numbers as their fixed-decimals format shows them ("0.000")
// or else in the general number-to-text form. Every part has a size cap, the
// shared strings and cells have count caps, and document type declarations
// are refused, so a damaged or hostile file is turned down instead of being
// trusted.

#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QString>
#include <optional>

// Caps on the file, on each part read from it and on all parts together.
constexpr qint64 XlsxMaxFileBytes = 16 * 1024 * 1024;
constexpr qint64 XlsxMaxPartBytes = 16 * 1024 * 1024;
constexpr qint64 XlsxMaxTotalBytes = 64 * 1024 * 1024;
// Caps on what the parts name: a few kilobytes of compressed XML can name
// millions of empty strings or cells. Far above any table the tools exchange.
constexpr qint64 XlsxMaxSharedStrings = 1'000'000;
constexpr qint64 XlsxMaxCells = 1'000'000;

// Nothing, with `why` set, when the file is missing, too large or malformed;
// `why` leads with what the user is told ("工作簿已损坏", "工作簿太大",
// "不是Excel工作簿", "文件打不开"), the detail follows in brackets.
std::optional<SpreadsheetWorkbook> ReadXlsx(const QString& path, QString* why = nullptr);

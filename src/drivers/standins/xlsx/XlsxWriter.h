#pragma once
// Writes a workbook as an .xlsx file, as a spreadsheet program would save
// it: a cell whose text is a plain decimal number is a number, formatted to
// show exactly the digits of the text (1000.000 shows 1000.000 and sums as
// 1000); every other cell is a text. Columns are made wide enough for their
// texts, the active sheet is selected. The file is replaced atomically, so a
// reader never sees a half-written workbook, and keeps the permissions of
// the file it replaces (a new file gets those the user's umask gives).

#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QString>
#include <optional>

// False with `why` set when the file could not be written; the old file, if
// any, is then left as it was.
bool WriteXlsx(const SpreadsheetWorkbook& workbook, const QString& path, QString* why = nullptr);

// The number a text is written as, with its decimals: "1000.000" gives
// (1000, 3). Nothing for any text that would not show the same as a number
// ("K1+20", "007", "1e5", "-0", digits beyond what a double holds …).
struct XlsxNumberCell {
    double value = 0;
    int decimals = 0;
};
std::optional<XlsxNumberCell> PlainNumberCell(const QString& text);

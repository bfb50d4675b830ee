#pragma once
// Writes a workbook as an .xlsx file, as a spreadsheet program would save
// it: a cell whose text is a plain decimal number is a number, formatted to
// show exactly the digits of the text (1000.000 shows 1000.000 and sums as
// 1000); every other cell is a text. Columns are made wide enough for their
// texts, the active sheet is selected. A reader never sees a half-written
// workbook: the file is written unnamed and named or put in place whole.

#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QString>
#include <optional>

// Writes the workbook into the open file from its start, row by row, so
// that the memory it takes does not grow with the table; the caller gives
// the file its name. False with `why` set when it could not be written, or
// with WorkbookReadCancelled() when the progress ended the writing.
bool WriteXlsxTo(const SpreadsheetWorkbook& workbook, int file, QString* why,
                 const WorkbookWriteProgress& progress = {});

// The same into the file at `path`, replaced whole; when it fails the old
// file, if any, is left as it was.
bool WriteXlsx(const SpreadsheetWorkbook& workbook, const QString& path, QString* why = nullptr);

// The number a text is written as, with its decimals: "1000.000" gives
// (1000, 3). Nothing for any text that would not show the same as a number
// ("K1+20", "007", "1e5", "-0", digits beyond what a double holds …).
struct XlsxNumberCell {
    double value = 0;
    int decimals = 0;
};
std::optional<XlsxNumberCell> PlainNumberCell(const QString& text);

#pragma once
// Writes a workbook as an .xlsx file: every cell as a text cell, the active
// sheet selected. The file is replaced atomically, so a reader never sees a
// half-written workbook.

#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QString>

// False with `why` set when the file could not be written; the old file, if
// any, is then left as it was.
bool WriteXlsx(const SpreadsheetWorkbook& workbook, const QString& path, QString* why = nullptr);

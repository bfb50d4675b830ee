#pragma once
// The spreadsheet stand-in reads and writes .xlsx files through a program
// module loaded on first use: libxlsxwriter, libzip and the crypto library
// they bring stay out of the program's start.

#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QString>
#include <optional>

struct XlsxModule {
    std::optional<SpreadsheetWorkbook> (*read)(const QString& path, QString* why, const WorkbookReadProgress& progress);
    bool (*write)(const SpreadsheetWorkbook& workbook, int file, QString* why, const WorkbookWriteProgress& progress);
};

// The module's file and its entry point.
#define LANHE_XLSX_MODULE "liblanhe_xlsx.so"
#define LANHE_XLSX_ENTRY "LanheXlsxModule"

// As ReadXlsx and WriteXlsxTo, through the module; when it cannot be
// loaded both fail with that as the reason.
std::optional<SpreadsheetWorkbook> ReadWorkbookFile(const QString& path, QString* why,
                                                    const WorkbookReadProgress& progress = {});
bool WriteWorkbookFile(const SpreadsheetWorkbook& workbook, int file, QString* why,
                       const WorkbookWriteProgress& progress = {});
// The file at `path` replaced whole by the workbook.
bool WriteWorkbookFile(const SpreadsheetWorkbook& workbook, const QString& path, QString* why,
                       const WorkbookWriteProgress& progress = {});

#pragma once
// The spreadsheet program behind "Excel.Application": every creation starts a
// further instance that keeps its workbooks in memory. A visible instance
// writes its active workbook as an .xlsx file into the output folder once the
// command that filled it has returned, opens it with the desktop's default
// application the first time (when the program allows it; it is off until
// then, so tests and lanhe-script never open one), and reloads the file before a cell is read when
// the user has saved it since, so edits made in a real spreadsheet come back.
// A file the user has saved over is not written again: the workbook moves to
// a new file. New files are claimed so that two running copies of the
// program never share one. Failures are shown to the user
// (SetStandinMessages).
//
//     application: Visible (get, set), ScreenUpdating (get, set: while off
//                  nothing is written), Workbooks, ActiveWorkbook, Sheets,
//                  Activesheet, Cells, Quit()
//     workbooks:   Add([template]), Open(path): the file's workbook, active
//     workbook:    FullName: its file, empty until written; Close(false):
//                  drops it unsaved
//     sheet:       UsedRange -> range: Row, Rows.Count (the rows from the
//                  first to the last cell with a value)
//     cells:       Range(address) -> range: Value (get, set)

#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QString>
#include <QStringList>

class SpreadsheetProgram {
public:
    static constexpr const char* ProgId = "Excel.Application";

    static void Register();
    static void Unregister();

    // "岚禾表格" in the user's documents folder unless set (tests, lanhe-script).
    static QString OutputFolder();
    static void SetOutputFolder(const QString& folder);

    static void SetOpeningFilesAllowed(bool allowed);

    // Writes what the last command changed now rather than when the event loop
    // next runs (lanhe-script after each action; tests).
    static void WritePendingWorkbooks();

    // Every file written so far, in order of first writing.
    static QStringList WrittenFiles();
    static void ForgetWrittenFiles();
};

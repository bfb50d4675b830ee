#include "route/ExcelRowCopy.h"
#include "route/StraightSectionWindow.h"

void StraightSectionWindow::BindExcelCommands()
{
    BindCommand("OnExportToExcelSelected", [this] { OnExportToExcelSelected(); });
}

// The sheet gets the input labels, the input row and the result headers in
// its rows 1-3 and the stakes below them.
void StraightSectionWindow::OnExportToExcelSelected()
{
    ExportGridToExcel(*this);
}

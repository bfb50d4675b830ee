#include "route/ExcelRowCopy.h"

#include "platform/Sheet.h"
#include "platform/Ui.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <memory>

QString ExcelAddress(int column, int row)
{
    return QChar(u'a' + (column - 1)) + QString::number(row);
}

// Cells below the grid read empty, so the count always ends inside it.
int ExcelCopyRowCount(const Sheet& grid)
{
    int i = 1;
    while (!grid.Text(i + 1, 3).isEmpty() || !grid.Text(i + 2, 3).isEmpty())
        ++i;
    return i - 1;
}

bool ExportGridToExcel(ToolWindow& window)
{
    ProgramState& state = window.State();
    const ExcelDriver& excel = state.excelDriver;
    Ui& ui = window.UI();
    const Sheet& grid = window.Grid();
    ui.PlaySound(Sound::Click);
    StartExcelWorkbook(excel, state.excelState, ui);
    const int n = ExcelCopyRowCount(grid);
    excel.application.SetScreenUpdating(state.excelState, false);
    const std::unique_ptr<Progress> progress = ui.StartProgress(&window, QStringLiteral("正在输出到Execl…"), n);
    ProgressSteps steps(*progress, ExcelRowsPerStep);
    for (int k = 1; k <= n; ++k) {
        for (int c = 1; c <= ExcelRowColumns; ++c)
            excel.cells.SetRangeValue(state.excelState, ui, ExcelAddress(c, k), grid.Text(k + 1, c));
        if (!steps.Continue(k))
            break;
    }
    if (steps.Cancelled())
        excel.workbook.CloseUnsaved(state.excelState);
    excel.application.SetScreenUpdating(state.excelState, true);
    return !steps.Cancelled();
}

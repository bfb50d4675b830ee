#include "route/ExcelRowCopy.h"

#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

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

void ExportGridToExcel(ToolWindow& window)
{
    ProgramState& state = window.State();
    Ui& ui = window.UI();
    const Sheet& grid = window.Grid();
    ui.PlaySound(Sound::Click);
    StartExcelWorkbook(state.excelDriver, state.excelState, ui);
    const int n = ExcelCopyRowCount(grid);
    for (int k = 1; k <= n; ++k)
        for (int c = 1; c <= ExcelRowColumns; ++c)
            state.excelDriver.cells.SetRangeValue(state.excelState, ui, ExcelAddress(c, k), grid.Text(k + 1, c));
}

#include "route/ExcelRowCopy.h"

#include "platform/Sheet.h"
#include "platform/Ui.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>

namespace {

// A spreadsheet cell holds at most this many characters.
constexpr int ExcelMaxCellText = 32767;

struct GridCell {
    int row;
    int column;
};

// The first grid cell of the copy whose text no spreadsheet cell can hold.
std::optional<GridCell> TooLongCell(const Sheet& grid, int n)
{
    for (int k = 1; k <= n; ++k)
        for (int c = 1; c <= ExcelRowColumns; ++c)
            if (grid.Text(k + 1, c).size() > ExcelMaxCellText)
                return GridCell{k + 1, c};
    return std::nullopt;
}

void WarnTooLongCell(Ui& ui, const Sheet& grid, GridCell cell)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("第%1行第%2列的文字有%3个字符，Execl的单元格最多只能放%4个字符，表格没有输出！")
                   .arg(cell.row)
                   .arg(cell.column)
                   .arg(grid.Text(cell.row, cell.column).size())
                   .arg(ExcelMaxCellText),
               MessageCode::Ok, QStringLiteral("错误"));
}

void WarnOutOfMemory(Ui& ui)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("内存不足，表格没有输出！"), MessageCode::Ok, QStringLiteral("错误"));
}

// Grid rows 2 … n + 1 into sheet rows 1 … n; false when cancelled.
bool CopyRows(ToolWindow& window, int n, Progress& progress)
{
    ProgramState& state = window.State();
    const ExcelCellsLink& cells = state.excelDriver.cells;
    const Sheet& grid = window.Grid();
    ProgressSteps steps(progress, ExcelRowsPerStep);
    for (int k = 1; k <= n; ++k) {
        for (int c = 1; c <= ExcelRowColumns; ++c)
            cells.SetRangeValue(state.excelState, window.UI(), ExcelAddress(c, k), grid.Text(k + 1, c));
        if (!steps.Continue(k))
            return false;
    }
    return true;
}

}  // namespace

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
    const int n = ExcelCopyRowCount(grid);
    // Nothing is left out without a word: such a table is not copied at all.
    if (const std::optional<GridCell> cell = TooLongCell(grid, n)) {
        WarnTooLongCell(ui, grid, *cell);
        return false;
    }
    StartExcelWorkbook(excel, state.excelState, ui);
    excel.application.SetScreenUpdating(state.excelState, false);
    // One progress for the copy and the writing of its file, half the bar each.
    const std::unique_ptr<Progress> progress = ui.StartProgress(&window, QStringLiteral("正在输出到Execl…"), 2 * n);
    bool complete = false;
    bool shortOfMemory = false;
    try {
        complete = CopyRows(window, n, *progress) &&
                   excel.workbook.Save(state.excelState,
                                       [&progress, n](int thousandths) {
                                           return progress->Step(n + static_cast<int>(qint64(n) * thousandths / 1000));
                                       });
    } catch (const std::bad_alloc&) {
        shortOfMemory = true;
    }
    if (!complete)
        excel.workbook.CloseUnsaved(state.excelState);
    excel.application.SetScreenUpdating(state.excelState, true);
    // Told last: a message box that runs short too must not leave the
    // workbook open with its updates off.
    if (shortOfMemory)
        WarnOutOfMemory(ui);
    return complete;
}

#include "platform/Sheet.h"
#include "platform/Ui.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/ExcelRowCopy.h"
#include "route/RunProgress.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/ProgramState.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {
const char* const ImportHeaders[ExcelRowColumns] = {"里程桩号",   "中桩坐标X",   "中桩坐标Y",
                                                    "左边桩坐标X", "左边桩坐标Y", "右边桩坐标X",
                                                    "右边桩坐标Y", "中心点方位角", "线  型"};
// The import's progress in three parts of equal share: the workbook file
// read, the sheet's rows read, and written. A part of `count` steps shows
// its done steps within its share; its last ends the share, so the last
// part's last step ends the bar.
constexpr int ImportParts = 3;
constexpr int ImportPartSteps = 1000;

class ImportPart : public Progress {
public:
    ImportPart(Progress& whole, int part, int count) : whole_(whole), part_(part), count_(std::max(count, 1)) {}
    bool Step(int done) override
    {
        const qint64 within = static_cast<qint64>(ImportPartSteps) * std::clamp(done, 0, count_) / count_;
        return whole_.Step(part_ * ImportPartSteps + static_cast<int>(within));
    }

private:
    Progress& whole_;
    int part_;
    int count_;
};

// A sheet whose rows do not all fit below row 6 is not read in part.
void WarnTooManyRows(Ui& ui, int capacity)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("工作簿的行数超过了表格从第7行起能放下的%1行，没有读入数据！").arg(capacity),
               MessageCode::Ok, QStringLiteral("错误"));
}

// The sheet rows 1 … last, all read before the grid is touched. The used
// range may reach below the columns read (a cell beyond column i): rows
// without a value in a … i are dropped from the end, and only a value below
// the grid's last row refuses the sheet.
std::optional<std::vector<QStringList>> ReadSheetRows(ProgramState& state, Ui& ui, ProgressSteps& steps, int last,
                                                      int capacity)
{
    ExcelRowReader sheetRows(state.excelDriver.cells, state.excelState, ui, ExcelRowColumns);
    std::vector<QStringList> rows;
    std::size_t filled = 0;
    for (int r = 1; r <= last; ++r) {
        QStringList texts;
        for (int c = 1; c <= ExcelRowColumns; ++c)
            texts.append(sheetRows.Text(r, c));
        const bool hasValue = std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return !t.isEmpty(); });
        if (hasValue && r > capacity) {
            WarnTooManyRows(ui, capacity);
            return std::nullopt;
        }
        if (r <= capacity)
            rows.push_back(std::move(texts));
        if (hasValue)
            filled = rows.size();
        if (!steps.Continue(r))
            return std::nullopt;
    }
    rows.resize(filled);
    return rows;
}

}  // namespace

void ArbitraryCurveWindow::BindExcelCommands()
{
    BindCommand("OnExportToExcelSelected", [this] { OnExportToExcelSelected(); });
    BindCommand("OnImportFromExcelSelected", [this] { OnImportFromExcelSelected(); });
    BindCommand("OnQuitExcelSelected", [this] { OnQuitExcelSelected(); });
}

// The workbook is kept so that the import can offer its file.
void ArbitraryCurveWindow::OnExportToExcelSelected()
{
    if (ExportGridToExcel(*this))
        exportedWorkbook_ = State().excelState.Slot(ExcelSlot::ActiveWorkbook);
}

// The spreadsheet program shows no active workbook the user could pick, so
// the user names the workbook, starting from this window's last export.
// Opened in the instance the state holds, its active sheet is read from
// sheet row 1 into grid row 7, down to the last row with a value: the blank
// row between runs and the cells a row leaves empty come back empty. A
// cancelled choice or a refused workbook leaves the grid as it was.
void ArbitraryCurveWindow::OnImportFromExcelSelected()
{
    ProgramState& state = State();
    UI().PlaySound(Sound::Click);

    FileDialogSettings dialog;
    dialog.title = QStringLiteral("请选择要输入的Execl工作簿：");
    dialog.filter = QStringLiteral("Execl工作簿(*.xlsx)|*.xlsx");
    dialog.fileName = exportedWorkbook_.Get(QStringLiteral("FullName")).ToText();
    dialog.initialFolder = dialog.fileName.isEmpty() ? QString() : QFileInfo(dialog.fileName).absolutePath();
    if (!UI().ShowFileDialog(this, dialog))
        return;

    // One progress over the whole import: the workbook file read, its
    // sheet's rows read and written, a third of the bar each; a cancel while
    // they are written puts the grid back.
    const std::unique_ptr<Progress> progress =
        UI().StartProgress(this, QStringLiteral("正在从Execl输入数据…"), ImportParts * ImportPartSteps);
    ImportPart file(*progress, 0, ImportPartSteps);
    if (!OpenExcelWorkbook(state.excelDriver, state.excelState, UI(), dialog.fileName,
                           [&file](int thousandths) { return file.Step(thousandths); }))
        return;
    Sheet& grid = Grid();
    const int last = state.excelDriver.sheet.LastUsedRow(state.excelState);
    ImportPart sheetRows(*progress, 1, last);
    ProgressSteps reading(sheetRows, ExcelRowsPerStep);
    const std::optional<std::vector<QStringList>> rows =
        ReadSheetRows(state, UI(), reading, last, grid.MaxRowCount() - FirstResultRow + 1);
    if (!rows)
        return;
    const Sheet::UpdateBatch batch(grid);
    grid.SetTextColour({HeaderRow, 1, grid.RowCount() - HeaderRow + 1, grid.ColumnCount()}, ColourBlue);
    for (int c = 1; c <= ExcelRowColumns; ++c)
        grid.SetText(HeaderRow, c, QString::fromUtf8(ImportHeaders[c - 1]));
    const auto write = [&](int begin, int end) {
        for (int k = begin; k < end; ++k)
            for (int c = 1; c <= ExcelRowColumns; ++c)
                grid.SetText(FirstResultRow + k, c, (*rows)[k][c - 1]);
    };
    ImportPart written(*progress, 2, static_cast<int>(rows->size()));
    if (!WriteRowsInParts(grid, FirstResultRow, static_cast<int>(rows->size()), write,
                          [&](int k) { return written.Step(k); }))
        UndoCommandChanges();
}

void ArbitraryCurveWindow::OnQuitExcelSelected()
{
    if (State().excelState.started != 0)
        State().excelDriver.application.Quit(State().excelState);
}

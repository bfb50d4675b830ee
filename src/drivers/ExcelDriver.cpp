/*
 * Implements the spreadsheet link classes over the automation layer. Each getter reads an object
 * property from the application in ExcelState's Application slot and stores the result in its own
 * slot, where later steps read it. StartExcelWorkbook and OpenExcelWorkbook call the getters in
 * the order the slots depend on: application, workbooks, workbook, sheets, sheet, cells. Cell
 * reads and writes resolve addresses against the Cells slot as refreshed by GetCells.
 * ExcelRowReader sits on GetRangeTexts and keeps a block of rows, so reading row by row costs one
 * range call per block. Opening and saving can report progress to the caller through a small
 * automation server handed to the program.
 */
#include "drivers/ExcelDriver.h"

#include "platform/Ui.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

namespace {

const QString ProgId = QStringLiteral("Excel.Application");

void Say(Ui& ui, const QString& text)
{
    ui.Message(text, MessageCode::Ok, QString());
}

// Reads an object property of the application into its slot.
AutomationObject FetchFromApplication(ExcelState& state, Ui& ui, ExcelSlot slot, const char* property,
                                      const QString& failure)
{
    // The property is always read from the Application slot, so an empty application leaves this
    // slot empty as well. Storing releases whatever the slot held before. The object is returned
    // from the slot so the caller gets the stored reference.
    state.Store(slot, state.Slot(ExcelSlot::Application).Get(QLatin1String(property)).ToObject());
    if (state.Slot(slot).IsEmpty())
        Say(ui, failure);
    return state.Slot(slot);
}

// What the program calls while it saves or opens a file: Step(thousandths
// done) answers whether to go on.
class FileProgress : public AutomationServer {
public:
    explicit FileProgress(std::function<bool(int)> step) : step_(std::move(step)) {}

    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        // Any other name, or a Step with other than one argument, gets the base class's handling.
        // The bool answer becomes the call's result, and false tells the program to stop.
        if (!AutomationNameIs(name, "Step") || args.size() != 1)
            return AutomationServer::CallMethod(name, args);
        return step_(args[0].ToInt());
    }

private:
    std::function<bool(int)> step_;
};

AutomationObject RangeAt(const ExcelState& state, const QString& address)
{
    // Uses the Cells slot as it stands, so callers refresh it with GetCells first.
    return state.Slot(ExcelSlot::Cells).Get(QStringLiteral("Range"), {address}).ToObject();
}

}  // namespace

AutomationObject ExcelApplicationLink::Start(ExcelState& state, Ui& ui) const
{
    state.Store(ExcelSlot::Application, AutomationRegistry::Create(ProgId));
    const AutomationObject& application = state.Slot(ExcelSlot::Application);
    if (application.IsEmpty())
        Say(ui, QStringLiteral("你的计算机上没有 EXCEL 程序"));
    else
        application.Set(QStringLiteral("Visible"), true);
    state.started = 1;
    return application;
}

void ExcelApplicationLink::Quit(ExcelState& state) const
{
    // With no application held there is nothing to quit. After quitting, the whole state is reset,
    // so every slot releases its reference and started returns to 0.
    if (state.Slot(ExcelSlot::Application).IsEmpty())
        return;
    state.Slot(ExcelSlot::Application).Call(QStringLiteral("Quit"));
    state = ExcelState();
}

void ExcelApplicationLink::SetScreenUpdating(const ExcelState& state, bool on) const
{
    state.Slot(ExcelSlot::Application).Set(QStringLiteral("ScreenUpdating"), on);
}

AutomationObject ExcelWorkbooksLink::GetWorkbooks(ExcelState& state, Ui& ui) const
{
    return FetchFromApplication(state, ui, ExcelSlot::Workbooks, "Workbooks", QStringLiteral("工作簿集对象没有取出！"));
}

void ExcelWorkbooksLink::AddWorkbook(ExcelState& state, std::optional<int> count) const
{
    // A nullopt count passes 1.
    state.Slot(ExcelSlot::Workbooks).Call(QStringLiteral("Add"), {count.value_or(1)});
}

bool ExcelWorkbooksLink::OpenWorkbook(ExcelState& state, const QString& path,
                                      std::function<bool(int thousandths)> progress) const
{
    const AutomationObject& workbooks = state.Slot(ExcelSlot::Workbooks);
    if (workbooks.IsEmpty())
        return false;
    // Without a progress, Open gets only the path. With one, the progress server goes as the
    // second argument. Either way, success means only that the call returned no error.
    if (!progress)
        return !workbooks.Call(QStringLiteral("Open"), {path}).IsError();
    const AutomationObject sink(std::make_shared<FileProgress>(std::move(progress)));
    return !workbooks.Call(QStringLiteral("Open"), {path, sink}).IsError();
}

AutomationObject ExcelWorkbookLink::GetActiveWorkbook(ExcelState& state, Ui& ui) const
{
    return FetchFromApplication(state, ui, ExcelSlot::ActiveWorkbook, "ActiveWorkbook",
                                QStringLiteral("工作簿对象没有取出！"));
}

bool ExcelWorkbookLink::Save(const ExcelState& state, std::function<bool(int thousandths)> progress) const
{
    const AutomationObject sink(std::make_shared<FileProgress>(std::move(progress)));
    // Success is the Save call's answer converted to bool.
    return state.Slot(ExcelSlot::ActiveWorkbook).Call(QStringLiteral("Save"), {sink}).ToBool();
}

void ExcelWorkbookLink::CloseUnsaved(ExcelState& state) const
{
    // The false argument closes the workbook without saving it. The slot is then emptied so that
    // later calls cannot reach the closed workbook.
    state.Slot(ExcelSlot::ActiveWorkbook).Call(QStringLiteral("Close"), {false});
    state.Store(ExcelSlot::ActiveWorkbook, AutomationObject());
}

AutomationObject ExcelSheetsLink::GetSheets(ExcelState& state, Ui& ui) const
{
    return FetchFromApplication(state, ui, ExcelSlot::Sheets, "Sheets", QStringLiteral("表格集对象没有取出！"));
}

AutomationObject ExcelSheetLink::GetActiveSheet(ExcelState& state, Ui& ui) const
{
    return FetchFromApplication(state, ui, ExcelSlot::ActiveSheet, "Activesheet", QStringLiteral("表格对象没有取出！"));
}

int ExcelSheetLink::LastUsedRow(const ExcelState& state) const
{
    const AutomationObject used = state.Slot(ExcelSlot::ActiveSheet).Get(QStringLiteral("UsedRange")).ToObject();
    if (used.IsEmpty())
        return 0;
    // Example: a used range starting at row 3 with 10 rows gives 3 + 10 − 1 = 12. The sum is taken
    // in 64 bits and clamped to the int maximum so that large values cannot overflow. A first row
    // or count of zero or less gives 0.
    const int first = used.Get(QStringLiteral("Row")).ToInt();
    const int count = used.Get(QStringLiteral("Rows")).ToObject().Get(QStringLiteral("Count")).ToInt();
    if (first <= 0 || count <= 0)
        return 0;
    return static_cast<int>(std::min<qint64>(qint64(first) + count - 1, std::numeric_limits<int>::max()));
}

AutomationObject ExcelCellsLink::GetCells(ExcelState& state, Ui& ui) const
{
    return FetchFromApplication(state, ui, ExcelSlot::Cells, "Cells", QStringLiteral("单元格对象没有取出！"));
}

bool ExcelCellsLink::SetRangeValue(ExcelState& state, Ui& ui, const QString& address, const QString& value) const
{
    // Refreshes the Cells slot so the address resolves against the sheet active now. If that
    // fails, its message shows and the Range read yields an empty object.
    GetCells(state, ui);
    return RangeAt(state, address).Set(QStringLiteral("Value"), value);
}

QString ExcelCellsLink::GetRangeText(ExcelState& state, Ui& ui, const QString& address) const
{
    GetCells(state, ui);
    return RangeAt(state, address).Get(QStringLiteral("Value")).ToText();
}

std::vector<QString> ExcelCellsLink::GetRangeTexts(ExcelState& state, Ui& ui, const QString& block) const
{
    GetCells(state, ui);
    return RangeAt(state, block).Get(QStringLiteral("Value")).ToTextArray();
}

ExcelRowReader::ExcelRowReader(const ExcelCellsLink& cells, ExcelState& state, Ui& ui, int columns)
    : cells_(cells), state_(state), ui_(ui), columns_(columns)
{
}

QString ExcelRowReader::Text(int row, int column)
{
    // A new block is fetched when none is held or the row lies outside firstRow_ … firstRow_ +
    // BlockRows − 1. The block starts at the requested row, so reading backwards fetches again for
    // each row.
    if (firstRow_ == 0 || row < firstRow_ || row >= firstRow_ + BlockRows) {
        firstRow_ = row;
        constexpr int SheetRows = 1048576;
        // Example: 9 columns, row 1 gives last column 'a' + 8 = 'i' and last row min(4096,
        // 1048576), so the block is "a1:i4096". Single-letter column arithmetic is why columns
        // stay at most 26.
        const QString last = QChar(u'a' + (columns_ - 1)) + QString::number(std::min(row + BlockRows - 1, SheetRows));
        block_ = cells_.GetRangeTexts(state_, ui_, QStringLiteral("a%1:").arg(row) + last);
    }
    // The block is row-major with columns_ cells per row. Example: firstRow_ 1, 9 columns, row 5,
    // column 3 gives 4 × 9 + 2 = 38. An index past a short or empty block gives an empty string.
    const std::size_t at = static_cast<std::size_t>(row - firstRow_) * columns_ + (column - 1);
    return at < block_.size() ? block_[at] : QString();
}

void StartExcelWorkbook(const ExcelDriver& driver, ExcelState& state, Ui& ui)
{
    // Each step takes its object from the application. If Start fails, every later slot stays
    // empty and each step shows its own message.
    driver.application.Start(state, ui);
    driver.workbooks.GetWorkbooks(state, ui);
    driver.workbooks.AddWorkbook(state, 1);
    driver.workbook.GetActiveWorkbook(state, ui);
    driver.sheets.GetSheets(state, ui);
    driver.sheet.GetActiveSheet(state, ui);
    driver.cells.GetCells(state, ui);
}

bool OpenExcelWorkbook(const ExcelDriver& driver, ExcelState& state, Ui& ui, const QString& path,
                       std::function<bool(int thousandths)> progress)
{
    // An application already held is reused. One is started only when none is held, and a failed
    // start ends with false.
    if (state.Slot(ExcelSlot::Application).IsEmpty() && driver.application.Start(state, ui).IsEmpty())
        return false;
    // OpenWorkbook is tried only when the workbooks collection was fetched.
    if (driver.workbooks.GetWorkbooks(state, ui).IsEmpty() ||
        !driver.workbooks.OpenWorkbook(state, path, std::move(progress)))
        return false;
    driver.workbook.GetActiveWorkbook(state, ui);
    driver.sheets.GetSheets(state, ui);
    driver.sheet.GetActiveSheet(state, ui);
    // Only the Cells slot decides success, since later reads and writes use it. The getters before
    // it show their messages on failure but do not stop.
    return !driver.cells.GetCells(state, ui).IsEmpty();
}

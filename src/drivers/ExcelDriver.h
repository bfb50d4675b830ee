#pragma once
// The spreadsheet driver: link classes that start the spreadsheet program
// through the automation layer, add a workbook, keep the application,
// workbooks, workbook, sheets, sheet and cells objects in ExcelState, write
// and read single cells by address ("a1") and quit the program. Every getter
// reads from the application, so the slots follow what it shows as active.
// A failed step shows its message and leaves its slot empty, so the steps
// after it do nothing. Every object returned is a new reference.

#include "platform/Automation.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class Ui;

enum class ExcelSlot {
    Application = 0,
    Workbooks = 1,
    ActiveWorkbook = 2,
    Sheets = 3,
    ActiveSheet = 4,
    Cells = 5,
};

// The connection to the spreadsheet program.
struct ExcelState {
    static constexpr int SlotCount = 6;

    int started = 0;
    std::array<AutomationObject, SlotCount> holders;

    const AutomationObject& Slot(ExcelSlot slot) const { return holders[static_cast<int>(slot)]; }
    // Stores an object into a slot, releasing the one it held.
    void Store(ExcelSlot slot, AutomationObject object) { holders[static_cast<int>(slot)] = std::move(object); }
    // The exit clean-up: drops every reference without quitting the program,
    // whose window stays open.
    void ReleaseAll() { *this = ExcelState(); }
};

class ExcelApplicationLink {
public:
    AutomationObject Start(ExcelState& state, Ui& ui) const;
    void Quit(ExcelState& state) const;
    // While off, the program shows nothing of what the cells receive (a
    // long copy shows its workbook once, complete).
    void SetScreenUpdating(const ExcelState& state, bool on) const;
};

class ExcelWorkbooksLink {
public:
    AutomationObject GetWorkbooks(ExcelState& state, Ui& ui) const;
    void AddWorkbook(ExcelState& state, std::optional<int> count = std::nullopt) const;
    // Opens a workbook file in the program, which makes it the active one;
    // false when the program refused it (it says why itself). Given a
    // progress, the program tells it how far the reading has come in
    // thousandths instead of showing its own; a false answer ends it.
    bool OpenWorkbook(ExcelState& state, const QString& path,
                      std::function<bool(int thousandths)> progress = {}) const;
};

class ExcelWorkbookLink {
public:
    AutomationObject GetActiveWorkbook(ExcelState& state, Ui& ui) const;
    // Writes the active workbook's file now, telling the progress how far it
    // has come in thousandths; false when it was not written (a false answer of the
    // progress writes nothing).
    bool Save(const ExcelState& state, std::function<bool(int thousandths)> progress) const;
    // Closes the active workbook without saving it (a copy the user cancelled).
    void CloseUnsaved(ExcelState& state) const;
};

class ExcelSheetsLink {
public:
    AutomationObject GetSheets(ExcelState& state, Ui& ui) const;
};

class ExcelSheetLink {
public:
    AutomationObject GetActiveSheet(ExcelState& state, Ui& ui) const;
    // The last row of the used range of the sheet in the ActiveSheet slot
    // (UsedRange.Row + UsedRange.Rows.Count - 1); 0 when there is none.
    int LastUsedRow(const ExcelState& state) const;
};

class ExcelCellsLink {
public:
    AutomationObject GetCells(ExcelState& state, Ui& ui) const;
    bool SetRangeValue(ExcelState& state, Ui& ui, const QString& address, const QString& value) const;
    QString GetRangeText(ExcelState& state, Ui& ui, const QString& address) const;
    // The texts of a block of cells ("a1:i4096"), row by row; none when the
    // cells cannot be read.
    std::vector<QString> GetRangeTexts(ExcelState& state, Ui& ui, const QString& block) const;
};

// Reads the cells of the sheet's columns 1 … columns (at most 26) row by row,
// a block of rows through one range at a time, so that a long read costs a
// call every few thousand rows instead of one a cell.
class ExcelRowReader {
public:
    ExcelRowReader(const ExcelCellsLink& cells, ExcelState& state, Ui& ui, int columns);
    // The text of a cell; reading the rows in order reads each block once.
    QString Text(int row, int column);

private:
    static constexpr int BlockRows = 4096;
    const ExcelCellsLink& cells_;
    ExcelState& state_;
    Ui& ui_;
    int columns_;
    int firstRow_ = 0;   // of the block held; 0: none
    std::vector<QString> block_;
};

// The record's sixth and eighth objects belong to a class without operations.
class ExcelPlainLink {};

// The eight driver objects; they carry no data.
struct ExcelDriver {
    ExcelApplicationLink application;
    ExcelWorkbooksLink workbooks;
    ExcelWorkbookLink workbook;
    ExcelSheetsLink sheets;
    ExcelSheetLink sheet;
    ExcelPlainLink sixth;
    ExcelCellsLink cells;
    ExcelPlainLink eighth;
};

// Starts a further instance of the spreadsheet program with a new workbook;
// afterwards the Cells slot refers to the cells of its active sheet.
void StartExcelWorkbook(const ExcelDriver& driver, ExcelState& state, Ui& ui);

// Opens a workbook file in the instance the state holds (starting one when
// it holds none); afterwards the Cells slot refers to the cells of the
// file's active sheet. False when no instance could be reached or the file
// was refused, or its reading cancelled through the progress.
bool OpenExcelWorkbook(const ExcelDriver& driver, ExcelState& state, Ui& ui, const QString& path,
                       std::function<bool(int thousandths)> progress = {});

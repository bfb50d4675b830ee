#pragma once
// The spreadsheet program's in-memory workbook: sheets of cell texts by row
// and column (both from 1), and which sheet is active.

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// The limits of an .xlsx sheet and of one cell's text.
constexpr int SpreadsheetMaxRows = 1048576;
constexpr int SpreadsheetMaxColumns = 16384;
constexpr int SpreadsheetMaxTextLength = 32767;

struct SpreadsheetCellRef {
    int row = 1;
    int column = 1;
    bool operator==(const SpreadsheetCellRef&) const = default;
};

// "a1", "B12", "xfd1048576": column letters (either case) then the row number.
// Anything else, or a cell outside the sheet limits, gives nothing.
std::optional<SpreadsheetCellRef> ParseCellAddress(QStringView address);
std::optional<SpreadsheetCellRef> ParseCellAddress(std::string_view address);

// The cells that hold a text, by (row, column), in that order. A sorted
// list rather than a tree: a sheet of millions of cells is filled in order
// and takes a third of the memory.
using SpreadsheetCells = std::vector<std::pair<std::pair<int, int>, QString>>;

struct SpreadsheetSheet {
    QString name;
    SpreadsheetCells cells;
    // Formula cells a workbook file held without their results, by row and
    // column: read as empty, since nothing here computes a formula.
    std::vector<SpreadsheetCellRef> formulasWithoutResult = {};

    QString Text(int row, int column) const;
    // The texts of a block of rows and columns from a cell, row by row.
    std::vector<QString> Block(SpreadsheetCellRef from, int rows, int columns) const;
    // An empty text clears the cell; a text longer than a cell holds is
    // refused. A cell after the last one is added at once.
    bool SetText(int row, int column, const QString& text);
    bool operator==(const SpreadsheetSheet&) const = default;
};

struct SpreadsheetWorkbook {
    std::vector<SpreadsheetSheet> sheets;
    int activeSheet = 0;   // index into sheets

    // A new workbook holds one empty sheet, "Sheet1".
    static SpreadsheetWorkbook New();
    SpreadsheetSheet* ActiveSheet();
    bool operator==(const SpreadsheetWorkbook&) const = default;
};

// What the user is told of the sheet's formulas without results before
// its cells are used: "第2行第3列是公式，工作簿里没有它的计算结果，…";
// empty when it has none.
QString FormulasWithoutResultNotice(const SpreadsheetSheet& sheet);

// Told how far the reading of a workbook file has come, in thousandths,
// each time that moves; a false answer ends the reading.
using WorkbookReadProgress = std::function<bool(int thousandths)>;

// Told how far the writing of a workbook file has come, in thousandths of
// all of it (its rows, the compressing and the check of the written file),
// now and then and at 1000 once the file is complete, before it is named;
// a false answer ends the writing.
using WorkbookWriteProgress = std::function<bool(int thousandths)>;

// The reason given when a reading or a writing was ended through its
// progress callback.
inline QString WorkbookReadCancelled()
{
    return QStringLiteral("已取消");
}

#pragma once
// Printed pages of a sheet: its used area (the rows and columns that hold
// texts) with merges, borders and colours, scaled to the page width, the rows
// running on over as many pages as they need.

#include "platform/Sheet.h"

#include <vector>

class QPainter;
class QPrinter;

class SheetPrinter {
public:
    explicit SheetPrinter(const Sheet& sheet);

    int UsedRows() const { return usedRows_; }
    int UsedColumns() const { return usedCols_; }
    // First row of each page, for pages of the given height in grid pixels.
    std::vector<int> PageFirstRows(double pageHeight) const;

    // Prints every page on the printer (which may be a PDF or a preview).
    // False when the printer cannot be opened.
    bool Print(QPrinter& printer) const;

private:
    int RowTop(int row) const { return rowTops_[row - 1]; }
    int ColumnLeft(int col) const { return colLefts_[col - 1]; }
    QRect AreaRect(const SheetBlock& area) const;
    void PaintRows(QPainter& painter, int firstRow, int lastRow) const;

    const Sheet& sheet_;
    int usedRows_ = 0;
    int usedCols_ = 0;
    std::vector<int> rowTops_;   // usedRows_ + 1 entries
    std::vector<int> colLefts_;  // usedCols_ + 1 entries
};

// Prints the sheet to a PDF file; false when the file cannot be written.
bool PrintSheetToPdf(const Sheet& sheet, const QString& path);

/*
 * Measures a sheet's used area once, as running sums of row heights and column widths, and prints
 * it page by page. Print picks a scale from the page width, PageFirstRows splits the rows into
 * pages in grid pixels, and PaintRows paints each page under a translation and clip that show only
 * its rows.
 */
#include "platform/SheetPrinter.h"

#include "platform/SheetPainting.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

SheetPrinter::SheetPrinter(const Sheet& sheet) : sheet_(sheet)
{
    // Every cell is scanned: usedRows_ ends at the last row holding text, and usedCols_ at the
    // widest such column.
    for (int r = 1; r <= sheet.RowCount(); ++r)
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            if (!sheet.Text(r, c).isEmpty()) {
                usedRows_ = r;
                usedCols_ = std::max(usedCols_, c);
            }
    for (const SheetBlock& m : sheet.Merges())
        if (!sheet.Text(m.row, m.col).isEmpty()) {
            usedRows_ = std::max(usedRows_, m.lastRow());
            usedCols_ = std::max(usedCols_, m.lastCol());
        }
    rowTops_.assign(usedRows_ + 1, 0);
    // rowTops_[r] is the bottom of row r, so RowTop(r) is rowTops_[r-1]. Heights 24 and 30 give 0,
    // 24, 54, and RowTop(usedRows_+1) is the total height.
    for (int r = 1; r <= usedRows_; ++r)
        rowTops_[r] = rowTops_[r - 1] + RowHeightPixels(sheet, r);
    colLefts_.assign(usedCols_ + 1, 0);
    for (int c = 1; c <= usedCols_; ++c)
        colLefts_[c] = colLefts_[c - 1] + ColumnWidthPixels(sheet, c);
}

std::vector<int> SheetPrinter::PageFirstRows(double pageHeight) const
{
    std::vector<int> firsts;
    for (int r = 1; r <= usedRows_; ++r)
        if (firsts.empty() || (r > firsts.back() && RowTop(r + 1) - RowTop(firsts.back()) > pageHeight))
            firsts.push_back(r);
    return firsts;
}

QRect SheetPrinter::AreaRect(const SheetBlock& area) const
{
    const int left = ColumnLeft(area.col);
    const int top = RowTop(area.row);
    // A merge reaching past the used area is cut at its edge, since the tables end there.
    const int right = ColumnLeft(std::min(area.lastCol(), usedCols_) + 1);
    const int bottom = RowTop(std::min(area.lastRow(), usedRows_) + 1);
    return QRect(left, top, right - left, bottom - top);
}

void SheetPrinter::PaintRows(QPainter& painter, int firstRow, int lastRow) const
{
    const QFont base;
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = 1; c <= usedCols_; ++c) {
            const SheetBlock area = AreaOf(sheet_, r, c);
            // Every cell of a merge, its first included, is skipped here; the loop below draws the
            // merge once.
            if (area.rows == 1 && area.cols == 1)
                PaintSheetArea(painter, AreaRect(area), sheet_, area, base);
        }
    // A merged block that runs over a page break is drawn whole on each page
    // it touches; the page's clip cuts it.
    for (const SheetBlock& m : sheet_.Merges())
        if (m.row <= lastRow && m.lastRow() >= firstRow && m.row <= usedRows_ && m.col <= usedCols_)
            PaintSheetArea(painter, AreaRect(m), sheet_, m, base);
}

bool SheetPrinter::Print(QPrinter& printer) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    const int width = colLefts_.back() + 1;   // the last border line included
    const double scale = usedCols_ > 0 ? double(page.width()) / width : 1.0;
    // This is the page height in grid pixels, with one pixel kept for the bottom border line that
    // the clip allows.
    const std::vector<int> firsts = PageFirstRows(page.height() / scale - 1);
    for (size_t i = 0; i < firsts.size(); ++i) {
        if (i > 0)
            printer.newPage();
        const int first = firsts[i];
        const int last = i + 1 < firsts.size() ? firsts[i + 1] - 1 : usedRows_;
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -RowTop(first));
        painter.setClipRect(QRect(0, RowTop(first), width, RowTop(last + 1) - RowTop(first) + 1));
        PaintRows(painter, first, last);
        painter.restore();
    }
    painter.end();
    return true;
}

bool PrintSheetToPdf(const Sheet& sheet, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // A file that is written but empty also counts as a failure.
    return SheetPrinter(sheet).Print(printer) && QFileInfo(path).size() > 0;
}

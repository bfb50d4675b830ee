// Printed pages of a sheet: used area, page breaks, width fitting, PDF text.
#include "platform/Sheet.h"
#include "platform/SheetPrinter.h"
#include "support/PdfPages.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Only text decides the used area: borders reaching row 60 count for nothing, and a merge counts
// only through its text. In the fourth case the titled merge across row 1 widens the area to 10
// columns while row 4 sets the rows. In the last case the text sits in a merge of 3 rows by 2
// columns from row 6, so the area reaches row 6+3-1 = 8 and column 2.
TEST(SheetPrinter, TheUsedAreaIsWhereTextsAre)
{
    const struct {
        std::function<void(Sheet&)> fill;
        int rows, cols;
    } cases[] = {
        {[](Sheet&) {}, 0, 0},
        {[](Sheet& s) { s.SetText(5, 3, "x"); }, 5, 3},
        {[](Sheet& s) { s.AddBorders({2, 1, 59, 10}); s.SetText(3, 2, "x"); }, 3, 2},
        {[](Sheet& s) { s.Merge({1, 1, 1, 10}); s.SetText(1, 1, "标题"); s.SetText(4, 2, "x"); }, 4, 10},
        {[](Sheet& s) { s.Merge({6, 1, 3, 2}); s.SetText(6, 1, "并"); }, 8, 2},
    };
    for (const auto& c : cases) {
        Sheet sheet(60, 10);
        c.fill(sheet);
        const SheetPrinter printer(sheet);
        EXPECT_EQ(printer.UsedRows(), c.rows);
        EXPECT_EQ(printer.UsedColumns(), c.cols);
    }
}

TEST(SheetPrinter, RowsRunOnToTheNextPageWhereTheyNoLongerFit)
{
    Sheet sheet(30, 2);
    for (int r = 1; r <= 30; ++r)
        sheet.SetText(r, 1, QString::number(r));
    // Row 12 cannot share a 240-high page with anything, so it forces breaks both before and after
    // itself.
    sheet.SetRowHeight(12, 1000);   // taller than a page: a page of its own
    const SheetPrinter printer(sheet);
    // Ten ordinary rows fill a 240-high page here. Pages start at 1 and at 11, where row 11 is
    // alone because row 12 cannot follow it. Row 12 then has its own page, and the remaining rows
    // start pages at 13 and 23.
    EXPECT_EQ(printer.PageFirstRows(240), (std::vector<int>{1, 11, 12, 13, 23}));
    // A 10000-high page holds all 30 rows, the 1000-high one included, so there is one page and no
    // break.
    EXPECT_EQ(printer.PageFirstRows(10000), (std::vector<int>{1}));
}

TEST(SheetPrinter, LongSheetsGoOnSeveralPagesAndWideOnesFitThePageWidth)
{
    // The temporary folder and the PDF inside it are removed when the test ends.
    QTemporaryDir dir;
    Sheet sheet(400, 20);
    sheet.Merge({1, 1, 1, 20});
    sheet.SetText(1, 1, "长 表 标 题");
    for (int r = 2; r <= 400; ++r) {
        sheet.SetText(r, 1, QStringLiteral("R%1").arg(r));
        sheet.SetText(r, 20, QStringLiteral("E%1").arg(r));
    }
    sheet.AddBorders({2, 1, 399, 20});
    const QString pdf = dir.filePath("long.pdf");
    ASSERT_TRUE(PrintSheetToPdf(sheet, pdf));
    const int pages = PdfPageCount(pdf);
    EXPECT_GT(pages, 1);
    // Blanks are dropped before matching, because the title's spaced characters and the PDF text
    // extraction both put spaces where the checks expect none.
    const QString first = WithoutBlanks(PdfText(pdf, 1));
    EXPECT_TRUE(first.contains("长表标题"));
    // Column 20 on the first page shows the wide sheet is scaled to the page width instead of
    // spilling its last columns onto further pages.
    EXPECT_TRUE(first.contains("E2"));
    EXPECT_FALSE(first.contains("R400"));
    EXPECT_TRUE(WithoutBlanks(PdfText(pdf, pages)).contains("E400"));
    // Every row is printed exactly once.
    const QString all = PdfText(pdf);
    // The word-boundary pattern keeps R2 from matching R23 or R234, so a count of one means the
    // row was neither dropped nor repeated across a break.
    for (int r : {2, 57, 123, 399})
        EXPECT_EQ(all.count(QRegularExpression(QStringLiteral("\\bR%1\\b").arg(r))), 1) << r;
}

TEST(SheetPrinter, AnEmptySheetPrintsABlankPage)
{
    QTemporaryDir dir;
    const Sheet sheet(10, 10);
    const QString pdf = dir.filePath("empty.pdf");
    ASSERT_TRUE(PrintSheetToPdf(sheet, pdf));
    EXPECT_EQ(PdfPageCount(pdf), 1);
    // A sheet with no text still yields exactly one page, and that page carries no text.
    EXPECT_TRUE(WithoutBlanks(PdfText(pdf)).isEmpty());
}

TEST(SheetPrinter, AnUnwritablePdfIsReported)
{
    const Sheet sheet(2, 2);
    // A PDF path inside a folder that does not exist cannot be written, so the print reports
    // false.
    EXPECT_FALSE(PrintSheetToPdf(sheet, "/nonexistent-folder/x.pdf"));
}

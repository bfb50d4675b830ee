/*
 * Tests the sheet model, which stores text and style per cell using 1-based rows and columns,
 * grows rows when writes land below the last row, and keeps merges together with an index that
 * finds the merge of any cell. Content changes reach views through dataChanged and
 * ContentsChanged, and presentation changes do not. UpdateBatch holds these signals back until the
 * outermost batch ends. Every path is clamped to SheetLimits. Rollback snapshots the sheet so a
 * failed command can restore it. TextSignals records the signals, and SheetState captures a whole
 * sheet so two moments can be compared.
 */
#include "platform/Sheet.h"
#include "platform/SheetLimits.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

TEST(Sheet, ReadsBackWhatWasWrittenAndNothingElse)
{
    Sheet sheet(5, 3);
    sheet.SetText(2, 3, "1086.603");
    EXPECT_EQ(sheet.Text(2, 3), "1086.603");
    EXPECT_EQ(sheet.Text(2, 2), "");
    // Row 0 and row 9 lie outside this 5 by 3 sheet, and reading there gives an empty text rather
    // than failing.
    EXPECT_EQ(sheet.Text(0, 1), "");
    EXPECT_EQ(sheet.Text(9, 9), "");
}

TEST(Sheet, WritesBeyondTheLastRowGrowTheSheetWithItsStyle)
{
    Sheet sheet(3, 2);
    // The block covers rows 2-3, so the last row carries borders. Row 5, added by the later write,
    // has the same bordered style.
    sheet.AddBorders({2, 1, 2, 2});
    sheet.SetText(6, 2, "x");
    EXPECT_EQ(sheet.RowCount(), 6);
    EXPECT_EQ(sheet.Text(6, 2), "x");
    EXPECT_EQ(sheet.Style(5, 1).borders, BorderEdge::All);
    // A column outside the sheet never lands in another cell.
    sheet.SetText(1, 3, "lost");
    // Column 3 is past the sheet's two columns and column 0 is before the first, so both writes
    // are dropped.
    sheet.SetText(1, 0, "lost");
    for (int r = 1; r <= sheet.RowCount(); ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_NE(sheet.Text(r, c), "lost");
}

TEST(Sheet, ReportsContentChangesButNotPresentation)
{
    Sheet sheet(4, 4);
    QSignalSpy changed(&sheet, &Sheet::ContentsChanged);
    // Colour and merges are presentation, so neither one counts as a content change.
    sheet.SetTextColour({1, 1, 4, 4}, 255);
    sheet.Merge({1, 1, 1, 4});
    EXPECT_EQ(changed.count(), 0);
    sheet.SetText(2, 2, "a");
    sheet.SetText(2, 2, "a");  // the same text is no change
    EXPECT_EQ(changed.count(), 1);
    // Clearing removes text only: the colour 255 set earlier survives, and the cleared text is one
    // change.
    sheet.ClearBlock({1, 1, 4, 4});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(sheet.Text(2, 2), "");
    EXPECT_EQ(sheet.Style(2, 2).textColour, 255);
}

TEST(Sheet, InsertRowsShiftsCellsAndMerges)
{
    Sheet sheet(4, 2);
    sheet.SetText(3, 1, "third");
    sheet.Merge({3, 1, 1, 2});
    // Two rows go in before row 2, so the text and merge at row 3 move to row 5 and the row count
    // goes from 4 to 6.
    sheet.InsertRows(2, 2);
    EXPECT_EQ(sheet.RowCount(), 6);
    EXPECT_EQ(sheet.Text(5, 1), "third");
    ASSERT_EQ(sheet.Merges().size(), 1);
    EXPECT_EQ(sheet.Merges().first(), (SheetBlock{5, 1, 1, 2}));
}

TEST(Sheet, MergeReplacesOverlapsAndUnmergeFindsTheBlock)
{
    Sheet sheet(5, 5);
    sheet.Merge({1, 1, 1, 5});
    // The new block covers rows 1-2 and columns 2-3, which overlaps the title, so the title is
    // dropped. Cell (2,3) lies inside the remaining block, so Unmerge finds it from there.
    sheet.Merge({1, 2, 2, 2});
    ASSERT_EQ(sheet.Merges().size(), 1);
    sheet.Unmerge(2, 3);
    EXPECT_TRUE(sheet.Merges().isEmpty());
}

TEST(Sheet, RemovingBordersClearsTheSharedEdgesOfNeighbours)
{
    Sheet sheet(3, 3);
    sheet.AddBorders({1, 1, 3, 3});
    // Cell (2,2) shares its left edge with (2,1) and its top edge with (1,2), so those neighbours
    // lose their Right and Bottom edges. The corner cell (1,1) shares nothing and keeps every
    // edge.
    sheet.RemoveBorders({2, 2, 1, 1});
    EXPECT_EQ(sheet.Style(2, 2).borders, 0);
    EXPECT_EQ(sheet.Style(2, 1).borders & BorderEdge::Right, 0);
    EXPECT_EQ(sheet.Style(1, 2).borders & BorderEdge::Bottom, 0);
    EXPECT_EQ(sheet.Style(1, 1).borders, BorderEdge::All);
}

TEST(Sheet, ABlockCopiesAsTabSeparatedRowsAndPastesBack)
{
    Sheet sheet(6, 3);
    sheet.SetText(2, 1, "a");
    sheet.SetText(3, 2, "b");
    // The cells are joined by tabs within a row and by newlines between rows, with no trailing
    // newline. Empty cells still leave their tab.
    EXPECT_EQ(sheet.BlockText({2, 1, 2, 2}), "a\t\n\tb");
    // Beyond the sheet the block is clipped.
    EXPECT_EQ(sheet.BlockText({6, 3, 2, 2}), "");
    // The copied 2 by 2 block lands at row 5, column 2, so "a" reaches (5,2) and "b" reaches
    // (6,3).
    sheet.PasteRows(5, 2, Sheet::TextRows(sheet.BlockText({2, 1, 2, 2})));
    EXPECT_EQ(sheet.Text(5, 2), "a");
    EXPECT_EQ(sheet.Text(6, 3), "b");
    // Past the last row the sheet grows rather than losing cells; past the
    // last column the cells are dropped, never wrapped into another.
    sheet.PasteRows(6, 2, {{"x", "y", "lost"}, {"z"}});
    // In the first pasted row, "x" goes to (6,2) and "y" to (6,3), while "lost" would need column
    // 4 and is dropped. The second row grows the sheet to row 7.
    EXPECT_EQ(sheet.RowCount(), 7);
    EXPECT_EQ(sheet.Text(6, 3), "y");
    EXPECT_EQ(sheet.Text(7, 1), "");
    EXPECT_EQ(sheet.Text(7, 2), "z");
}

TEST(Sheet, TextRowsReadWhatSpreadsheetsPutOnTheClipboard)
{
    const struct {
        const char* text;
        std::vector<QStringList> rows;
    } cases[] = {
        {"", {}},
        {"1\t2\n3\t4", {{"1", "2"}, {"3", "4"}}},
        {"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}},   // a spreadsheet's final line break
        {"1\t\t3\n\n5", {{"1", "", "3"}, {""}, {"5"}}},
        {"\"two\nlines\"\t\"say \"\"hi\"\"\"", {{"two\nlines", "say \"hi\""}}},
        {"\"open\tx", {{"\"open", "x"}}},                  // quotes that never close are text
        {"5\"\t\"a\"b", {{"5\"", "\"a\"b"}}},
    };
    // Cells may be quoted. Inside quotes, a doubled quote is one quote character, and tabs and
    // newlines belong to the cell. A quote that never closes, or one that does not open the cell,
    // is plain text. A trailing line break adds no row, while an empty line in the middle is a row
    // with one empty cell.
    for (const auto& c : cases)
        EXPECT_EQ(Sheet::TextRows(QString::fromUtf8(c.text)), c.rows) << c.text;
    // What a block copy writes reads back cell for cell.
    Sheet sheet(2, 3);
    // The texts hold a tab, quotes, a newline and an empty string, so BlockText has to quote them
    // for TextRows to split them back correctly.
    const QString odd[] = {"a\tb", "\"q\"", "line\nbreak", "", "°′″", "x"};
    for (int i = 0; i < 6; ++i)
        sheet.SetText(1 + i / 3, 1 + i % 3, odd[i]);
    const std::vector<QStringList> rows = Sheet::TextRows(sheet.BlockText({1, 1, 2, 3}));
    EXPECT_EQ(rows, (std::vector<QStringList>{{odd[0], odd[1], odd[2]}, {odd[3], odd[4], odd[5]}}));
}

namespace {

// The text changes the sheet has told its views about: one block per signal.
struct TextSignals {
    explicit TextSignals(Sheet& sheet) : data(&sheet, &Sheet::dataChanged), contents(&sheet, &Sheet::ContentsChanged) {}
    SheetBlock Block(int i) const
    {
        const auto from = data.at(i).at(0).value<QModelIndex>();
        const auto to = data.at(i).at(1).value<QModelIndex>();
        // The 0-based index range converts to a 1-based {row, column, rows, columns} block. For
        // example, (0,0) to (5,3) becomes {1,1,6,4}.
        return {from.row() + 1, from.column() + 1, to.row() - from.row() + 1, to.column() - from.column() + 1};
    }
    QSignalSpy data;
    QSignalSpy contents;
};

}  // namespace

TEST(SheetBatch, ReportsAllItsChangesOnceAtTheEnd)
{
    Sheet sheet(4, 4);
    sheet.SetText(1, 4, "old");
    TextSignals told(sheet);
    {
        // Batches nest, and only the end of the outermost one emits the signals.
        const Sheet::UpdateBatch batch(sheet);
        sheet.SetText(2, 2, "a");
        {
            const Sheet::UpdateBatch inner(sheet);
            sheet.SetText(6, 3, "grown");  // rows are added at once
            sheet.ClearBlock({1, 1, 1, 4});
        }
        EXPECT_EQ(told.data.count(), 0);
        EXPECT_EQ(told.contents.count(), 0);
        EXPECT_EQ(sheet.Text(2, 2), "a");
        // The rows are added during the batch, even though the signal waits for the batch to end.
        EXPECT_EQ(sheet.RowCount(), 6);
        EXPECT_EQ(sheet.Text(1, 4), "");
    }
    ASSERT_EQ(told.data.count(), 1);
    // A single signal covers the union of (2,2), (6,3) and row 1 columns 1-4.
    EXPECT_EQ(told.Block(0), (SheetBlock{1, 1, 6, 4}));  // rows 1-6, the cleared row's 4 columns
    EXPECT_EQ(told.contents.count(), 1);
}

TEST(SheetBatch, SaysNothingWhenNothingChanged)
{
    Sheet sheet(3, 3);
    sheet.SetText(1, 1, "same");
    TextSignals told(sheet);
    {
        const Sheet::UpdateBatch batch(sheet);
        sheet.SetText(1, 1, "same");
        sheet.ClearBlock({2, 1, 2, 3});
        // A write of empty text below the sheet neither grows it nor counts as a change.
        sheet.SetText(9, 1, "");  // an empty text below the sheet adds no rows
    }
    EXPECT_EQ(told.data.count(), 0);
    EXPECT_EQ(told.contents.count(), 0);
    EXPECT_EQ(sheet.RowCount(), 3);
}

TEST(SheetBatch, InsertedRowsDoNotShiftTheChangesReportedBeforeThem)
{
    Sheet sheet(4, 2);
    TextSignals told(sheet);
    const Sheet::UpdateBatch batch(sheet);
    sheet.SetText(2, 1, "x");
    // The insert reports the pending change at its old place, row 2, before the rows shift, even
    // though the batch is still open. The text itself now reads at row 4.
    sheet.InsertRows(1, 2);
    ASSERT_EQ(told.data.count(), 1);
    EXPECT_EQ(told.Block(0), (SheetBlock{2, 1, 1, 1}));
    EXPECT_EQ(sheet.Text(4, 1), "x");
}

// No path grows a sheet past its limits: writes, inserts and pastes beyond
// them are cut off, and a wide sheet has fewer rows to grow into.
TEST(Sheet, NeverGrowsPastItsLimits)
{
    const int last = SheetLimits::MaxRows;
    const struct {
        const char* name;
        int cols;
        std::function<void(Sheet&)> grow;
        int rows;
    } cases[] = {
        {"a write one row beyond", 1, [&](Sheet& s) { s.SetText(last + 1, 1, "x"); }, 3},
        {"a write into the last row", 1, [&](Sheet& s) { s.SetText(last, 1, "x"); }, last},
        {"an insert of every int", 1, [](Sheet& s) { s.InsertRows(2, INT_MAX); }, last},
        {"a paste over the last row",
         1,
         [&](Sheet& s) {
             // The three rows copied are "a", "b" and an empty cell. After the insert the sheet
             // has last-1 rows, so pasting at row last keeps only the first row and the sheet
             // stops exactly at the limit.
             const auto rows = Sheet::TextRows(s.BlockText({1, 1, 3, 1}));
             s.InsertRows(2, last - 4);
             s.PasteRows(last, 1, rows);
         },
         last},
        {"a wide sheet's write beyond its cells", 256,
         [](Sheet& s) { s.SetText(static_cast<int>(SheetLimits::MaxCells / 256) + 1, 1, "x"); }, 3},
        {"more columns than any sheet", 100000, [](Sheet&) {}, 3},
    };
    for (const auto& c : cases) {
        Sheet sheet(3, c.cols);
        sheet.SetText(1, 1, "a");
        sheet.SetText(2, 1, "b");
        c.grow(sheet);
        EXPECT_EQ(sheet.RowCount(), c.rows) << c.name;
        EXPECT_LE(sheet.ColumnCount(), SheetLimits::MaxColumns) << c.name;
        EXPECT_EQ(sheet.Text(1, 1), "a") << c.name;
    }
    // A sheet asked for twice the row limit is built with MaxRows rows.
    Sheet full(SheetLimits::MaxRows * 2, 1);
    EXPECT_EQ(full.RowCount(), SheetLimits::MaxRows);
}

// The merge index answers for every cell after each kind of change.
TEST(Sheet, FindsTheMergeOfEveryCellAfterEachChange)
{
    Sheet sheet(8, 6);
    sheet.Merge({1, 1, 1, 6});
    sheet.Merge({3, 2, 3, 2});
    // An unmerged cell maps to a zero-size block at itself, so a single comparison covers both
    // merged and unmerged cells.
    const auto mergeOf = [&](int r, int c) {
        const SheetBlock* m = sheet.MergeAt(r, c);
        return m ? *m : SheetBlock{r, c, 0, 0};
    };
    EXPECT_EQ(mergeOf(1, 6), (SheetBlock{1, 1, 1, 6}));
    EXPECT_EQ(mergeOf(5, 3), (SheetBlock{3, 2, 3, 2}));
    EXPECT_EQ(mergeOf(2, 2), (SheetBlock{2, 2, 0, 0}));
    // The new block overlaps rows 3-5, columns 2-3 at (4,3), so the older block is removed and
    // (5,3) is left unmerged.
    sheet.Merge({4, 3, 1, 3});  // replaces the block it overlaps
    EXPECT_EQ(mergeOf(5, 3), (SheetBlock{5, 3, 0, 0}));
    EXPECT_EQ(mergeOf(4, 5), (SheetBlock{4, 3, 1, 3}));
    // The insert moves the row 4 block to row 6 but leaves the title on row 1 where it is. Cell
    // (4,5) now falls outside any merge.
    sheet.InsertRows(2, 2);
    EXPECT_EQ(mergeOf(6, 5), (SheetBlock{6, 3, 1, 3}));
    EXPECT_EQ(mergeOf(1, 4), (SheetBlock{1, 1, 1, 6}));
    EXPECT_EQ(mergeOf(4, 5), (SheetBlock{4, 5, 0, 0}));
    sheet.Unmerge(1, 3);
    EXPECT_EQ(mergeOf(1, 1), (SheetBlock{1, 1, 0, 0}));
    EXPECT_EQ(mergeOf(6, 3), (SheetBlock{6, 3, 1, 3}));
    Sheet copy(1, 1);
    // Assign brings the merge index along with the merges, so the copy answers MergeAt at once.
    copy.Assign(sheet);
    ASSERT_NE(copy.MergeAt(6, 4), nullptr);
    EXPECT_EQ(*copy.MergeAt(6, 4), (SheetBlock{6, 3, 1, 3}));
}

TEST(Sheet, ReplacingMergesRefusesOverlapsAndBlocksOutside)
{
    Sheet sheet(5, 5);
    sheet.Merge({1, 1, 1, 5});
    const QList<SheetBlock> before = sheet.Merges();
    // The first list overlaps at (3,2), the second runs past column 5, and the third has zero
    // rows. A rejected list leaves the earlier merges and index untouched.
    EXPECT_FALSE(sheet.ReplaceMerges({{2, 1, 2, 2}, {3, 2, 1, 2}}));
    EXPECT_FALSE(sheet.ReplaceMerges({{4, 4, 2, 3}}));
    EXPECT_FALSE(sheet.ReplaceMerges({{2, 2, 0, 2}}));
    EXPECT_EQ(sheet.Merges(), before);
    ASSERT_NE(sheet.MergeAt(1, 5), nullptr);
    EXPECT_TRUE(sheet.ReplaceMerges({{2, 1, 2, 2}, {3, 3, 1, 1}, {5, 4, 1, 2}}));
    // The 1 by 1 block is accepted but not stored, and the old title merge is gone.
    EXPECT_EQ(sheet.Merges(), (QList<SheetBlock>{{2, 1, 2, 2}, {5, 4, 1, 2}}));
    EXPECT_EQ(sheet.MergeAt(1, 5), nullptr);
}

// Presentation values stay within what a grid file holds.
TEST(Sheet, KeepsPresentationValuesWithinTheirLimits)
{
    Sheet sheet(3, 3);
    // Out-of-range values are clamped, not refused. The expected results are: text colour to 0,
    // back colour to -1, font size and column width to their maxima, a negative height to 0,
    // borders -1 to All, and alignment to 0.
    sheet.SetTextColour({1, 1, 1, 1}, -5);
    sheet.SetBackColour({1, 1, 1, 1}, INT_MIN);
    sheet.SetFontSize({1, 1, 1, 1}, INT_MAX);
    sheet.SetRowHeight(1, -1);
    sheet.SetColumnWidth(1, INT_MAX);
    CellStyle odd;
    odd.borders = -1;
    odd.alignment = -9;
    sheet.SetCellStyle(2, 2, odd);
    EXPECT_EQ(sheet.Style(1, 1).textColour, 0);
    EXPECT_EQ(sheet.Style(1, 1).backColour, -1);
    EXPECT_EQ(sheet.Style(1, 1).fontSize, SheetLimits::MaxStyleValue);
    EXPECT_EQ(sheet.RowHeight(1), 0);
    EXPECT_EQ(sheet.ColumnWidth(1), SheetLimits::MaxSize);
    EXPECT_EQ(sheet.Style(2, 2).borders, BorderEdge::All);
    EXPECT_EQ(sheet.Style(2, 2).alignment, 0);
}

// A loader builds the sheet straight from the cells it read.
TEST(Sheet, IsBuiltFromItsCellsOnlyWhenTheyFit)
{
    // The cell list carries text at its first and last cells and an overflowing font size at the
    // last, so a refused build shows up as an empty (1,1).
    const auto cells = [](size_t count) {
        SheetCells c(count);
        c.front().text = QStringLiteral("首");
        c.back().text = QStringLiteral("末");
        c.back().style.fontSize = INT_MAX;
        return c;
    };
    Sheet fits(2, 3, cells(6));
    EXPECT_EQ(fits.Text(1, 1), "首");
    EXPECT_EQ(fits.Text(2, 3), "末");
    EXPECT_EQ(fits.Style(2, 3).fontSize, SheetLimits::MaxStyleValue);

    const struct {
        const char* name;
        int rows, cols;
        size_t count;
        int keptRows;
    } refused[] = {
        {"too few cells", 2, 3, 5, 2},
        {"too many cells", 2, 3, 7, 2},
        {"rows beyond the limit", SheetLimits::MaxRows + 1, 1, SheetLimits::MaxRows + 1, SheetLimits::MaxRows},
    };
    for (const auto& c : refused) {
        // When the cell count does not match rows times columns, or the rows exceed the limit, the
        // cells are ignored. The sheet still keeps its rows, capped at MaxRows.
        Sheet sheet(c.rows, c.cols, cells(c.count));
        EXPECT_EQ(sheet.RowCount(), c.keptRows) << c.name;
        EXPECT_EQ(sheet.Text(1, 1), "") << c.name;
    }
}

namespace {

// Everything a sheet holds, cell by cell, for comparing two moments.
struct SheetState {
    explicit SheetState(const Sheet& s) : rows(s.RowCount()), cols(s.ColumnCount()), merges(s.Merges())
    {
        for (int r = 1; r <= rows; ++r) {
            heights.push_back(s.RowHeight(r));
            for (int c = 1; c <= cols; ++c)
                cells.push_back(s.Cell(r, c));
        }
        for (int c = 1; c <= cols; ++c)
            widths.push_back(s.ColumnWidth(c));
    }
    // The defaulted comparison checks every member, so any difference in size, merges, cells,
    // heights or widths makes two states unequal.
    bool operator==(const SheetState&) const = default;
    int rows, cols;
    QList<SheetBlock> merges;
    std::vector<SheetCell> cells;
    std::vector<int> heights, widths;
};

// A small grid as a window leaves it: texts, colours, borders, a merged
// title, sizes.
void FillSample(Sheet& sheet)
{
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            sheet.SetText(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    sheet.Merge({1, 1, 1, 3});
    // The colour and borders both cover rows 2-4, so the title row keeps its default style.
    sheet.SetTextColour({2, 1, 3, 3}, 0xFF0000);
    sheet.AddBorders({2, 1, 3, 3});
    sheet.SetRowHeight(2, 30);
    sheet.SetColumnWidth(3, 90);
}

}  // namespace

// A command that fails part way leaves the grid as it was, whatever it had
// changed before: every kind of change, and changes whose undo depends on
// the order (rows inserted above a cell written later, a whole sheet
// assigned between writes).
TEST(SheetRollback, PutsBackEveryKindOfChange)
{
    const struct {
        const char* name;
        std::function<void(Sheet&)> change;
    } cases[] = {
        {"texts written and cleared", [](Sheet& s) {
             s.SetText(2, 2, "new");
             s.SetText(2, 2, "newer");
             s.ClearBlock({3, 1, 2, 3});
         }},
        {"rows grown by writes, as a compute does", [](Sheet& s) {
             // Even with its signals batched, every write is still undone, including the rows
             // grown to 500.
             const Sheet::UpdateBatch batch(s);
             for (int r = 3; r <= 500; ++r)
                 s.SetText(r, 1, QString::number(r));
         }},
        {"presentation values", [](Sheet& s) {
             s.SetTextColour({1, 1, 4, 3}, 0x0000FF);
             s.SetWordWrap({2, 2, 1, 1}, true);
             s.RemoveBorders({3, 2, 1, 1});
             s.SetCellStyle(4, 3, CellStyle{.fontSize = 20});
             s.SetRowHeight(2, 5);
             s.SetColumnWidth(1, 5);
         }},
        {"merges", [](Sheet& s) {
             s.Unmerge(1, 2);
             s.Merge({3, 2, 2, 2});
         }},
        {"rows inserted, then cells written above and below them", [](Sheet& s) {
             s.InsertRows(2, 3);
             s.SetText(1, 1, "above");
             s.SetText(6, 1, "shifted");
             s.SetText(12, 2, "grown");
             // Inserting at RowCount()+1 appends the rows below the last one.
             s.InsertRows(s.RowCount() + 1, 2);
         }},
        {"a whole sheet assigned between writes", [](Sheet& s) {
             s.SetText(2, 1, "before");
             s.SetText(9, 1, "grown before");
             Sheet other(2, 5);
             other.SetText(1, 5, "other");
             // Assign changes the shape to 2 by 5 and the later write grows it again. Restore must
             // still return the sheet to 4 by 3.
             s.Assign(other);
             s.SetText(7, 5, "after");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet(4, 3);
        FillSample(sheet);
        const SheetState before(sheet);
        Sheet::Rollback rollback(sheet);
        c.change(sheet);
        // Each case has to change something, or an equal state after Restore would prove nothing.
        ASSERT_NE(SheetState(sheet), before);
        // The spy starts after the change, so it counts only what Restore emits, which is one
        // ContentsChanged.
        QSignalSpy told(&sheet, &Sheet::ContentsChanged);
        rollback.Restore();
        EXPECT_EQ(SheetState(sheet), before);
        EXPECT_EQ(told.count(), 1);
        // The merge index is rebuilt with the merges.
        ASSERT_NE(sheet.MergeAt(1, 3), nullptr);
        EXPECT_EQ(*sheet.MergeAt(1, 3), (SheetBlock{1, 1, 1, 3}));
        // Only the merges case ever merged (3,2), and the rebuilt index must forget that merge.
        EXPECT_EQ(sheet.MergeAt(3, 2), nullptr);
    }
}

// Only the outermost rollback answers for the sheet; one that ends without
// a restore keeps every change.
TEST(SheetRollback, AnInnerRollbackAndOneNotRestoredKeepTheChanges)
{
    Sheet sheet(4, 3);
    FillSample(sheet);
    const SheetState before(sheet);
    {
        Sheet::Rollback outer(sheet);
        sheet.SetText(2, 2, "outer");
        {
            Sheet::Rollback inner(sheet);
            sheet.SetText(6, 1, "inner");
            // A Restore on an inner rollback undoes nothing, while the outer one still undoes both
            // writes.
            inner.Restore();
        }
        EXPECT_EQ(sheet.Text(6, 1), "inner");
        outer.Restore();
    }
    EXPECT_EQ(SheetState(sheet), before);
    {
        // A rollback that goes out of scope without Restore keeps the changes.
        const Sheet::Rollback kept(sheet);
        sheet.SetText(2, 2, "kept");
    }
    EXPECT_EQ(sheet.Text(2, 2), "kept");
}

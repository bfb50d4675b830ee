/*
 * Checks the in-memory workbook model on its own: how a cell address such as "b7" parses to a row
 * and a column, and how a sheet stores text. Clearing a cell with empty text removes it from the
 * cell map instead of storing an empty entry. A text longer than SpreadsheetMaxTextLength is
 * refused and leaves the sheet unchanged.
 */
#include "drivers/standins/SpreadsheetWorkbook.h"

#include <gtest/gtest.h>

namespace {

// One address with the row and column it should parse to, or nullopt where it must be refused.
struct AddressCase {
    const char* address;
    std::optional<SpreadsheetCellRef> expected;
};

TEST(SpreadsheetWorkbook, CellAddresses)
{
    // Column letters count in base 26: aa is 26 + 1 = 27, and xfd is 24·676 + 6·26 + 4 = 16384,
    // the last column. The last row is 1048576, so xfe and row 1048577 are refused, as are missing
    // parts, stray characters and a row too long to fit.
    const AddressCase cases[] = {
        {"a1", SpreadsheetCellRef{1, 1}},
        {"i12", SpreadsheetCellRef{12, 9}},
        {"B7", SpreadsheetCellRef{7, 2}},
        {"aa3", SpreadsheetCellRef{3, 27}},
        {"xfd1048576", SpreadsheetCellRef{1048576, 16384}},
        {"", std::nullopt},
        {"a", std::nullopt},
        {"7", std::nullopt},
        {"a0", std::nullopt},
        {"xfe1", std::nullopt},
        {"a1048577", std::nullopt},
        {"a99999999999999999999", std::nullopt},
        {"a-1", std::nullopt},
        {"a1b", std::nullopt},
        {" a1", std::nullopt},
        {"表1", std::nullopt},
    };
    for (const AddressCase& c : cases)
        EXPECT_EQ(ParseCellAddress(QString::fromUtf8(c.address)), c.expected) << c.address;
}

TEST(SpreadsheetWorkbook, EmptyTextClearsAndOverlongTextIsRefused)
{
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    SpreadsheetSheet& sheet = *book.ActiveSheet();
    EXPECT_EQ(sheet.name, "Sheet1");
    EXPECT_TRUE(sheet.SetText(2, 3, "K0+020"));
    EXPECT_EQ(sheet.Text(2, 3), "K0+020");
    EXPECT_TRUE(sheet.SetText(2, 3, QString()));
    EXPECT_TRUE(sheet.cells.empty());
    // One character too many is refused, and no cell is created.
    EXPECT_FALSE(sheet.SetText(1, 1, QString(SpreadsheetMaxTextLength + 1, u'x')));
    EXPECT_TRUE(sheet.cells.empty());
}

}  // namespace

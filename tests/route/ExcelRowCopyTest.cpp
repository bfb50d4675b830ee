/*
 * Checks the helpers that copy sheet rows to a workbook. ExcelAddress forms a lower-case column
 * letter followed by the row number. ExcelCopyRowCount decides from column 3 how many rows to
 * copy.
 */
#include "platform/Sheet.h"
#include "route/ExcelRowCopy.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

TEST(ExcelRowCopy, AddressesAreLowerCaseLettersAndTheRow)
{
    EXPECT_EQ(ExcelAddress(1, 1), "a1");
    EXPECT_EQ(ExcelAddress(9, 12), "i12");
}

// The copy ends before the first two rows in a row with column 3 empty.
TEST(ExcelRowCopy, RowCountFollowsColumnThree)
{
    // Counts start at row 2: filled rows 2 to 8 give 7.
    const struct {
        const char* name;
        std::vector<int> filledRows;
        int count;
    } cases[] = {
        {"empty grid", {}, 0},
        {"one table", {2, 3, 4, 5}, 4},
        {"one blank row between runs is copied", {2, 3, 4, 5, 7, 8}, 7},
        {"two blank rows end the copy", {2, 3, 4, 5, 8}, 4},
        {"empty row 2 before a filled row 3", {3}, 2},
        {"filled to the last row", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 9},
    };
    for (const auto& c : cases) {
        // Only column 3 is filled, because it is the only column the count reads.
        Sheet grid(10, 10);
        for (int row : c.filledRows)
            grid.SetText(row, 3, QStringLiteral("y"));
        EXPECT_EQ(ExcelCopyRowCount(grid), c.count) << c.name;
    }
}

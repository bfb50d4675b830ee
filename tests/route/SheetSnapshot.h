#pragma once
// A grid's cells before a command, to show that a refused run changed none.

#include "platform/Sheet.h"

#include <gtest/gtest.h>

struct SheetSnapshot {
    explicit SheetSnapshot(const Sheet& grid) { before.Assign(grid); }

    ::testing::AssertionResult Unchanged(const Sheet& grid) const
    {
        if (grid.RowCount() != before.RowCount() || grid.ColumnCount() != before.ColumnCount())
            return ::testing::AssertionFailure() << "size " << grid.RowCount() << "x" << grid.ColumnCount();
        if (grid.Merges() != before.Merges())
            return ::testing::AssertionFailure() << "merges changed";
        for (int r = 1; r <= grid.RowCount(); ++r)
            for (int c = 1; c <= grid.ColumnCount(); ++c)
                if (!(grid.Cell(r, c) == before.Cell(r, c)))
                    return ::testing::AssertionFailure() << "cell " << r << "," << c << " now "
                                                         << grid.Text(r, c).toStdString();
        return ::testing::AssertionSuccess();
    }

    Sheet before{1, 1};
};

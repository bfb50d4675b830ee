#pragma once
// A grid's cells before a command, to show that a refused run changed none,
// and the one message it showed.

#include "platform/ScriptedUi.h"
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

// One message whose text starts with `text`, after the sound `sound` alone
// (no sound when null).
inline ::testing::AssertionResult RefusedWith(const ScriptedUi& ui, const char* text, const char* sound)
{
    if (ui.messages.size() != 1 || !ui.messages[0].text.startsWith(QString::fromUtf8(text)))
        return ::testing::AssertionFailure() << ui.messages.size() << " messages";
    if (ui.sounds != (sound ? QStringList{QString::fromUtf8(sound)} : QStringList{}))
        return ::testing::AssertionFailure() << "sounds " << ui.sounds.join(' ').toStdString();
    return ::testing::AssertionSuccess();
}

#pragma once
// The messages of an input cell that a compute cannot read; each names the
// cell, so the surveyor finds it in a full grid.

#include <QString>

struct CellMessage {
    QString text;
    QString caption;
};

// An angle cell that is not an angle.
CellMessage UnreadableAngleMessage(int row, int col);
// A number cell that is not a number.
CellMessage UnreadableNumberMessage(int row, int col);
// A cell the compute needs, left empty.
CellMessage EmptyCellMessage(int row, int col);

// What a run that would write numbers too large for a cell (or no number at
// all) says.
QString ResultsOutOfRangeText();
// The same for the results of one row, which is named.
CellMessage RowResultsOutOfRangeMessage(int row);

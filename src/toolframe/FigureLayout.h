#pragma once
// Fixed figures that lie over the grid keep the place the window gives them,
// but on a narrow screen they must neither run past the grid nor hide the
// cells a tool writes its results into.

#include <QRect>

class QLabel;
class SheetView;

// Below this width a shrunk figure can no longer be read.
constexpr int MinimumFigureWidth = 200;
// Space left between a column's border line and a figure moved beside it.
constexpr int FigureGap = 2;

// The grid's x, in its parent's coordinates, just right of column `column`
// (1-based), and just right of the cells (inside the frame and scroll bar).
int GridColumnRight(SheetView& view, int column);
int GridCellsRight(SheetView& view);
// The grid's y, in its parent's coordinates, just below row `row` (1-based).
int GridRowBottom(SheetView& view, int row);

// The box for a figure wanted at `wanted`: its left edge moved to `clearOf`
// where it would start left of it, and its size scaled down, aspect kept, so
// that it ends by `right`. `wanted` itself where the fitted figure would be
// narrower than MinimumFigureWidth.
QRect FitFigure(QRect wanted, int clearOf, int right);

// Shows the label's picture over `box`, smoothly scaled where it is smaller;
// the label keeps the whole picture for printing.
void ShowFigure(QLabel& label, QRect box);

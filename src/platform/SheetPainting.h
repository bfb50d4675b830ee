#pragma once
// How a sheet's presentation values look, in one place for the grid view and
// the printed pages: sizes in the grid's pixels, fonts, alignment, colours and
// the border lines of a cell or merged block.

#include "platform/Sheet.h"

#include <QColor>
#include <QFont>
#include <QRect>

class QPainter;

namespace SheetLook {
constexpr int DefaultRowHeight = 24;
constexpr int DefaultColumnWidth = 100;
constexpr int TextPadding = 3;
// The smallest size a text is shrunk to so that it fits its cell.
constexpr int MinimumTextPixels = 8;
// The tallest row and widest column drawn: the view's geometry is in int
// pixels, and every row of the largest sheet at this height still fits.
constexpr int MaxSectionPixels = 4096;
}  // namespace SheetLook

// Row height and column width in pixels (the grid's own values are pixels),
// at most SheetLook::MaxSectionPixels.
int RowHeightPixels(const Sheet& sheet, int row);
int ColumnWidthPixels(const Sheet& sheet, int col);

// Point size of the grid's font-size value: 44 reads as 10 points, 70 as a
// 16-point title; 0 keeps the base font.
double FontPointSize(int gridFontSize, double basePointSize);
// The font of a cell, sized in pixels so that it scales with a painter's
// transform; text style 1 is bold, 2 semi-bold.
QFont CellFont(const CellStyle& style, const QFont& base);
// The font, made smaller down to SheetLook::MinimumTextPixels when needed,
// with which the text (what ShownText keeps of it) fits the box when drawn
// with the flags.
QFont FittedFont(const QFont& font, const QRect& box, int flags, const QString& text);
// How many characters a box can show at the smallest size (at most two
// pixels a character, eight a line), and the start of a text that it keeps:
// drawing or measuring more of a long text only costs time.
qsizetype ShownLength(const QRect& box);
QString ShownText(const QString& text, const QRect& box);
// Alignment value 5 centres the text, 4 and the default put it left, both
// vertically centred.
Qt::Alignment CellAlignment(const CellStyle& style);
// Data formats (5 number, 10 text) need no drawing of their own: a cell's
// value is always its text, shown as written.

// A colour reference (blue-green-red order).
QColor ColourOf(int colourReference);

// The cell or merged block that the cell (row, col) belongs to.
SheetBlock AreaOf(const Sheet& sheet, int row, int col);
// The edges to draw inside an area's rectangle: its own left and top edges on
// the sheet's outer border, and its right and bottom edges when it or the
// neighbour beyond has them. A shared edge is drawn once, by the cell before it.
int VisibleEdges(const Sheet& sheet, const SheetBlock& area);

// Paints one cell or merged block: background, text, border lines.
void PaintSheetArea(QPainter& painter, const QRect& rect, const Sheet& sheet, const SheetBlock& area,
                    const QFont& base);

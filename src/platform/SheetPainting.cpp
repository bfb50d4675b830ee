#include "platform/SheetPainting.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr double PointsPerGridFontUnit = 10.0 / 44.0;
constexpr double PixelsPerPoint = 96.0 / 72.0;

double BasePointSize(const QFont& base)
{
    if (base.pointSizeF() > 0)
        return base.pointSizeF();
    return base.pixelSize() > 0 ? base.pixelSize() / PixelsPerPoint : 9.0;
}
}  // namespace

int RowHeightPixels(const Sheet& sheet, int row)
{
    const int h = sheet.RowHeight(row);
    return h > 0 ? h : SheetLook::DefaultRowHeight;
}

int ColumnWidthPixels(const Sheet& sheet, int col)
{
    const int w = sheet.ColumnWidth(col);
    return w > 0 ? w : SheetLook::DefaultColumnWidth;
}

double FontPointSize(int gridFontSize, double basePointSize)
{
    return gridFontSize > 0 ? gridFontSize * PointsPerGridFontUnit : basePointSize;
}

QFont CellFont(const CellStyle& style, const QFont& base)
{
    QFont font = base;
    font.setPixelSize(qMax(1, qRound(FontPointSize(style.fontSize, BasePointSize(base)) * PixelsPerPoint)));
    if (style.textStyle == 1)
        font.setWeight(QFont::Bold);
    else if (style.textStyle == 2)
        font.setWeight(QFont::DemiBold);
    return font;
}

QFont FittedFont(const QFont& font, const QRect& box, int flags, const QString& text)
{
    QFont fitted = font;
    while (fitted.pixelSize() > SheetLook::MinimumTextPixels) {
        const QRect needed = QFontMetrics(fitted).boundingRect(box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    return fitted;
}

Qt::Alignment CellAlignment(const CellStyle& style)
{
    return style.alignment == 5 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
}

QColor ColourOf(int colourReference)
{
    const unsigned int c = static_cast<unsigned int>(colourReference);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

SheetBlock AreaOf(const Sheet& sheet, int row, int col)
{
    for (const SheetBlock& m : sheet.Merges())
        if (m.contains(row, col))
            return m;
    return {row, col, 1, 1};
}

int VisibleEdges(const Sheet& sheet, const SheetBlock& area)
{
    const int own = sheet.Style(area.row, area.col).borders;
    int edges = 0;
    if (area.col == 1 && (own & BorderEdge::Left))
        edges |= BorderEdge::Left;
    if (area.row == 1 && (own & BorderEdge::Top))
        edges |= BorderEdge::Top;
    // Cells outside the sheet read as borderless.
    if ((own & BorderEdge::Right) || (sheet.Style(area.row, area.lastCol() + 1).borders & BorderEdge::Left))
        edges |= BorderEdge::Right;
    if ((own & BorderEdge::Bottom) || (sheet.Style(area.lastRow() + 1, area.col).borders & BorderEdge::Top))
        edges |= BorderEdge::Bottom;
    return edges;
}

void PaintSheetArea(QPainter& painter, const QRect& rect, const Sheet& sheet, const SheetBlock& area,
                    const QFont& base)
{
    const SheetCell& cell = sheet.Cell(area.row, area.col);
    painter.save();
    if (cell.style.backColour >= 0)
        painter.fillRect(rect, ColourOf(cell.style.backColour));
    if (!cell.text.isEmpty()) {
        painter.setPen(ColourOf(cell.style.textColour));
        const QRect inner = rect.adjusted(SheetLook::TextPadding, 1, -SheetLook::TextPadding, -1);
        const int flags = static_cast<int>(CellAlignment(cell.style)) | (cell.style.wordWrap ? Qt::TextWordWrap : 0);
        // A wrapped header in a one-line row, or a label wider than its
        // column, would lose characters to the cell's edges.
        painter.setFont(FittedFont(CellFont(cell.style, base), inner, flags, cell.text));
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawText(inner, flags, cell.text);
        painter.restore();
    }
    const int edges = VisibleEdges(sheet, area);
    painter.setPen(QPen(Qt::black, 1));
    if (edges & BorderEdge::Left)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (edges & BorderEdge::Top)
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (edges & BorderEdge::Right)
        painter.drawLine(rect.topRight(), rect.bottomRight());
    if (edges & BorderEdge::Bottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.restore();
}

/*
 * Turns a sheet's stored presentation values into pixels, fonts and colours, and paints one cell
 * or merged block with them. FittedFont shrinks a font by bisection over measured text boxes and
 * keeps each result in one static table shared by every caller. PaintSheetArea ties the parts
 * together: it reads a bounded start of the text, fits the font to the padded box, draws the
 * clipped text, then the borders that VisibleEdges gives this area.
 */
#include "platform/SheetPainting.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>

namespace {
constexpr double PointsPerGridFontUnit = 10.0 / 44.0;
constexpr double PixelsPerPoint = 96.0 / 72.0;

double BasePointSize(const QFont& base)
{
    // A font set in pixels reports a point size of -1, so its pixel size is converted instead,
    // with 9 points as the last resort.
    if (base.pointSizeF() > 0)
        return base.pointSizeF();
    return base.pixelSize() > 0 ? base.pixelSize() / PixelsPerPoint : 9.0;
}
}  // namespace

int RowHeightPixels(const Sheet& sheet, int row)
{
    const int h = sheet.RowHeight(row);
    // A stored height of 0 or less gives the default, and 5000 is capped at 4096.
    return h > 0 ? std::min(h, SheetLook::MaxSectionPixels) : SheetLook::DefaultRowHeight;
}

int ColumnWidthPixels(const Sheet& sheet, int col)
{
    const int w = sheet.ColumnWidth(col);
    return w > 0 ? std::min(w, SheetLook::MaxSectionPixels) : SheetLook::DefaultColumnWidth;
}

double FontPointSize(int gridFontSize, double basePointSize)
{
    return gridFontSize > 0 ? gridFontSize * PointsPerGridFontUnit : basePointSize;
}

QFont CellFont(const CellStyle& style, const QFont& base)
{
    QFont font = base;
    // Example: grid size 44 is 10 points, which is 13.3 pixels, rounded to 13. qMax keeps a tiny
    // size from rounding to 0.
    font.setPixelSize(qMax(1, qRound(FontPointSize(style.fontSize, BasePointSize(base)) * PixelsPerPoint)));
    if (style.textStyle == 1)
        font.setWeight(QFont::Bold);
    else if (style.textStyle == 2)
        font.setWeight(QFont::DemiBold);
    return font;
}

namespace {
bool Fits(QFont font, int pixels, const QRect& box, int flags, const QString& text)
{
    font.setPixelSize(pixels);
    const QRect needed = QFontMetrics(font).boundingRect(box, flags, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

// The largest size from the font's own down to the smallest that fits, by
// bisection (a size that fits is taken to fit at every smaller size).
int FittedPixels(const QFont& font, const QRect& box, int flags, const QString& text)
{
    // low counts as fitting even when it does not, so the result never drops below the minimum.
    int low = SheetLook::MinimumTextPixels, high = font.pixelSize();
    if (Fits(font, high, box, flags, text))
        return high;
    // low fits and high does not. Example from 21: middle 14 fits, so low becomes 14; then 17
    // fails, so high becomes 17; the search stops once the two are adjacent.
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        (Fits(font, middle, box, flags, text) ? low : high) = middle;
    }
    return low;
}

struct FitKey {
    QString font;
    QSize box;
    int flags;
    QString text;
    bool operator==(const FitKey&) const = default;
};

size_t qHash(const FitKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.font, k.box.width(), k.box.height(), k.flags, k.text);
}
}  // namespace

// Every repaint asks again for the same cells: the sizes found are kept. A
// text longer than the box shows at the smallest size fits at none.
QFont FittedFont(const QFont& font, const QRect& box, int flags, const QString& text)
{
    // This also catches a font set in points, whose pixelSize() is -1; both come back unchanged.
    if (font.pixelSize() <= SheetLook::MinimumTextPixels)
        return font;
    QFont result = font;
    // The text is too long to be shown whole, so no size can fit it and measuring is skipped.
    if (ShownText(text, box).size() < text.size()) {
        result.setPixelSize(SheetLook::MinimumTextPixels);
        return result;
    }
    static QHash<FitKey, int> fitted;
    constexpr qsizetype MaxRemembered = 4096;
    const FitKey key{font.key(), box.size(), flags, text};
    auto it = fitted.constFind(key);
    if (it == fitted.cend()) {
        // The table is emptied whole when full, so it never holds more than 4096 entries.
        if (fitted.size() >= MaxRemembered)
            fitted.clear();
        it = fitted.insert(key, FittedPixels(font, box, flags, text));
    }
    result.setPixelSize(it.value());
    return result;
}

qsizetype ShownLength(const QRect& box)
{
    constexpr int MaxBox = 2048;  // beyond any screen
    // Example: a 100 by 24 box gives 24/8+1 = 4 lines of 100/2+1 = 51, so 204 characters. A box
    // with no area still gives 1.
    const qsizetype lines = std::clamp(box.height(), 0, MaxBox) / SheetLook::MinimumTextPixels + 1;
    const qsizetype perLine = std::clamp(box.width(), 0, MaxBox) / 2 + 1;
    return lines * perLine;
}

QString ShownText(const QString& text, const QRect& box)
{
    const qsizetype shown = ShownLength(box);
    return text.size() <= shown ? text : text.left(shown);
}

Qt::Alignment CellAlignment(const CellStyle& style)
{
    return style.alignment == 5 ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
}

QColor ColourOf(int colourReference)
{
    // The low byte is red, the next green and the third blue, and higher bits are dropped, so 255
    // is pure red and 0xFF0000 pure blue.
    const unsigned int c = static_cast<unsigned int>(colourReference);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

SheetBlock AreaOf(const Sheet& sheet, int row, int col)
{
    const SheetBlock* merge = sheet.MergeAt(row, col);
    return merge ? *merge : SheetBlock{row, col, 1, 1};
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
    const CellStyle& style = sheet.Style(area.row, area.col);
    // Text keeps 3 pixels from the side edges and 1 from the top and bottom, clear of the border
    // lines.
    const QRect inner = rect.adjusted(SheetLook::TextPadding, 1, -SheetLook::TextPadding, -1);
    // One character past what the box shows lets the fitting see the text is cut.
    const QString text = sheet.TextStart(area.row, area.col, ShownLength(inner) + 1);
    painter.save();
    if (style.backColour >= 0)
        painter.fillRect(rect, ColourOf(style.backColour));
    if (!text.isEmpty()) {
        painter.setPen(ColourOf(style.textColour));
        const int flags = static_cast<int>(CellAlignment(style)) | (style.wordWrap ? Qt::TextWordWrap : 0);
        // A wrapped header in a one-line row, or a label wider than its
        // column, would lose characters to the cell's edges.
        painter.setFont(FittedFont(CellFont(style, base), inner, flags, text));
        painter.save();
        // Clipping to the cell keeps text that is still too big at the minimum size out of the
        // neighbours. The inner save drops the clip again before the borders are drawn.
        painter.setClipRect(rect, Qt::IntersectClip);
        painter.drawText(inner, flags, ShownText(text, inner));
        painter.restore();
    }
    const int edges = VisibleEdges(sheet, area);
    // Borders come last, so background and text never cover them.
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

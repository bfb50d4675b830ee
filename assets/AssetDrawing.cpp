/*
 * Small drawing helpers shared by the button, figure and landscape pictures: a font with a
 * fallback family, a blank white canvas, labels with a halo, filled arrow heads, and image saving
 * that notes failure on stderr.
 */
#include "AssetDrawing.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>

QFont AssetFont(int pixelSize, QFont::Weight weight)
{
    // The families are tried in order.
    QFont font(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QImage WhitePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void DrawLabel(QPainter& painter, QPointF centre, const QString& text, const QColor& colour, const QFont& font)
{
    const QFontMetricsF metrics(font);
    // Centred horizontally on the advance width and vertically on the midpoint between ascent and
    // descent.
    const QPointF baseline(centre.x() - metrics.horizontalAdvance(text) / 2,
                           centre.y() + (metrics.ascent() - metrics.descent()) / 2);
    QPainterPath path;
    path.addText(baseline, font, text);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The 4-pixel white stroke goes first, so about 2 pixels of it remain around the glyphs once
    // the fill covers it.
    painter.strokePath(path, QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, colour);
    painter.restore();
}

void DrawArrowHead(QPainter& painter, QPointF from, QPointF tip, double length)
{
    QLineF back(tip, from);
    back.setLength(length);
    QLineF left = back, right = back;
    left.setAngle(back.angle() + 20);
    right.setAngle(back.angle() - 20);
    // Filled in the current pen colour; save/restore gives the caller back its pen and brush.
    const QColor colour = painter.pen().color();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{tip, left.p2(), right.p2()});
    painter.restore();
}

bool SaveImage(const QImage& image, const QString& path, int quality)
{
    // A null format lets QImage choose the format from the file suffix.
    if (image.save(path, nullptr, quality))
        return true;
    std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(path));
    return false;
}

/*
 * Paints a lake-and-mountains scene and writes it as the launcher's BMP background and as PNG
 * program icons. Landscape builds the scene in a fixed order: sky, three mountain ranges with
 * mist, water made by mirroring those rows pixel by pixel, then ripple streaks over the water.
 * WriteBackground adds the name text and encodes the result with Bmp32. WriteIcon clips the scene
 * into a rounded tile and draws a road and a survey target in a 128-unit space scaled to the icon
 * size. Fixed ridge formulas and a fixed random seed make every run give the same pictures.
 */
#include "AssetLandscape.h"

#include "AssetDrawing.h"

#include "platform/Numbers.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

namespace {

const QString ProductName = QStringLiteral("岚禾公路测量软件");
// The horizon sits at 58% of the height, e.g. row 203 of the 350-high background.
constexpr double HorizonShare = 0.58;

// One mountain range: its colour, height and the phases of its ridge line.
struct Range {
    QColor colour;
    double height;  // share of the picture height
    double phase;
};

// Listed far to near; each later range is painted over the ones before it.
const Range Ranges[] = {
    {QColor(0xaec0cb), 0.34, 0.4},
    {QColor(0x87a2b2), 0.24, 2.1},
    {QColor(0x5c7c8c), 0.13, 4.3},
};

double Ridge(double u, const Range& range)
{
    const double p = range.phase;
    // Three sines at 1.3, 3.1 and 7.7 cycles across the width; their amplitudes sum to 0.43, so
    // the shape stays between 0.12 and 0.98.
    const double shape = 0.55 + 0.22 * std::sin(2 * Pi * 1.3 * u + p) + 0.14 * std::sin(2 * Pi * 3.1 * u + 2 * p)
        + 0.07 * std::sin(2 * Pi * 7.7 * u + 3 * p);
    return std::clamp(shape, 0.0, 1.0);
}

void PaintSky(QPainter& painter, QSizeF size, double horizon)
{
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(0x8db6cb));
    sky.setColorAt(1, QColor(0xf3e7d3));
    painter.fillRect(QRectF(0, 0, size.width(), horizon), sky);
    // The radial glow is laid over the linear gradient, brightening the sky around a point right
    // of centre.
    QRadialGradient glow(QPointF(size.width() * 0.76, size.height() * 0.30), size.width() * 0.32);
    glow.setColorAt(0, QColor(255, 247, 226, 220));
    glow.setColorAt(1, QColor(255, 247, 226, 0));
    painter.fillRect(QRectF(0, 0, size.width(), horizon), glow);
}

// Ranges from far to near, each with a band of mist at its foot.
void PaintMountains(QPainter& painter, QSizeF size, double horizon)
{
    for (const Range& range : Ranges) {
        QPainterPath outline(QPointF(0, horizon));
        // One vertex per pixel column; the far range on the background peaks at most 0.34 × 350 ×
        // 0.98 ≈ 117 pixels above the horizon.
        for (double x = 0; x <= size.width(); x += 1)
            outline.lineTo(x, horizon - range.height * size.height() * Ridge(x / size.width(), range));
        outline.lineTo(size.width(), horizon);
        outline.closeSubpath();
        painter.fillPath(outline, range.colour);

        // Mist follows each range, so the next range covers the upper part of the earlier mist.
        QLinearGradient mist(0, horizon - 0.12 * size.height(), 0, horizon);
        mist.setColorAt(0, QColor(255, 255, 255, 0));
        mist.setColorAt(1, QColor(255, 255, 255, 120));
        painter.fillRect(QRectF(0, horizon - 0.12 * size.height(), size.width(), 0.12 * size.height()), mist);
    }
    // A thin dark band, about 4 pixels high on the background, marks the shore.
    painter.fillRect(QRectF(0, horizon - 0.012 * size.height(), size.width(), 0.012 * size.height()), QColor(0x4f6d5b));
}

QRgb Mix(QRgb a, QRgb b, double share)
{
    // A share of 0 gives a and 1 gives b; the result is opaque.
    auto channel = [share](int x, int y) { return int(std::lround(x + (y - x) * share)); };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)), channel(qBlue(a), qBlue(b)));
}

// The water mirrors the land above it, wobbling more the nearer it is.
void PaintWater(QImage& image, int horizon)
{
    const QRgb shallow = qRgb(0x6e, 0x98, 0xa7), deep = qRgb(0x22, 0x4d, 0x5d);
    const int height = image.height(), width = image.width();
    for (int y = horizon; y < height; ++y) {
        // Depth runs from 0 at the horizon to just under 1 at the bottom; max(1, …) avoids
        // dividing by zero when there is no water.
        const double depth = double(y - horizon) / std::max(1, height - horizon);
        // Row horizon mirrors row horizon − 1, the next mirrors horizon − 2, and so on; held at
        // row 0 if the water were taller than the sky.
        const int source = std::max(0, 2 * horizon - 1 - y);
        // The horizontal shift is 1 pixel at the horizon and grows to 5 at the bottom, changing
        // from row to row.
        const double wobble = (1.0 + 4.0 * depth) * std::sin(0.8 * y + 2.0 * std::sin(0.13 * y));
        const QRgb water = Mix(shallow, deep, depth);
        for (int x = 0; x < width; ++x) {
            const int sx = std::clamp(int(std::lround(x + wobble)), 0, width - 1);
            // The reflection is pulled toward the water colour by 35% at the horizon, rising to
            // almost 80% at the bottom.
            image.setPixel(x, y, Mix(image.pixel(sx, source), water, 0.35 + 0.45 * depth));
        }
    }
}

// Light and dark ripple streaks, short and dense near the horizon.
void PaintRipples(QPainter& painter, QSizeF size, double horizon)
{
    // The seed is fixed, and the order and number of unit() calls below set the picture; light
    // streaks take one more value for their alpha, so reordering changes every later streak.
    std::mt19937 random(350560u);
    auto unit = [&random] { return double(random()) / double(std::mt19937::max()); };
    // Density follows the water area: 560 × 147 / 300 gives 274 streaks on the background.
    const int count = int(size.width() * (size.height() - horizon) / 300);
    for (int i = 0; i < count; ++i) {
        // The power of 1.6 pushes most streaks toward the horizon, where they are also shortest.
        const double depth = std::pow(unit(), 1.6);
        const double y = horizon + 2 + depth * (size.height() - horizon - 2);
        const double length = (4 + 36 * depth) * (0.5 + unit());
        const double x = unit() * size.width();
        const bool light = unit() < 0.6;
        painter.setPen(QPen(light ? QColor(255, 255, 255, int(50 + 60 * unit())) : QColor(10, 40, 50, 60),
                            depth > 0.5 ? 1.5 : 1.0));
        painter.drawLine(QPointF(x, y), QPointF(x + length, y));
    }
}

QImage Landscape(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const int horizon = int(size.height() * HorizonShare);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintSky(painter, size, horizon);
        PaintMountains(painter, size, horizon);
    }
    PaintWater(image, horizon);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintRipples(painter, size, horizon);
    return image;
}

void PaintProductName(QPainter& painter, QPointF baseline)
{
    QFont font = AssetFont(28, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    QPainterPath text;
    text.addText(baseline, font, ProductName);
    painter.setRenderHint(QPainter::Antialiasing);
    // Three strokes of the shifted path, 6, 4 and 2 wide, stack into a soft shadow.
    for (int blur = 3; blur >= 1; --blur)
        painter.strokePath(text.translated(1.5, 1.5), QPen(QColor(8, 30, 40, 40), blur * 2.0));
    painter.fillPath(text, QColor(0xfbf8f1));
    const double width = text.boundingRect().width();
    // A one-pixel underline 10 pixels below the baseline, as wide as the text.
    painter.fillRect(QRectF(baseline.x(), baseline.y() + 10, width, 1), QColor(255, 255, 255, 150));
}

// Writes the value's bytes in little-endian order, as the BMP header needs.
template <typename T>
void Append(QByteArray& bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian<T>(value, raw);
    bytes.append(raw, sizeof(T));
}

// QImage writes 24-bit BMPs only; the launcher's picture is 32 bits per pixel.
QByteArray Bmp32(const QImage& image)
{
    // Four bytes per pixel keep every row a multiple of 4 bytes, so rows need no padding; 560 ×
    // 350 gives 784,000.
    const quint32 pixelBytes = quint32(image.width()) * image.height() * 4;
    QByteArray bytes("BM");
    // The file size is the 14-byte file header, the 40-byte info header and the pixels: 784,054
    // here.
    Append<quint32>(bytes, 54 + pixelBytes);
    Append<quint32>(bytes, 0);
    Append<quint32>(bytes, 54);
    Append<quint32>(bytes, 40);
    Append<qint32>(bytes, image.width());
    Append<qint32>(bytes, image.height());  // positive: rows stored bottom-up
    Append<quint16>(bytes, 1);
    Append<quint16>(bytes, 32);
    Append<quint32>(bytes, 0);  // BI_RGB
    Append<quint32>(bytes, pixelBytes);
    Append<qint32>(bytes, 2835);  // 72 dpi
    Append<qint32>(bytes, 2835);
    Append<quint32>(bytes, 0);
    Append<quint32>(bytes, 0);
    // Rows go last to first to match the positive height, each pixel as blue, green, red and an
    // opaque alpha.
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const char bgra[] = {char(qBlue(pixel)), char(qGreen(pixel)), char(qRed(pixel)), char(0xff)};
            bytes.append(bgra, 4);
        }
    return bytes;
}

}  // namespace

bool WriteBackground(const QString& path)
{
    QImage image = Landscape(QSize(560, 350));
    {
        QPainter painter(&image);
        PaintProductName(painter, QPointF(26, 286));
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(Bmp32(image)) >= 0)
        return true;
    std::fprintf(stderr, "make_assets: cannot write %s\n", qPrintable(path));
    return false;
}

bool WriteIcon(const QString& path, int size)
{
    // Drawn on a 128-unit tile at the icon's own resolution.
    const QImage scene = Landscape(QSize(size, size));
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scale maps 128 units to size pixels, e.g. 0.375 at 48, where the tile spans 1.5 to 46.5
    // pixels.
    painter.scale(size / 128.0, size / 128.0);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(4, 4, 120, 120), 24, 24);
    painter.setClipPath(tile);
    // The scene, rendered at size pixels, fills the 128-unit square, so it lands one to one.
    painter.drawImage(QRectF(0, 0, 128, 128), scene);

    // A road sweeping over the near bank towards the water.
    QPainterPath bank(QPointF(0, 128));
    bank.lineTo(0, 100);
    bank.quadTo(QPointF(64, 84), QPointF(128, 104));
    bank.lineTo(128, 128);
    painter.fillPath(bank, QColor(0x5f8a5a));
    QPainterPath road(QPointF(34, 128));
    road.cubicTo(QPointF(54, 114), QPointF(88, 108), QPointF(72, 94));
    // A wide light stroke for the road, then a dashed orange line along the same path as its
    // centre marking.
    painter.setPen(QPen(QColor(0xf2efe6), 16, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(road);
    painter.setPen(QPen(QColor(0xe3a23a), 2, Qt::DashLine, Qt::FlatCap));
    painter.drawPath(road);

    // A survey target on the far bank.
    const QPointF target(92, 50);
    painter.setPen(QPen(QColor(0xc8322b), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(target, 12, 12);
    painter.drawLine(target - QPointF(18, 0), target + QPointF(18, 0));
    painter.drawLine(target - QPointF(0, 18), target + QPointF(0, 18));
    // With clipping off, the outline is stroked on both sides of the tile edge, not cut in half.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 2));
    painter.drawPath(tile);
    // end() finishes painting before the image is saved.
    painter.end();
    return SaveImage(icon, path);
}

#pragma once
// Drawing helpers shared by the pictures: fonts, labels, arrows, saving.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

class QPainter;

// Both families named so Noto draws the Simplified Chinese glyph shapes.
QFont AssetFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// A white image of the given size, ready for a technical drawing.
QImage WhitePicture(int width, int height);

// Text centred on a point, with a white halo so lines behind it stay readable.
void DrawLabel(QPainter& painter, QPointF centre, const QString& text, const QColor& colour, const QFont& font);

// A filled arrow head with its tip at `tip`, pointing away from `from`.
void DrawArrowHead(QPainter& painter, QPointF from, QPointF tip, double length = 10);

// Writes the image in the format its suffix names; false (noted on stderr) on failure.
// Saves in the format the extension names; quality as QImage::save (for PNG,
// 100 stores the pixels without compression).
bool SaveImage(const QImage& image, const QString& path, int quality = -1);

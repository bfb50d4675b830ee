/*
 * Draws every canvas operation into a QImage with a short-lived QPainter, then calls Changed() so
 * a subclass can react. Each access goes through Surface(), which first brings the image to
 * WantedSize() by copying the old drawing to the top-left of a new white image. Resize does the
 * same for an explicit size. Text is drawn and measured in one fixed 12-pixel font, and pictures
 * are exported as BMP bytes.
 */
#include "platform/ImageCanvas.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {
const QColor Background = Qt::white;

// Chinese glyph shapes, whatever the locale's preference.
QFont CanvasFont()
{
    QFont font(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    return font;
}

QImage BlankImage(int width, int height)
{
    // Sizes are clamped to at least 1 so a zero or negative request still gives a valid image:
    // BlankImage(0, 5) is 1 by 5.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Background);
    return image;
}
}  // namespace

ImageCanvas::ImageCanvas(int width, int height) : image_(BlankImage(width, height)) {}

QImage& ImageCanvas::Surface() const
{
    // image_ is mutable, so const readers such as Width() and PictureBmp() may swap in a resized
    // store; content beyond the new size is cut off.
    const QSize wanted = WantedSize().expandedTo(QSize(1, 1));
    if (wanted != image_.size()) {
        QImage next = BlankImage(wanted.width(), wanted.height());
        QPainter p(&next);
        p.drawImage(0, 0, image_);
        p.end();
        image_ = next;
    }
    return image_;
}

void ImageCanvas::Resize(int width, int height)
{
    const QSize wanted(std::max(width, 1), std::max(height, 1));
    if (wanted == image_.size())
        return;
    QImage next = BlankImage(wanted.width(), wanted.height());
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = next;
    Changed();
}

QPen ImageCanvas::Pen() const
{
    return QPen(pen_, 1, style_ == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
}

void ImageCanvas::Clear()
{
    Surface().fill(Background);
    Changed();
}

void ImageCanvas::ClearRect(int left, int top, int width, int height)
{
    QPainter p(&Surface());
    p.fillRect(left, top, width, height, Background);
    p.end();
    Changed();
}

void ImageCanvas::SetPenColour(int colour)
{
    pen_ = QColor(ColourRed(colour), ColourGreen(colour), ColourBlue(colour));
}

void ImageCanvas::Line(int x1, int y1, int x2, int y2)
{
    QPainter p(&Surface());
    p.setPen(Pen());
    p.drawLine(x1, y1, x2, y2);
    p.end();
    Changed();
}

void ImageCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainter p(&Surface());
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Pen());
    // The corners may come in any order; min and max turn them into top-left and bottom-right, so
    // (10, 20, 0, 0) covers the same box as (0, 0, 10, 20).
    p.drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
    p.end();
    Changed();
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter p(&Surface());
    p.setPen(Pen());
    p.drawRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
    p.end();
    Changed();
}

void ImageCanvas::Text(int x, int y, const QString& text)
{
    QPainter p(&Surface());
    p.setPen(Qt::black);
    const QFont font = CanvasFont();
    p.setFont(font);
    // drawText places the baseline at y, so adding the ascent makes y the top of the text.
    p.drawText(x, y + QFontMetrics(font).ascent(), text);
    p.end();
    Changed();
}

int ImageCanvas::TextWidth(const QString& text) const
{
    return QFontMetrics(CanvasFont()).horizontalAdvance(text);
}

int ImageCanvas::TextHeight() const
{
    return QFontMetrics(CanvasFont()).height();
}

static QByteArray ToBmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray ImageCanvas::PictureBmp() const
{
    return ToBmp(Surface());
}

QByteArray ImageCanvas::PictureBmp(int width, int height) const
{
    const QImage& image = Surface();
    if (width == image.width() && height == image.height())
        return ToBmp(image);
    // An exact size is written unscaled; any other size is stretched without keeping proportions,
    // so 100 by 50 asked at 200 by 200 doubles the width and quadruples the height.
    return ToBmp(image.scaled(std::max(width, 1), std::max(height, 1), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation));
}

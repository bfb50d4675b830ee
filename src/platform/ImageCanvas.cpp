#include "platform/ImageCanvas.h"

#include <QBuffer>
#include <QPainter>
#include <algorithm>

namespace {
const QColor Background = Qt::white;
}

ImageCanvas::ImageCanvas(int width, int height)
    : image_(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32)
{
    image_.fill(Background);
}

void ImageCanvas::Resize(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == image_.width() && height == image_.height())
        return;
    QImage next(width, height, QImage::Format_RGB32);
    next.fill(Background);
    QPainter p(&next);
    p.drawImage(0, 0, image_);
    p.end();
    image_ = next;
    Changed();
}

void ImageCanvas::Clear()
{
    image_.fill(Background);
    Changed();
}

void ImageCanvas::ClearRect(int left, int top, int width, int height)
{
    QPainter p(&image_);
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
    QPainter p(&image_);
    p.setPen(QPen(pen_, 1, style_ == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine));
    p.drawLine(x1, y1, x2, y2);
    p.end();
    Changed();
}

void ImageCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(pen_, 1, style_ == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine));
    p.drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
    p.end();
    Changed();
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    QPainter p(&image_);
    p.setPen(QPen(pen_, 1, style_ == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine));
    p.drawRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))));
    p.end();
    Changed();
}

void ImageCanvas::Text(int x, int y, const QString& text)
{
    QPainter p(&image_);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPointSize(9);
    p.setFont(font);
    const QFontMetrics fm(font);
    p.drawText(x, y + fm.ascent(), text);
    p.end();
    Changed();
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
    return ToBmp(image_);
}

QByteArray ImageCanvas::PictureBmp(int width, int height) const
{
    if (width == image_.width() && height == image_.height())
        return ToBmp(image_);
    return ToBmp(image_.scaled(std::max(width, 1), std::max(height, 1), Qt::IgnoreAspectRatio,
                               Qt::SmoothTransformation));
}

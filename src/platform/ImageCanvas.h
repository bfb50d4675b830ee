#pragma once
// A canvas painted into a QImage backing store. QtCanvas shows one on screen;
// tests and scripts use it offscreen.

#include "platform/Canvas.h"

#include <QColor>
#include <QImage>
#include <QSize>

class ImageCanvas : public Canvas {
public:
    explicit ImageCanvas(int width = 1, int height = 1);

    int Width() const override { return Surface().width(); }
    int Height() const override { return Surface().height(); }
    void Clear() override;
    void ClearRect(int left, int top, int width, int height) override;
    void SetPenColour(int colour) override;
    void SetPenStyle(PenStyle style) override { style_ = style; }
    void Line(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const QString& text) override;
    int TextWidth(const QString& text) const override;
    int TextHeight() const override;
    void Repaint() override {}
    void TakeFocus() override {}
    QByteArray PictureBmp() const override;
    QByteArray PictureBmp(int width, int height) const override;

    // Resizes the backing store; the drawing is kept where it fits.
    void Resize(int width, int height);
    const QImage& Image() const { return Surface(); }

protected:
    virtual void Changed() {}
    // The size the backing store should have; a widget reports its own size,
    // so drawing follows a move and size even before the widget is shown.
    virtual QSize WantedSize() const { return image_.size(); }

private:
    // The backing store at the wanted size.
    QImage& Surface() const;
    QPen Pen() const;

    mutable QImage image_;
    QColor pen_ = Qt::black;
    PenStyle style_ = PenStyle::Solid;
};

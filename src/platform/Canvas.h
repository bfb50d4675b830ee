#pragma once
// The drawing surface of a tool window ("画板1"). Pixel coordinates, origin
// top-left, y downwards; colours are colour references (blue-green-red).

#include <QByteArray>
#include <QString>

enum class PenStyle { Solid, Dotted };

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Clear() = 0;
    virtual void ClearRect(int left, int top, int width, int height) = 0;
    virtual void SetPenColour(int colour) = 0;
    virtual void SetPenStyle(PenStyle style) = 0;
    virtual void Line(int x1, int y1, int x2, int y2) = 0;
    // The ellipse inscribed in the box with corners (x1, y1) and (x2, y2).
    virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
    virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
    // Text with its top-left corner at (x, y).
    virtual void Text(int x, int y, const QString& text) = 0;
    // The width and height in pixels that Text gives the text.
    virtual int TextWidth(const QString& text) const = 0;
    virtual int TextHeight() const = 0;
    virtual void Repaint() = 0;
    virtual void TakeFocus() = 0;

    // The canvas picture as BMP bytes, whole or scaled to width x height.
    virtual QByteArray PictureBmp() const = 0;
    virtual QByteArray PictureBmp(int width, int height) const = 0;
};

// Converts a colour reference (0x00BBGGRR) to RGB components.
inline int ColourRed(int ref) { return ref & 0xFF; }
inline int ColourGreen(int ref) { return (ref >> 8) & 0xFF; }
inline int ColourBlue(int ref) { return (ref >> 16) & 0xFF; }

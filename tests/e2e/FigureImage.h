#pragma once
// Reading a canvas picture by content: where the fit puts the points, and
// whether a point circle, a line or some text ink stands at a place. Fonts
// render differently from machine to machine, so texts are found as ink only.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// (horizontal, vertical) values as the draw command hands them to the plot.
using FigureValues = std::vector<std::pair<double, double>>;

// The screen positions of the fit in exact arithmetic: centred, scaled so the
// limiting axis reaches its margins (the left one is a whole pixel).
inline std::vector<QPointF> FittedPositions(const FigureValues& values, int width, int height)
{
    double minH = values[0].first, maxH = minH, minV = values[0].second, maxV = minV;
    for (const auto& [h, v] : values) {
        minH = std::min(minH, h);
        maxH = std::max(maxH, h);
        minV = std::min(minV, v);
        maxV = std::max(maxV, v);
    }
    const double pH = width / 2.0;
    const double pV = height / 2.0;
    const double halfH = std::min(0.45 * width, pH - std::trunc(0.05 * width));
    const double scale = std::min(halfH / ((maxH - minH) / 2), 0.45 * height / ((maxV - minV) / 2));
    std::vector<QPointF> out;
    for (const auto& [h, v] : values)
        out.emplace_back(pH + (h - (minH + maxH) / 2) * scale, height - (pV + (v - (minV + maxV) / 2) * scale));
    return out;
}

inline bool Ink(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 170;
}

inline bool InkIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Ink(image, x, y))
                return true;
    return false;
}

// A point circle of radius 4 about the position: ink all round, which a line
// through the point alone does not give.
inline bool CircleAt(const QImage& image, QPointF centre)
{
    int inked = 0;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8;
        const int x = static_cast<int>(std::lround(centre.x() + 4 * std::cos(a)));
        const int y = static_cast<int>(std::lround(centre.y() + 4 * std::sin(a)));
        inked += InkIn(image, QRect(x - 1, y - 1, 3, 3)) ? 1 : 0;
    }
    return inked >= 14;
}

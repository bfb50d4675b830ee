// Each canvas window's labels and figure extras, written at the final (or
// zoomed) screen positions. The plot state is shared by every window, so a
// label whose point the current lists do not hold is left out.
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <algorithm>
#include <cmath>

namespace {

using Points = std::vector<ScreenPoint>;

QString Cell(ToolWindow& window, int row, int col)
{
    return window.Grid().Text(row, col);
}

bool OnCanvas(const Canvas& canvas, ScreenPoint at)
{
    return at.x >= 0 && at.x <= canvas.Width() && at.y >= 0 && at.y <= canvas.Height();
}

// Moves a box of texts at (left, top) in from the edges it would pass.
ScreenPoint MovedInside(const Canvas& canvas, double left, double top, double width, double height)
{
    return {std::max(0.0, std::min(left, canvas.Width() - width)),
            std::max(0.0, std::min(top, canvas.Height() - height))};
}

// A point's name with its two coordinates below it, 10 px apart. For a point
// on the canvas, a block that would pass the bottom stands as far above the
// point instead, and one that would pass an edge is moved in, so every text
// stays whole; a point zoomed off the canvas keeps its block beside it.
void CoordinateBlock(Canvas& canvas, const Points& points, size_t index, const QString& name, const QString& x,
                     const QString& y)
{
    if (index >= points.size())
        return;
    const QString texts[] = {name, QStringLiteral("X＝") + x, QStringLiteral("Y＝") + y};
    int width = 0;
    for (const QString& text : texts)
        width = std::max(width, canvas.TextWidth(text));
    const double height = 20 + canvas.TextHeight();   // first text's top to last text's bottom
    const ScreenPoint at = points[index];
    ScreenPoint corner{at.x, at.y + 10};
    if (OnCanvas(canvas, at)) {
        if (corner.y + height > canvas.Height())
            corner.y = at.y - 10 - height;
        corner = MovedInside(canvas, corner.x, corner.y, width, height);
    }
    for (int i = 0; i < 3; ++i)
        TextAt(canvas, corner, 0, 10 * i, texts[i]);
}

// A text beside a point on the canvas, moved in from an edge it would pass.
void TextInside(Canvas& canvas, ScreenPoint at, double dx, double dy, const QString& text)
{
    if (!OnCanvas(canvas, at)) {
        TextAt(canvas, at, dx, dy, text);
        return;
    }
    TextAt(canvas, MovedInside(canvas, at.x + dx, at.y + dy, canvas.TextWidth(text), canvas.TextHeight()), 0, 0,
           text);
}

// Segments, circles and, in the plot, every stake's chainage; the foot of the
// last stake gets neither a segment from it nor a circle.
void CircularStakeLoop(ToolWindow& window, Canvas& canvas, const Points& points, bool stakeLabels)
{
    const size_t n = points.size();
    for (size_t i = 1; i < n; ++i) {
        if (i != n - 2)
            LineBetween(canvas, points[i - 1], points[i]);
        if (i >= n - 1)
            continue;
        if (stakeLabels) {
            const QString text = i == 1 ? QStringLiteral("起点：") + Cell(window, 2, 8)
                                        : Cell(window, static_cast<int>(i) + 2, 1);
            TextAt(canvas, points[i - 1], 0, -18, text);
        }
        PointCircle(canvas, points[i - 1]);
    }
}

}  // namespace

void ForwardCalcLabels(ToolWindow& window, Canvas& canvas, const Points& points, FigurePass)
{
    CoordinateBlock(canvas, points, 0, QStringLiteral("已知点A"), Cell(window, 3, 1), Cell(window, 3, 2));
    CoordinateBlock(canvas, points, 1, QStringLiteral("等求点B"), Cell(window, 3, 5), Cell(window, 3, 6));
}

void InverseCalcLabels(ToolWindow& window, Canvas& canvas, const Points& points, FigurePass)
{
    CoordinateBlock(canvas, points, 0, QStringLiteral("已知点A"), Cell(window, 3, 1), Cell(window, 3, 2));
    CoordinateBlock(canvas, points, 1, QStringLiteral("已知点B"), Cell(window, 3, 3), Cell(window, 3, 4));
}

void CircularCurveLabels(ToolWindow& window, Canvas& canvas, const Points& points, FigurePass pass)
{
    const size_t n = points.size();
    CircularStakeLoop(window, canvas, points, pass == FigurePass::Plot);
    if (pass == FigurePass::Wheel && n >= 1)
        TextAt(canvas, points[0], 0, -18, QStringLiteral("起点：") + Cell(window, 2, 8));
    if (n >= 2)
        TextAt(canvas, points[n - 2], 0, -9, QStringLiteral("定向方向"));
    if (pass == FigurePass::Wheel && n >= 3)
        TextAt(canvas, points[n - 3], 0, -19, Cell(window, static_cast<int>(n), 1));
}

void CompositeCurveLabels(ToolWindow& window, Canvas& canvas, const Points& points, FigurePass pass)
{
    if (points.empty())
        return;
    const ScreenPoint first = points.front();
    const ScreenPoint last = points.back();
    const ScreenPoint corner{last.x, first.y};
    LineBetween(canvas, first, corner);
    // The draw command has read the angle already; no second tangent without one.
    if (const std::optional<double> alpha = window.ParseDmsCell(3, 10)) {
        const double length = (last.x - first.x) / 3;
        LineBetween(canvas, corner,
                    {corner.x + length * std::cos(*alpha * Pi / 180), corner.y - length * std::sin(*alpha * Pi / 180)});
    }
    TextAt(canvas, corner, -20, 0, QStringLiteral("转角＝") + Cell(window, 3, 10));
    TextAt(canvas, first, pass == FigurePass::Plot ? -5 : -15, -20, Cell(window, 5, 1));
    TextAt(canvas, last, -5, -20, QStringLiteral("曲中点"));
}

void ArbitraryCurveLabels(ToolWindow& window, Canvas& canvas, const Points& points, FigurePass)
{
    const QStringList& texts = window.State().arbitraryCurveResults.chainageTexts;
    for (size_t i = 0; i < points.size(); ++i)
        TextAt(canvas, points[i], 5, -10, i < static_cast<size_t>(texts.size()) ? texts[static_cast<int>(i)] : QString());
}

void StraightSectionLabels(ToolWindow& window, Canvas& canvas, const Points& points, FigurePass)
{
    for (size_t i = 0; i < points.size(); ++i)
        TextAt(canvas, points[i], 5, -10, Cell(window, static_cast<int>(i) + 5, 1));
}

void TraverseLabels(ToolWindow& window, Canvas& canvas, const Points& points, FigurePass)
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const int row = static_cast<int>(i) + 7;  // station rows start at 8 for point 2
        if (i == 0) {
            TextInside(canvas, points[i], 5, -10, Cell(window, 3, 1));
        } else if (i == n - 1) {
            TextInside(canvas, points[i], 5, -10, Cell(window, 6, 1));
        } else {
            TextInside(canvas, points[i], 5, -10, Cell(window, row, 1));
            TextInside(canvas, points[i], 15, -20, Cell(window, row + 1, 5));
        }
    }
}

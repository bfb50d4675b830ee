/*
 * Draws two fixed explanatory figures on white canvases and saves them as PNGs.
 * CoordinateConversionFigure shows a rotated site grid against the survey axes. ChordOffsetFigure
 * shows a circular arc, its chord and the perpendicular offsets taken from the left half chord.
 * Every chord helper reads one ChordGeometry, which derives radius, centre and arc heights from
 * the chord ends and the rise, so changing those fields moves all parts together. Later calls
 * paint over earlier ones, and the labels' white halo keeps them readable over lines.
 */
#include "AssetFigures.h"

#include "AssetDrawing.h"

#include "platform/Numbers.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor Ink(0x202020);
const QColor Guide(0x707070);
const QColor SiteBlue(0x1f5fa8);
const QColor OffsetRed(0xd0211c);

// A thin dashed pen for construction and projection lines.
QPen DashedPen(const QColor& colour) { return QPen(colour, 1, Qt::DashLine); }

// The arrow head goes at `to`, in the same colour as the line.
void DrawAxis(QPainter& painter, QPointF from, QPointF to, const QColor& colour)
{
    painter.setPen(QPen(colour, 1.6));
    painter.drawLine(from, to);
    DrawArrowHead(painter, from, to);
}

// Survey axes X (up) and Y (right) from o; the site grid with origin O′ at
// (a, b), its X axis at the azimuth α, and the point A at (Xa, Ya) on it.
QImage CoordinateConversionFigure()
{
    QImage image = WhitePicture(394, 357);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont label = AssetFont(15);

    // Screen y grows downward, so the survey X axis runs from o up to y 16 and the Y axis runs to
    // the right.
    const QPointF o(38, 328);
    DrawAxis(painter, o, QPointF(38, 16), Ink);
    DrawAxis(painter, o, QPointF(382, 328), Ink);
    DrawLabel(painter, QPointF(92, 20), QStringLiteral("大地坐标X"), Ink, label);
    DrawLabel(painter, QPointF(342, 345), QStringLiteral("大地坐标Y"), Ink, label);
    DrawLabel(painter, QPointF(28, 342), QStringLiteral("o"), Ink, label);

    const QPointF origin(112, 218);
    const double alpha = 55 * Pi / 180;
    // The azimuth is measured clockwise from screen up: at 55°, siteX is about (0.82, -0.57) and
    // siteY, its clockwise perpendicular, about (0.57, 0.82).
    const QPointF siteX(std::sin(alpha), -std::cos(alpha));
    const QPointF siteY(std::cos(alpha), std::sin(alpha));

    painter.setPen(DashedPen(Guide));
    // Dashed lines from O′ to both survey axes mark the offsets labelled a and b; the third,
    // straight up, is the line α is measured from.
    painter.drawLine(origin, QPointF(o.x(), origin.y()));
    painter.drawLine(origin, QPointF(origin.x(), o.y()));
    painter.drawLine(origin, origin + QPointF(0, -90));
    DrawLabel(painter, QPointF(25, (o.y() + origin.y()) / 2), QStringLiteral("a"), Ink, label);
    DrawLabel(painter, QPointF((o.x() + origin.x()) / 2, 343), QStringLiteral("b"), Ink, label);

    painter.setPen(QPen(Guide, 1));
    // Qt arc angles run counter-clockwise from 3 o'clock in sixteenths of a degree, so 35° to 90°
    // sweeps from the site X axis, 35° above horizontal, up to the vertical: the angle α.
    painter.drawArc(QRectF(origin - QPointF(34, 34), QSizeF(68, 68)), 35 * 16, 55 * 16);
    DrawLabel(painter, origin + QPointF(21, -41), QStringLiteral("α"), Ink, label);

    DrawAxis(painter, origin, origin + 250 * siteX, SiteBlue);
    DrawAxis(painter, origin, origin + 105 * siteY, SiteBlue);
    DrawLabel(painter, QPointF(322, 52), QStringLiteral("厂区坐标X轴"), SiteBlue, label);
    DrawLabel(painter, QPointF(232, 306), QStringLiteral("厂区坐标Y轴"), SiteBlue, label);
    DrawLabel(painter, QPointF(98, 233), QStringLiteral("O′"), SiteBlue, label);

    // A lies 150 along site X and 62 along site Y; the two dashed lines drop it onto those axes.
    const QPointF a = origin + 150 * siteX + 62 * siteY;
    painter.setPen(DashedPen(SiteBlue));
    painter.drawLine(a, origin + 150 * siteX);
    painter.drawLine(a, origin + 62 * siteY);
    // Each label sits halfway along its offset, pushed sideways off the axis.
    DrawLabel(painter, origin + 95 * siteX - 14 * siteY, QStringLiteral("Xa"), SiteBlue, label);
    DrawLabel(painter, origin + 31 * siteY + 14 * siteX, QStringLiteral("Ya"), SiteBlue, label);

    painter.setPen(Qt::NoPen);
    painter.setBrush(OffsetRed);
    painter.drawEllipse(a, 4, 4);
    DrawLabel(painter, a + QPointF(24, -10), QStringLiteral("A点"), OffsetRed, label);
    return image;
}

// The chord of the drawn arc and the circle it belongs to.
struct ChordGeometry {
    // In pixels: the chord runs from x 70 to 637 at y 250, and the arc rises 135 above it.
    double chordY = 250, left = 70, right = 637, rise = 135;
    double Half() const { return (right - left) / 2; }
    double Middle() const { return (left + right) / 2; }
    // Sagitta relation r = (h² + s²) / 2s: a half chord of 283.5 and a rise of 135 give about
    // 365.2.
    double Radius() const { return (Half() * Half() + rise * rise) / (2 * rise); }
    // The centre lies below the chord, near y 480 here, so the arc bulges upward.
    QPointF Centre() const { return {Middle(), chordY + Radius() - rise}; }
    double ArcY(double x) const
    {
        const double d = x - Middle();
        // The upper point of the circle above x, real for x inside the chord; at x = left it gives
        // back chordY.
        return Centre().y() - std::sqrt(Radius() * Radius() - d * d);
    }
};

void DrawArcAndChord(QPainter& painter, const ChordGeometry& g)
{
    const QPointF centre = g.Centre();
    const double r = g.Radius();
    // The angle of the chord ends seen from the centre, about 39°; the arc runs from there to 180°
    // minus it, about 102° over the top.
    const double start = std::atan2(centre.y() - g.chordY, g.Half()) * 180 / Pi;
    QPainterPath arc;
    const QRectF circle(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    arc.arcMoveTo(circle, start);
    arc.arcTo(circle, start, 180 - 2 * start);
    painter.setPen(QPen(SiteBlue, 2.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arc);
    painter.setPen(QPen(Ink, 1.5));
    painter.drawLine(QPointF(g.left, g.chordY), QPointF(g.right, g.chordY));
}

void DrawChordDimension(QPainter& painter, const ChordGeometry& g, const QFont& font)
{
    // The dimension line sits at y 80, above the arc's top at 115.
    const double y = 80;
    painter.setPen(QPen(Guide, 1));
    for (double x : {g.left, g.right})
        painter.drawLine(QPointF(x, g.chordY - 6), QPointF(x, y - 8));
    painter.drawLine(QPointF(g.left, y), QPointF(g.right, y));
    // Both heads point from the middle to an end, so they face outward.
    DrawArrowHead(painter, QPointF(g.Middle(), y), QPointF(g.left, y));
    DrawArrowHead(painter, QPointF(g.Middle(), y), QPointF(g.right, y));
    DrawLabel(painter, QPointF(g.Middle(), y - 14), QStringLiteral("L"), Ink, font);
}

void DrawRadius(QPainter& painter, const ChordGeometry& g, const QFont& font)
{
    const QPointF centre = g.Centre(), end(g.left, g.chordY);
    painter.setPen(QPen(Ink, 1.3));
    painter.drawLine(centre, end);
    DrawArrowHead(painter, centre, end);
    painter.setPen(DashedPen(Guide));
    // The dashed line from the centre up past the arc's top marks the axis of symmetry.
    painter.drawLine(centre, QPointF(centre.x(), 100));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    painter.drawEllipse(centre, 3, 3);
    DrawLabel(painter, centre + QPointF(16, 10), QStringLiteral("O"), Ink, font);
    DrawLabel(painter, (centre + end) / 2 + QPointF(-10, 12), QStringLiteral("R"), Ink, font);
}

// The left half chord in five spacings a, with the offset at each division.
void DrawSpacingsAndOffsets(QPainter& painter, const ChordGeometry& g, const QFont& font)
{
    const QString spacingNames[] = {"1", "2", "3", "…", "N"};
    const QString offsetNames[] = {"h0", "h1", "h2", "…", "hn"};
    const int spacings = 5;
    // Each spacing is 283.5 / 5 = 56.7 pixels; the divisions run leftward from the middle to the
    // left end.
    const double a = g.Half() / spacings;
    for (int i = 0; i <= spacings; ++i) {
        const double x = g.Middle() - i * a;
        painter.setPen(QPen(Ink, 1.2));
        painter.drawLine(QPointF(x, g.chordY), QPointF(x, g.chordY + 12));
        // Six ticks for five spacings; the last, at the chord end, gets no label and no offset
        // because the arc meets the chord there.
        if (i == spacings)
            break;
        const double middle = x - a / 2;
        DrawLabel(painter, QPointF(middle, g.chordY + 19), QStringLiteral("a"), Ink, font);
        painter.setPen(QPen(Ink, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(middle, g.chordY + 44), 10, 10);
        DrawLabel(painter, QPointF(middle, g.chordY + 44), spacingNames[i], Ink, font);

        // The offset reaches from the chord to the arc; h0 at the middle equals the rise, 135.
        const double top = g.ArcY(x);
        painter.setPen(QPen(OffsetRed, 2));
        painter.drawLine(QPointF(x, g.chordY), QPointF(x, top));
        painter.setPen(QPen(OffsetRed, 1));
        // The small square marks the right angle between offset and chord.
        painter.drawPolyline(QPolygonF{QPointF(x - 7, g.chordY), QPointF(x - 7, g.chordY - 7), QPointF(x, g.chordY - 7)});
        DrawLabel(painter, QPointF(x + 15, (g.chordY + top) / 2), offsetNames[i], OffsetRed, font);
    }
}

QImage ChordOffsetFigure()
{
    QImage image = WhitePicture(707, 517);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChordGeometry g;
    const QFont label = AssetFont(16);
    DrawChordDimension(painter, g, AssetFont(18, QFont::Bold));
    // The radius is drawn before the arc, so the arc's stroke lies over it.
    DrawRadius(painter, g, label);
    DrawArcAndChord(painter, g);
    DrawSpacingsAndOffsets(painter, g, label);
    DrawLabel(painter, QPointF(530, 318), QStringLiteral("左半弦分为N等份，每份宽a"), Ink, label);
    DrawLabel(painter, QPointF(530, 346), QStringLiteral("N × a = L/2"), Ink, label);
    DrawLabel(painter, QPointF(560, 470), QStringLiteral("圆曲线弦线支距法"), Guide, AssetFont(20, QFont::Bold));
    return image;
}

}  // namespace

bool WriteFigures(const QString& folder)
{
    // && stops at the first failed save, so the second figure is not written then.
    return SaveImage(CoordinateConversionFigure(), folder + QStringLiteral("/CoordinateConversionFigure.png"))
        && SaveImage(ChordOffsetFigure(), folder + QStringLiteral("/ChordOffsetFigure.png"));
}

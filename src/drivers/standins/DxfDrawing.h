#pragma once
// The entities of a drawing and their ASCII DXF form (release 12, AC1009),
// which every CAD program reads. The file is plain ASCII: characters outside
// it are written as \U+XXXX escapes, control characters are dropped.

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

struct DxfPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

struct DxfLine {
    DxfPoint start;
    DxfPoint end;
};

struct DxfCircle {
    DxfPoint centre;
    double radius = 0;
};

// Angles in degrees, counter-clockwise from the x axis, in [0, 360).
struct DxfArc {
    DxfPoint centre;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
};

struct DxfPolyline {
    std::vector<DxfPoint> vertices;
};

struct DxfText {
    QString text;
    DxfPoint point;
    double height = 0;
};

using DxfEntity = std::variant<DxfLine, DxfCircle, DxfArc, DxfPolyline, DxfText>;

// The whole file: header with the drawing's extents, then the entities.
QByteArray DxfFile(const std::vector<DxfEntity>& entities);

// A text value as the file holds it: ASCII, with \U+XXXX for every other
// character and for the backslash, control characters dropped.
QByteArray DxfTextValue(const QString& text);

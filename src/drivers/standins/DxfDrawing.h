#pragma once
// The entities of a drawing and their ASCII DXF form (release 12, AC1009),
// which every CAD program reads. The file is plain ASCII: characters outside
// it are written as \U+XXXX escapes, control characters are dropped. Its
// tables give every text a style with a Chinese big font, and its header
// and active view frame the drawing's extents, so a CAD program opens it on
// the figure.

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

// The text style every text is written in: the shape font that ships with
// every AutoCAD, with its Chinese (GB 2312) big font.
inline constexpr const char* DxfTextStyle = "HZTXT";
inline constexpr const char* DxfTextFont = "txt.shx";
inline constexpr const char* DxfTextBigFont = "gbcbig.shx";

// The smallest box that holds every entity: arcs by the part they sweep,
// texts by the box of their characters (a wide character as wide as the
// text is high, any other half as wide).
struct DxfExtents {
    bool any = false;
    DxfPoint min;
    DxfPoint max;
};
DxfExtents DxfDrawingExtents(const std::vector<DxfEntity>& entities);

// The whole file: header with the drawing's extents, tables with the active
// view centred on them, then the entities.
QByteArray DxfFile(const std::vector<DxfEntity>& entities);

// A text value as the file holds it: ASCII, with \U+XXXX for every other
// character of the basic plane and for the backslash, \U+000XXXXX for one
// beyond it, control characters dropped, and a percent sign that would start
// a control code ("%%c") doubled so that it shows as typed.
QByteArray DxfTextValue(const QString& text);

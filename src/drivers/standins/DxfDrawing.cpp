/*
 * Turns a list of drawing entities into the text of an ASCII DXF file. DxfFile first measures the
 * entities' extents with ExtentsBuilder, then has DxfOut collect, in this order, the header, the
 * tables, the entities in list order and the closing EOF pair. The extents are used twice: in the
 * header's $EXTMIN and $EXTMAX, and in the active viewport that sets the view. The texts go
 * through DxfTextValue, so the file holds only ASCII whatever the drawing contains.
 */
#include "drivers/standins/DxfDrawing.h"

#include "platform/Numbers.h"

#include <QList>
#include <algorithm>
#include <cmath>

namespace {

// Collects group-code/value pairs, one per two lines.
class DxfOut {
public:
    void Pair(int code, const QByteArray& value)
    {
        // The group code is right-justified to three columns (code 8 becomes "  8"), and both the
        // code and the value end in CRLF.
        bytes_ += QByteArray::number(code).rightJustified(3, ' ');
        bytes_ += "\r\n";
        bytes_ += value;
        bytes_ += "\r\n";
    }
    void Pair(int code, const char* value) { Pair(code, QByteArray(value)); }
    void Pair(int code, int value) { Pair(code, QByteArray::number(value)); }
    void Number(int code, double value) { Pair(code, GeneralText(value).toLatin1()); }
    // A point's x, y, z under the codes base, base + 10, base + 20.
    void Point(int base, const DxfPoint& p)
    {
        Number(base, p.x);
        Number(base + 10, p.y);
        Number(base + 20, p.z);
    }
    void PlanePoint(int base, double x, double y)
    {
        Number(base, x);
        Number(base + 10, y);
    }
    void Entity(const char* type)
    {
        Pair(0, type);
        Pair(8, "0");  // layer
    }
    void Section(const char* name)
    {
        Pair(0, "SECTION");
        Pair(2, name);
    }
    void EndSection() { Pair(0, "ENDSEC"); }
    void Table(const char* name, int entries)
    {
        Pair(0, "TABLE");
        Pair(2, name);
        Pair(70, entries);
    }
    void EndTable() { Pair(0, "ENDTAB"); }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Characters that CAD fonts draw a full em wide: the CJK blocks and the
// full-width forms.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

double TextWidth(const QString& text, double height)
{
    double ems = 0;
    for (const char32_t c : text.toUcs4())
        ems += IsWide(c) ? 1.0 : 0.5;
    return ems * height;
}

class ExtentsBuilder {
public:
    void Add(const DxfPoint& p)
    {
        // The first point sets both corners, so the zero-initialised box never enters the result.
        // With no entities, any stays false and min and max stay at the origin.
        if (!e_.any) {
            e_.min = e_.max = p;
            e_.any = true;
            return;
        }
        e_.min = {std::min(e_.min.x, p.x), std::min(e_.min.y, p.y), std::min(e_.min.z, p.z)};
        e_.max = {std::max(e_.max.x, p.x), std::max(e_.max.y, p.y), std::max(e_.max.z, p.z)};
    }
    void Add(const DxfLine& e)
    {
        Add(e.start);
        Add(e.end);
    }
    void Add(const DxfCircle& e)
    {
        // A circle counts as the square around it in its own plane, at the centre's z.
        Add(DxfPoint{e.centre.x - e.radius, e.centre.y - e.radius, e.centre.z});
        Add(DxfPoint{e.centre.x + e.radius, e.centre.y + e.radius, e.centre.z});
    }
    // Both ends and every axis direction the sweep passes through.
    void Add(const DxfArc& e)
    {
        // The sweep is brought into [0, 360) so that an arc crossing 0° still runs forward. For
        // example, start 300 and end 30 give a sweep of 90, so the arc runs from 300 to 390. Equal
        // start and end angles give a sweep of 0, which adds only one point.
        const double sweep = std::fmod(e.endAngle - e.startAngle + 360.0, 360.0);
        AddOnArc(e, e.startAngle);
        AddOnArc(e, e.startAngle + sweep);
        // The start is below 360 and the sweep below 360, so the arc ends below 720. Axes up to
        // 630 therefore cover every crossing. In the example above, 360 lies between 300 and 390
        // and adds the +x point. Axes equal to an end are skipped, because the ends are already
        // added.
        for (int quarter = 0; quarter < 8; ++quarter) {
            const double axis = quarter * 90.0;
            if (axis > e.startAngle && axis < e.startAngle + sweep)
                AddOnArc(e, axis);
        }
    }
    void Add(const DxfPolyline& e)
    {
        for (const DxfPoint& p : e.vertices)
            Add(p);
    }
    // From the insertion point, as wide as its characters and as high as the text.
    void Add(const DxfText& e)
    {
        Add(e.point);
        // For "AB中" at height 2, the characters count 0.5 + 0.5 + 1 = 2 ems, so the box runs to x
        // + 4 and y + 2.
        Add(DxfPoint{e.point.x + TextWidth(e.text, e.height), e.point.y + e.height, e.point.z});
    }
    const DxfExtents& Result() const { return e_; }

private:
    void AddOnArc(const DxfArc& e, double degrees)
    {
        const double a = degrees * Pi / 180;
        Add(DxfPoint{e.centre.x + e.radius * std::cos(a), e.centre.y + e.radius * std::sin(a), e.centre.z});
    }

    DxfExtents e_;
};

void Write(DxfOut& out, const DxfLine& e)
{
    out.Entity("LINE");
    out.Point(10, e.start);
    out.Point(11, e.end);
}

void Write(DxfOut& out, const DxfCircle& e)
{
    out.Entity("CIRCLE");
    out.Point(10, e.centre);
    out.Number(40, e.radius);
}

void Write(DxfOut& out, const DxfArc& e)
{
    out.Entity("ARC");
    out.Point(10, e.centre);
    out.Number(40, e.radius);
    out.Number(50, e.startAngle);
    out.Number(51, e.endAngle);
}

void Write(DxfOut& out, const DxfPolyline& e)
{
    // A polyline is planar only when every z is zero. An empty vertex list counts as planar.
    const bool planar = std::all_of(e.vertices.begin(), e.vertices.end(),
                                    [](const DxfPoint& p) { return p.z == 0; });
    out.Entity("POLYLINE");
    out.Pair(66, 1);  // vertices follow
    // The polyline's own point is a placeholder at the origin; each VERTEX carries its position.
    out.Point(10, DxfPoint());
    out.Pair(70, planar ? 0 : 8);  // 8: 3D polyline
    for (const DxfPoint& p : e.vertices) {
        out.Entity("VERTEX");
        out.Point(10, p);
        out.Pair(70, planar ? 0 : 32);  // 32: vertex of a 3D polyline
    }
    out.Entity("SEQEND");
}

void Write(DxfOut& out, const DxfText& e)
{
    out.Entity("TEXT");
    out.Point(10, e.point);
    out.Number(40, e.height);
    out.Pair(1, DxfTextValue(e.text));
    // This name must match a STYLE entry written by Tables.
    out.Pair(7, DxfTextStyle);
}

void Header(DxfOut& out, const DxfExtents& extents)
{
    out.Section("HEADER");
    out.Pair(9, "$ACADVER");
    out.Pair(1, "AC1009");
    // The drawing is Chinese; its texts are escapes, so any reader decodes it.
    out.Pair(9, "$DWGCODEPAGE");
    out.Pair(3, "ANSI_936");
    out.Pair(9, "$EXTMIN");
    out.Point(10, extents.min);
    out.Pair(9, "$EXTMAX");
    out.Point(10, extents.max);
    out.Pair(9, "$TEXTSTYLE");
    out.Pair(7, DxfTextStyle);
    out.EndSection();
}

// The view a CAD program opens on: the extents with a margin around them.
void ActiveView(DxfOut& out, const DxfExtents& extents)
{
    constexpr double Aspect = 1.6;
    constexpr double Margin = 1.05;
    const double width = extents.max.x - extents.min.x;
    const double height = extents.max.y - extents.min.y;
    // For a box 160 wide and 50 high, 160 / 1.6 = 100 exceeds 50, so the view is 100 × 1.05 = 105
    // high. The 1.0 floor keeps an empty drawing, or a single point, from giving a view of zero
    // height.
    const double viewHeight = std::max({height, width / Aspect, 1.0}) * Margin;
    out.Table("VPORT", 1);
    out.Pair(0, "VPORT");
    out.Pair(2, "*ACTIVE");
    out.Pair(70, 0);
    out.PlanePoint(10, 0, 0);
    out.PlanePoint(11, 1, 1);
    // The view centre is the middle of the extents, which is the origin for an empty drawing.
    out.PlanePoint(12, (extents.min.x + extents.max.x) / 2, (extents.min.y + extents.max.y) / 2);
    out.PlanePoint(13, 0, 0);
    out.PlanePoint(14, 1, 1);
    out.PlanePoint(15, 10, 10);
    out.Point(16, DxfPoint{0, 0, 1});
    out.Point(17, DxfPoint{});
    out.Number(40, viewHeight);
    out.Number(41, Aspect);
    out.Number(42, 50);
    out.Number(43, 0);
    out.Number(44, 0);
    out.Number(50, 0);
    out.Number(51, 0);
    for (const auto& [code, value] : {std::pair{71, 0}, {72, 100}, {73, 1}, {74, 3}, {75, 0}, {76, 0}, {77, 0}, {78, 0}})
        out.Pair(code, value);
    out.EndTable();
}

void TextStyle(DxfOut& out, const char* name, const char* font, const char* bigFont)
{
    out.Pair(0, "STYLE");
    out.Pair(2, name);
    out.Pair(70, 0);
    out.Number(40, 0);  // height fixed by each text
    out.Number(41, 1);
    out.Number(50, 0);
    out.Pair(71, 0);
    out.Number(42, 2);
    out.Pair(3, font);
    out.Pair(4, bigFont);
}

void Tables(DxfOut& out, const DxfExtents& extents)
{
    out.Section("TABLES");
    ActiveView(out, extents);
    out.Table("LTYPE", 1);
    out.Pair(0, "LTYPE");
    out.Pair(2, "CONTINUOUS");
    out.Pair(70, 0);
    out.Pair(3, "Solid line");
    out.Pair(72, 65);
    out.Pair(73, 0);
    out.Number(40, 0);
    out.EndTable();
    out.Table("LAYER", 1);
    out.Pair(0, "LAYER");
    out.Pair(2, "0");
    out.Pair(70, 0);
    out.Pair(62, 7);
    out.Pair(6, "CONTINUOUS");
    out.EndTable();
    // Each table's entry count must equal the entries written before EndTable: here 2 for the two
    // styles, and 1 for the viewport, line type and layer tables.
    out.Table("STYLE", 2);
    TextStyle(out, "STANDARD", "txt", "");
    TextStyle(out, DxfTextStyle, DxfTextFont, DxfTextBigFont);
    out.EndTable();
    out.EndSection();
}

QByteArray Escape(char32_t c)
{
    // Examples: 0x4E2D becomes "\U+4E2D", 0x5C becomes "\U+005C", and 0x20000 becomes
    // "\U+00020000", with eight digits past the basic plane.
    const int digits = c > 0xFFFF ? 8 : 4;
    return "\\U+" + QByteArray::number(static_cast<uint>(c), 16).toUpper().rightJustified(digits, '0');
}

}  // namespace

DxfExtents DxfDrawingExtents(const std::vector<DxfEntity>& entities)
{
    ExtentsBuilder extents;
    // std::visit picks the Add overload for each alternative. Any type added to DxfEntity needs
    // both an Add and a Write overload, or this code does not compile.
    for (const DxfEntity& entity : entities)
        std::visit([&](const auto& e) { extents.Add(e); }, entity);
    return extents.Result();
}

QByteArray DxfTextValue(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    QByteArray value;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        // This also drops tabs, because they are below 0x20.
        if (c < 0x20 || c == 0x7F)
            continue;  // line breaks would end the value early
        // Only the first of two percent signs is replaced. The loop then reaches the second one,
        // which is added as is. So "50%%c" becomes "50%%%%c".
        if (c == '%' && i + 1 < characters.size() && characters[i + 1] == '%')
            value += "%%%";  // the control code for one percent sign
        else if (c < 0x80 && c != '\\')
            value += static_cast<char>(c);
        else
            value += Escape(c);
    }
    return value;
}

QByteArray DxfFile(const std::vector<DxfEntity>& entities)
{
    const DxfExtents extents = DxfDrawingExtents(entities);
    DxfOut out;
    Header(out, extents);
    Tables(out, extents);
    out.Section("ENTITIES");
    for (const DxfEntity& entity : entities)
        std::visit([&](const auto& e) { Write(out, e); }, entity);
    out.EndSection();
    out.Pair(0, "EOF");
    return out.Bytes();
}

#include "drivers/standins/DxfDrawing.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Collects group-code/value pairs, one per two lines.
class DxfOut {
public:
    void Pair(int code, const QByteArray& value)
    {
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
    void Entity(const char* type)
    {
        Pair(0, type);
        Pair(8, "0");  // layer
    }
    const QByteArray& Bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

struct Extents {
    bool any = false;
    DxfPoint min;
    DxfPoint max;

    void Add(const DxfPoint& p)
    {
        if (!any) {
            min = max = p;
            any = true;
            return;
        }
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    void AddDisc(const DxfPoint& c, double r)
    {
        Add(DxfPoint{c.x - r, c.y - r, c.z});
        Add(DxfPoint{c.x + r, c.y + r, c.z});
    }
    void Add(const DxfLine& e)
    {
        Add(e.start);
        Add(e.end);
    }
    void Add(const DxfCircle& e) { AddDisc(e.centre, e.radius); }
    void Add(const DxfArc& e) { AddDisc(e.centre, e.radius); }
    void Add(const DxfPolyline& e)
    {
        for (const DxfPoint& p : e.vertices)
            Add(p);
    }
    // The insertion point and the cap height above it; the width of a text
    // depends on its font, which the file does not fix.
    void Add(const DxfText& e)
    {
        Add(e.point);
        Add(DxfPoint{e.point.x, e.point.y + e.height, e.point.z});
    }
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
    const bool planar = std::all_of(e.vertices.begin(), e.vertices.end(),
                                    [](const DxfPoint& p) { return p.z == 0; });
    out.Entity("POLYLINE");
    out.Pair(66, 1);  // vertices follow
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
}

void Header(DxfOut& out, const Extents& extents)
{
    out.Pair(0, "SECTION");
    out.Pair(2, "HEADER");
    out.Pair(9, "$ACADVER");
    out.Pair(1, "AC1009");
    out.Pair(9, "$EXTMIN");
    out.Point(10, extents.min);
    out.Pair(9, "$EXTMAX");
    out.Point(10, extents.max);
    out.Pair(0, "ENDSEC");
}

}  // namespace

QByteArray DxfTextValue(const QString& text)
{
    QByteArray value;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F)
            continue;  // line breaks would end the value early
        if (u < 0x80 && u != '\\')
            value += static_cast<char>(u);
        else
            value += "\\U+" + QByteArray::number(u, 16).toUpper().rightJustified(4, '0');
    }
    return value;
}

QByteArray DxfFile(const std::vector<DxfEntity>& entities)
{
    Extents extents;
    for (const DxfEntity& entity : entities)
        std::visit([&](const auto& e) { extents.Add(e); }, entity);

    DxfOut out;
    Header(out, extents);
    out.Pair(0, "SECTION");
    out.Pair(2, "ENTITIES");
    for (const DxfEntity& entity : entities)
        std::visit([&](const auto& e) { Write(out, e); }, entity);
    out.Pair(0, "ENDSEC");
    out.Pair(0, "EOF");
    return out.Bytes();
}

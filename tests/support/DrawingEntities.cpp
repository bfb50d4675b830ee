/*
 * Builds expected DXF entities as flat lists of numbers and compares them, in order, with the
 * entities the test reader parsed. ValuesOf lays out a parsed entity's group codes in the same
 * order the Expect makers use. It keeps the z coordinates apart, so SameEntities can require every
 * one to be zero. Close compares the numbers to 1e-6, and Describe prints both sides for the
 * failure message.
 */
#include "support/DrawingEntities.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace Expect {

ExpectedEntity Line(double x1, double y1, double x2, double y2)
{
    return {"LINE", {x1, y1, x2, y2}, {}};
}

ExpectedEntity Circle(double x, double y, double radius)
{
    return {"CIRCLE", {x, y, radius}, {}};
}

ExpectedEntity Arc(double x, double y, double radius, double startDegrees, double endDegrees)
{
    return {"ARC", {x, y, radius, startDegrees, endDegrees}, {}};
}

ExpectedEntity Polyline(const std::vector<std::pair<double, double>>& vertices)
{
    // A polyline's values are its vertices flattened as x, y, x, y; two vertices give four values.
    ExpectedEntity e{"POLYLINE", {}, {}};
    for (const auto& [x, y] : vertices) {
        e.values.push_back(x);
        e.values.push_back(y);
    }
    return e;
}

ExpectedEntity Text(const QString& text, double x, double y, double height)
{
    return {"TEXT", {x, y, height}, text};
}

}  // namespace Expect

namespace {

struct ReadBack {
    std::vector<double> values;
    std::vector<double> zs;
};

// LINE reads points 10 and 11, CIRCLE and TEXT read point 10 with code 40, and ARC adds codes 50
// and 51. Every other type falls through to its vertex list, which only a POLYLINE fills.
ReadBack ValuesOf(const DxfReadEntity& e)
{
    const DxfReadPoint p = e.Point(10);
    if (e.type == "LINE") {
        const DxfReadPoint q = e.Point(11);
        return {{p.x, p.y, q.x, q.y}, {p.z, q.z}};
    }
    if (e.type == "CIRCLE" || e.type == "TEXT")
        return {{p.x, p.y, e.Number(40)}, {p.z}};
    if (e.type == "ARC")
        return {{p.x, p.y, e.Number(40), e.Number(50), e.Number(51)}, {p.z}};
    ReadBack r;
    for (const DxfReadPoint& v : e.vertices) {
        r.values.push_back(v.x);
        r.values.push_back(v.y);
        r.zs.push_back(v.z);
    }
    return r;
}

// Six decimals, matching the 1e-6 tolerance of Close.
QString Describe(const QString& type, const std::vector<double>& values, const QString& text)
{
    QStringList numbers;
    for (double v : values)
        numbers << QString::number(v, 'f', 6);
    return QStringLiteral("%1 %2 (%3)").arg(type, text, numbers.join(", "));
}

bool Close(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return false;
    // Written as "not within", so a NaN, which an absent group code yields, fails the comparison.
    for (size_t i = 0; i < a.size(); ++i)
        if (!(std::fabs(a[i] - b[i]) <= 1e-6))
            return false;
    return true;
}

}  // namespace

::testing::AssertionResult SameEntities(const std::vector<DxfReadEntity>& actual,
                                        const std::vector<ExpectedEntity>& expected)
{
    // Walks to the longer of the two lists so a missing or an extra entity is reported; only the
    // first difference is returned.
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString want = i < expected.size()
                                 ? Describe(expected[i].type, expected[i].values, expected[i].text)
                                 : QStringLiteral("nothing");
        if (i >= actual.size())
            return ::testing::AssertionFailure() << "entity " << i << ": missing, expected " << want.toStdString();
        const DxfReadEntity& e = actual[i];
        const ReadBack got = ValuesOf(e);
        const QString have = Describe(e.type, got.values, e.Text());
        // An absent z group reads as NaN and fails this test, so every point must carry an
        // explicit zero z.
        const bool flat = std::all_of(got.zs.begin(), got.zs.end(), [](double z) { return z == 0; });
        // When i is beyond the expected list, the extra entity is reported against "nothing".
        if (i >= expected.size() || e.type != expected[i].type || e.Text() != expected[i].text ||
            !Close(got.values, expected[i].values) || !flat)
            return ::testing::AssertionFailure()
                   << "entity " << i << ": " << have.toStdString() << ", expected " << want.toStdString();
    }
    return ::testing::AssertionSuccess();
}

std::vector<DxfReadEntity> OfType(const std::vector<DxfReadEntity>& entities, const QString& type)
{
    std::vector<DxfReadEntity> found;
    for (const DxfReadEntity& e : entities)
        if (e.type == type)
            found.push_back(e);
    return found;
}

QStringList TextsOf(const std::vector<DxfReadEntity>& entities)
{
    QStringList texts;
    // Texts come out decoded and in drawing order.
    for (const DxfReadEntity& e : OfType(entities, "TEXT"))
        texts << e.Text();
    return texts;
}

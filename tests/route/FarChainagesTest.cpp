// Chainages anywhere from K0 to K999 with awkward millimetres: every stake
// text shows the exact decimal chainage, and every alignment stake lies
// within half a millimetre of where the geometry puts it. The expected
// chainages are worked out in whole tenths of a millimetre.

#include "platform/Numbers.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/CircularCurveDeflectionWindow.h"
#include "route/CompositeCurveWindow.h"
#include "route/StraightSectionWindow.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Tenths = long long;  // a chainage in tenths of a millimetre
constexpr Tenths PerMetre = 10000;

// Start chainages from K0 to K999: the kilometres where single precision
// steps grow, the named ones, and a spread of others with odd millimetres.
std::vector<Tenths> StartChainages()
{
    std::vector<Tenths> starts;
    for (const double metres : {0.001, 999.999, 16383.999, 16384.001, 32767.997, 50439.999, 53349.999, 54321.123,
                                65536.007, 99999.995, 104321.123, 131071.999, 524288.003, 999899.999})
        starts.push_back(std::llround(metres * PerMetre));
    for (Tenths i = 0; i < 24; ++i)
        starts.push_back((i * 41 % 1000) * 1000 * PerMetre + (i * 7919 + 123) % 1000000 * 10);
    return starts;
}

QString Typed(Tenths t)
{
    return QString::number(t / PerMetre) + QLatin1Char('.') + QStringLiteral("%1").arg(t % PerMetre, 4, 10, QLatin1Char('0'));
}

// Rounded half up to millimetres.
Tenths Millimetres(Tenths t)
{
    return (t + 5) / 10;
}

QString FixedMetres(Tenths t)
{
    const Tenths mm = Millimetres(t);
    return QStringLiteral("%1.%2").arg(mm / 1000).arg(mm % 1000, 3, 10, QLatin1Char('0'));
}

// Whole metres and the millimetres without trailing zeros (20, 20.5, 20.125).
QString ShortMetres(Tenths mm)
{
    QString text = QStringLiteral("%1.%2").arg(mm / 1000).arg(mm % 1000, 3, 10, QLatin1Char('0'));
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString KilometreForm(Tenths t, bool zeroForm)
{
    const Tenths mm = Millimetres(t);
    const QString metres = zeroForm && mm % 1000000 == 0 ? QStringLiteral("000") : ShortMetres(mm % 1000000);
    return QStringLiteral("K%1+").arg(mm / 1000000) + metres;
}

QString DeflectionForm(const QString& prefix, Tenths t)
{
    const Tenths mm = Millimetres(t);
    return prefix + QStringLiteral("K%1+%2.%3").arg(mm / 1000000).arg(mm / 1000 % 1000).arg(mm % 1000, 3, 10, QLatin1Char('0'));
}

// Whole multiples of the interval above `from` (excluded) up to `to`.
std::vector<Tenths> MultiplesBetween(Tenths from, Tenths to, Tenths interval, bool toIncluded)
{
    std::vector<Tenths> multiples;
    for (Tenths m = (from / interval + 1) * interval; m < to || (toIncluded && m == to); m += interval)
        multiples.push_back(m);
    return multiples;
}

template <typename Window>
QStringList Column(WindowFixture<Window>& f, int firstRow, int col)
{
    QStringList texts;
    for (int r = firstRow; !f.Text(r, col).isEmpty(); ++r)
        texts << f.Text(r, col);
    return texts;
}

}  // namespace

TEST(FarChainages, StraightSectionStakesShowTheTypedDigits)
{
    WindowFixture<StraightSectionWindow> f;
    const Tenths interval = 200030;  // 20.003
    const QString cells[] = {"3456789.012", "512345.678", "90°0′0″", "", Typed(interval), "4", "5", "6"};
    for (int c = 2; c <= 9; ++c)
        f.Set(3, c, cells[c - 2]);
    for (const Tenths start : StartChainages()) {
        f.Set(3, 5, Typed(start));
        f.Run("OnComputeClicked");
        QStringList expected;
        for (Tenths k = 0; k <= 4; ++k)
            expected << KilometreForm(start + k * interval, true);
        ASSERT_EQ(Column(f, 5, 1), expected) << Typed(start).toStdString();
        ASSERT_EQ(f.Text(9, 3), "512425.690");
    }
}

TEST(FarChainages, CompositeCurveTablesShowTheTypedDigits)
{
    WindowFixture<CompositeCurveWindow> f;
    const Tenths transition = 600050;  // 60.005
    const Tenths interval = 200000;
    const double radius = 300;
    f.Set(2, 2, "300");
    f.Set(2, 4, Typed(transition));
    f.Set(2, 6, "20");
    f.Set(2, 10, "20");
    f.Set(3, 10, "30°0′0″");
    for (const Tenths zh : StartChainages()) {
        SCOPED_TRACE(Typed(zh).toStdString());
        f.Set(2, 8, Typed(zh));
        f.Run("OnComputeClicked");
        const Tenths hy = zh + transition;
        QStringList transitionColumn{FixedMetres(zh)};
        for (const Tenths s : MultiplesBetween(zh, hy, interval, true))
            transitionColumn << FixedMetres(s);
        transitionColumn << ShortMetres(Millimetres(hy));
        ASSERT_EQ(Column(f, 5, 2), transitionColumn);

        // QZ lies half the curve length on from ZH: (R alpha + L0) / 2.
        const double qz = static_cast<double>(zh) / PerMetre + (radius * 30 * Pi / 180 + 60.005) / 2;
        const Tenths qzBelow = static_cast<Tenths>(std::floor(qz * PerMetre));
        QStringList arcColumn{FixedMetres(hy)};
        for (const Tenths t : MultiplesBetween(hy, qzBelow, interval, true))
            arcColumn << FixedMetres(t);
        QStringList arc = Column(f, 5, 6);
        ASSERT_FALSE(arc.isEmpty());
        EXPECT_NEAR(CellNumber(arc.takeLast()), qz, 0.0005 + 1e-9);
        ASSERT_EQ(arc, arcColumn);
    }
}

// The midpoint's half length has a tenth of a millimetre that rounds up.
TEST(FarChainages, CircularCurveTableShowsTheTypedDigits)
{
    WindowFixture<CircularCurveDeflectionWindow> f;
    f.Set(2, 2, "20");
    f.Set(2, 4, "300");
    f.Set(2, 6, "50.005");
    for (const Tenths zy : StartChainages()) {
        f.Set(2, 8, Typed(zy));
        f.Run("OnComputeClicked");
        const QStringList expected{DeflectionForm("", zy + 200000), DeflectionForm("曲中点", zy + 250025),
                                   DeflectionForm("", zy + 400000), DeflectionForm("终点", zy + 500050)};
        ASSERT_EQ(Column(f, 4, 1), expected) << Typed(zy).toStdString();
    }
}

namespace {

struct Offset {
    double x = 0;  // northing
    double y = 0;  // easting
};

struct AlignmentCase {
    const char* name;
    const char* startRadius;
    const char* endRadius;
    // The stake's offset from the start point at arc length s along the element.
    std::function<Offset(double s)> position;
};

constexpr double StartAzimuth = 30 * M_PI / 180;
constexpr double Radius = 300;
constexpr Tenths ElementLength = 1000070;  // 100.007

Offset Along(double azimuth, double length)
{
    return {length * std::cos(azimuth), length * std::sin(azimuth)};
}

// The clothoid turns by s^2 / (2 R L): its offset by the midpoint rule on
// steps of 5 mm.
Offset ClothoidOffset(double s)
{
    const double length = static_cast<double>(ElementLength) / PerMetre;
    const int steps = static_cast<int>(std::ceil(s / 0.005));
    Offset sum;
    for (int i = 0; i < steps; ++i) {
        const double mid = (i + 0.5) * s / steps;
        const Offset step = Along(StartAzimuth + mid * mid / (2 * Radius * length), s / steps);
        sum.x += step.x;
        sum.y += step.y;
    }
    return sum;
}

}  // namespace

TEST(FarChainages, AlignmentStakesLieOnTheGeometry)
{
    const AlignmentCase cases[] = {
        {"straight", "", "", [](double s) { return Along(StartAzimuth, s); }},
        // The chord along the mean of the two tangents.
        {"circle", "300", "300",
         [](double s) { return Along(StartAzimuth + s / Radius / 2, 2 * Radius * std::sin(s / Radius / 2)); }},
        {"clothoid", "", "300", ClothoidOffset},
    };
    const double x0 = 3456789.012, y0 = 512345.678;
    const Tenths interval = 200000;
    for (const AlignmentCase& c : cases) {
        WindowFixture<ArbitraryCurveWindow> f;
        const std::pair<std::pair<int, int>, QString> cells[] = {
            {{3, 3}, "3456789.012"}, {{3, 4}, "512345.678"}, {{5, 1}, c.startRadius}, {{5, 2}, c.endRadius},
            {{5, 3}, "20"},           {{5, 4}, "30°0′0″"},    {{5, 5}, "右"},         {{5, 6}, "4"},
        };
        for (const auto& [at, text] : cells)
            f.Set(at.first, at.second, text);
        for (const Tenths start : StartChainages()) {
            SCOPED_TRACE(testing::Message() << c.name << " from " << Typed(start).toStdString());
            const Tenths end = start + ElementLength;
            f.grid().ClearBlock({ArbitraryCurveWindow::HeaderRow, 1, f.grid().RowCount() - 5, 9});
            f.Set(3, 1, Typed(start));
            f.Set(3, 2, Typed(end));
            f.Run("OnComputeClicked");
            std::vector<Tenths> stakes{start};
            for (const Tenths m : MultiplesBetween(start, end, interval, false))
                stakes.push_back(m);
            stakes.push_back(end);
            QStringList texts;
            for (const Tenths s : stakes)
                texts << KilometreForm(s, false);
            ASSERT_EQ(Column(f, ArbitraryCurveWindow::FirstResultRow, 1), texts);
            for (std::size_t k = 0; k < stakes.size(); ++k) {
                const int row = ArbitraryCurveWindow::FirstResultRow + static_cast<int>(k);
                const Offset exact = c.position(static_cast<double>(stakes[k] - start) / PerMetre);
                EXPECT_NEAR(CellNumber(f.Text(row, 2)), x0 + exact.x, 0.0005) << row;
                EXPECT_NEAR(CellNumber(f.Text(row, 3)), y0 + exact.y, 0.0005) << row;
            }
        }
    }
}

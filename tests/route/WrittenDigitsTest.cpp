// Every number the route tables write is the value of the documented steps
// in double precision, rounded as the table rounds it: random cases checked
// against those steps worked out again here, and the cases that single
// precision once got wrong.

#include "platform/Numbers.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/ChordOffsetWindow.h"
#include "route/CircularCurveDeflectionWindow.h"
#include "support/ReferenceDigits.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A number as a user types it: `decimals` decimals between lo and hi.
struct Typed {
    // The text the grid receives, and the double that text parses back to, so the expected values
    // start from what the window reads.
    QString text;
    double value;
};

// Picks a whole number of units of 10^-decimals between lo and hi and formats it with exactly that
// many decimals: lo 5, hi 50 and 2 decimals draw from 500 to 5000 units, and a draw of 1234
// becomes "12.34".
Typed TypedNumber(std::mt19937_64& g, double lo, double hi, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    std::uniform_int_distribution<long long> units(std::llround(lo * scale), std::llround(hi * scale));
    const QString text = QString::number(static_cast<double>(units(g)) / scale, 'f', decimals);
    return {text, text.toDouble()};
}

// Spread evenly over the orders of magnitude between lo and hi.
Typed TypedMagnitude(std::mt19937_64& g, double lo, double hi, int decimals)
{
    // Draws the logarithm uniformly, then passes the single value v as both bounds, so TypedNumber
    // only rounds it to the given decimals.
    const double v = std::exp(std::uniform_real_distribution<double>(std::log(lo), std::log(hi))(g));
    return TypedNumber(g, v, v, decimals);
}

// Both ends are included.
int Between(std::mt19937_64& g, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(g);
}

// --- chord offset ---

struct ChordOffsetCase {
    QString radius, chord;
    int parts;
};

// Types radius, chord and parts into column 2 of rows 2 to 4 and works out each row's offset
// again: a = L/N/2 and h_i = √(R² − (i·a)²) − √(R² − L²/4). For R 2000, L 60 and N 3, a = 10 and
// h0 = 2000 − 1999.775 = 0.225, written as h0=0.23.
void ExpectChordOffsets(WindowFixture<ChordOffsetWindow>& f, const ChordOffsetCase& c)
{
    f.Set(2, 2, c.radius);
    f.Set(3, 2, c.chord);
    f.Set(4, 2, QString::number(c.parts));
    f.Run("OnComputeClicked");
    const double R = c.radius.toDouble(), L = c.chord.toDouble();
    const double a = L / c.parts / 2;
    const double centreToChord = std::sqrt(R * R - L * L / 4);
    for (int i = 0; i < c.parts; ++i) {
        const double h = std::sqrt(R * R - (i * a) * (i * a)) - centreToChord;
        const int row = ChordOffsetWindow::FirstResultRow + i;
        EXPECT_EQ(f.Text(row, 3), "a=" + FixedText(a, 3)) << "row " << row;
        EXPECT_EQ(f.Text(row, 4), QStringLiteral("h%1=").arg(i) + FixedText(h, 2)) << "row " << row;
    }
}

// --- circular curve ---

// Chainages in whole millimetres, where the typed values are exact.
long long Millimetres(const QString& metres)
{
    // Typed values have at most three decimals, so rounding to the nearest millimetre gives them
    // exactly.
    return std::llround(metres.toDouble() * 1000);
}

// Kilometres, then whole metres unpadded, then millimetres padded to three digits: 1,140,000 mm
// gives K1+140.000.
QString ChainageOfMillimetres(const char* prefix, long long mm)
{
    return QString::fromUtf8(prefix) + QStringLiteral("%1+%2.%3")
                                           .arg(mm / 1000000)
                                           .arg(mm % 1000000 / 1000)
                                           .arg(mm % 1000, 3, 10, QLatin1Char('0'));
}

struct CircularCurveCase {
    QString interval, radius, length, start;
};

// The inputs go to row 2, columns 2, 4, 6 and 8. Every row down to the first blank chainage is
// checked: the mid-point row, the end row and the regular stakes. Each row's chord is 2R times the
// sine of half its central angle, and its deflection is counted in degrees, with d0 = l0·90/(πR)
// per interval.
void ExpectCircularCurveRows(WindowFixture<CircularCurveDeflectionWindow>& f, const CircularCurveCase& c)
{
    f.Set(2, 2, c.interval);
    f.Set(2, 4, c.radius);
    f.Set(2, 6, c.length);
    f.Set(2, 8, c.start);
    f.Run("OnComputeClicked");
    const double l0 = c.interval.toDouble(), R = c.radius.toDouble(), L = c.length.toDouble();
    const double d0 = l0 * 90 / (Pi * R);
    const long long zy = Millimetres(c.start), step = Millimetres(c.interval), length = Millimetres(c.length);
    int rows = 0;
    for (int row = CircularCurveDeflectionWindow::FirstTableRow; !f.Text(row, 1).isEmpty(); ++row, ++rows) {
        const QString chainage = f.Text(row, 1);
        QString expectedChainage;
        double chord = 0, deflection = 0;
        if (chainage.startsWith(QStringLiteral("曲中点K"))) {
            // For example, ZY 0 and L 1150.001 m give (0 + 1,150,001 + 1)/2 = 575,001 mm, the half
            // millimetre rounded up.
            expectedChainage = ChainageOfMillimetres("曲中点K", (2 * zy + length + 1) / 2);  // half a millimetre up
            chord = 2 * R * std::sin(L / (4 * R));
            deflection = L / 2 * 90 / (Pi * R);
        } else if (chainage.startsWith(QStringLiteral("终点K"))) {
            expectedChainage = ChainageOfMillimetres("终点K", zy + length);
            chord = 2 * R * std::sin(L / (2 * R));
            deflection = L * 90 / (Pi * R);
        } else {
            // The stake's number from its own chainage; its text must then be that stake's.
            const QString metres = chainage.mid(chainage.indexOf(QLatin1Char('+')) + 1);
            const long long mm = chainage.mid(1, chainage.indexOf(QLatin1Char('+')) - 1).toLongLong() * 1000000 +
                                 Millimetres(metres);
            // The nearest whole interval from ZY: with ZY 0, a step of 20,000 mm and K1+140.000, k
            // = (1,140,000 + 10,000)/20,000 = 57.
            const long long k = (mm - zy + step / 2) / step;
            expectedChainage = ChainageOfMillimetres("K", zy + k * step);
            chord = 2 * R * std::sin(k * d0 * Pi / 180);
            deflection = k * d0;
        }
        const QString forward = ReferenceDms(deflection);
        EXPECT_EQ(f.Text(row, 1), expectedChainage) << "row " << row;
        EXPECT_EQ(f.Text(row, 2), FixedText(chord, 3)) << "row " << row;
        EXPECT_EQ(f.Text(row, 3), forward) << "row " << row;
        // Column 4 is expected as 360 minus the value of column 3's expected text, so both columns
        // carry the same rounding.
        EXPECT_EQ(f.Text(row, 4), ReferenceDms(360 - ReferenceDmsValue(forward))) << "row " << row;
    }
    EXPECT_GT(rows, 0);
}

// --- alignment ---

struct AlignmentCase {
    QString start, end, x0, y0, refinement, left, right, startRadius, endRadius, interval, azimuth, direction,
        decimals;
};

// The element's documented steps, apart from the program's own.
struct ReferenceElement {
    // S and E are the element's start and end chainages, k1 and k2 its curvatures there, and
    // alpha0 the azimuth at S in degrees.
    double S, E, k1, k2, alpha0;
    bool left;

    // Curvature changes linearly from k1 at S to k2 at E. The turn from S to t is therefore the
    // mean curvature (k + k1)/2 times t − S in radians, which is (k + k1)(t − S)·90/π degrees. The
    // azimuth falls when a left element runs forward or a right element runs backward, and rises
    // otherwise.
    double Azimuth(double t) const
    {
        const double k = k1 + (k2 - k1) * (t - S) / (E - S);
        const double theta = (k + k1) * (t - S) * 90 / Pi;
        const bool down = left == (S < E);
        return down ? alpha0 - theta : alpha0 + theta;
    }
};

double Curvature(const QString& radius)
{
    const double r = radius.toDouble();
    // A blank or near-zero radius reads as 0 and is treated as a straight, with curvature 0.
    return std::fabs(r) <= Tolerance ? 0 : 1 / r;
}

double Radians(double degrees)
{
    return degrees * Pi / 180;
}

// c from "K<km>+<metres>".
double ChainageOf(const QString& text)
{
    const int plus = static_cast<int>(text.indexOf(QLatin1Char('+')));
    // K12+345.6 gives 12 × 1000 + 345.6 = 12,345.6.
    return text.mid(1, plus - 1).toDouble() * 1000 + text.mid(plus + 1).toDouble();
}

void ExpectAlignmentRows(WindowFixture<ArbitraryCurveWindow>& f, const AlignmentCase& c, double alpha0)
{
    Sheet& grid = f.grid();
    // Clears every row from the header down, so rows left by a longer earlier case cannot pass for
    // this run's rows, since the loop below stops at the first blank chainage.
    grid.ClearBlock({ArbitraryCurveWindow::HeaderRow, 1, grid.RowCount() - ArbitraryCurveWindow::HeaderRow + 1,
                     grid.ColumnCount()});
    const std::pair<int, int> cells[] = {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7},
                                         {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}};
    const QString texts[] = {c.start,       c.end,       c.x0,       c.y0,      c.refinement, c.left,    c.right,
                             c.startRadius, c.endRadius, c.interval, c.azimuth, c.direction,  c.decimals};
    for (int i = 0; i < 13; ++i)
        f.Set(cells[i].first, cells[i].second, texts[i]);
    f.Run("OnComputeClicked");
    ASSERT_TRUE(f.ui.messages.empty()) << f.ui.messages.front().text.toStdString();

    const ReferenceElement e{c.start.toDouble(),        c.end.toDouble(), Curvature(c.startRadius),
                             Curvature(c.endRadius),    alpha0,           c.direction == QStringLiteral("左")};
    const int N = c.refinement.toInt(), decimals = c.decimals.toInt();
    // Simpson's rule over n = 2^(N+1) intervals: N = 0 gives 2 and N = 4 gives 32.
    const long long n = 2LL << N;
    const double x0 = c.x0.toDouble(), y0 = c.y0.toDouble(), L = c.left.toDouble(), R = c.right.toDouble();
    int rows = 0;
    for (int row = ArbitraryCurveWindow::FirstResultRow; !f.Text(row, 1).isEmpty(); ++row, ++rows) {
        const double t = ChainageOf(f.Text(row, 1));
        // The weights are 1 at both ends, 4 on the odd inner points and 2 on the even ones; the
        // sum is then multiplied by h/3 with h = |t − S|/n, which is the value called third below.
        double sumCos = std::cos(Radians(alpha0)), sumSin = std::sin(Radians(alpha0));
        for (long long i = 1; i < n; ++i) {
            const double a = Radians(e.Azimuth(e.S + i * (t - e.S) / n));
            sumCos += (i % 2 == 1 ? 4 : 2) * std::cos(a);
            sumSin += (i % 2 == 1 ? 4 : 2) * std::sin(a);
        }
        double alpha = e.Azimuth(t);
        sumCos += std::cos(Radians(alpha));
        sumSin += std::sin(Radians(alpha));
        const double third = std::fabs(t - e.S) / (6.0 * static_cast<double>(n / 2));
        const double x = x0 + third * sumCos, y = y0 + third * sumSin;
        // One step of range each way, as the side stakes take it.
        if (alpha < -Tolerance)
            alpha += 360;
        if (alpha - 360 > Tolerance)
            alpha -= 360;
        // Left side stakes are taken at alpha − 90 and right side stakes at alpha + 90, each
        // folded back once into the circle.
        double right = alpha + 90, left = alpha - 90;
        if (right - 360 > Tolerance)
            right -= 360;
        if (left < -Tolerance)
            left += 360;
        const QString expected[] = {
            RoundedGeneralText(x, decimals),
            RoundedGeneralText(y, decimals),
            RoundedGeneralText(x + L * std::cos(Radians(left)), decimals),
            RoundedGeneralText(y + L * std::sin(Radians(left)), decimals),
            RoundedGeneralText(x + R * std::cos(Radians(right)), decimals),
            RoundedGeneralText(y + R * std::sin(Radians(right)), decimals),
            ReferenceAzimuth(alpha),
        };
        for (int col = 2; col <= 8; ++col) {
            const bool side = col >= 4 && col <= 7;
            // Side columns 4 and 5 belong to the left offset and columns 6 and 7 to the right;
            // each pair is checked only when its offset is not zero, and an empty offset reads as
            // 0.
            if (!side || (col <= 5 ? L : R) != 0) {
                EXPECT_EQ(f.Text(row, col), expected[col - 2]) << "row " << row << " column " << col;
            }
        }
    }
    EXPECT_GT(rows, 1);
}

// An azimuth typed with seconds to the hundredth, so that half tenths come up.
std::pair<QString, double> TypedAzimuth(std::mt19937_64& g)
{
    // Hundredths of 5678 are written as 56.78″ and add 5678/360000 of a degree, so 12°34′56.78″ is
    // 12 + 34/60 + 5678/360000.
    const int degrees = Between(g, 0, 359), minutes = Between(g, 0, 59), hundredths = Between(g, 0, 5999);
    const QString text = QStringLiteral("%1°%2′%3″").arg(degrees).arg(minutes).arg(hundredths / 100.0, 0, 'f', 2);
    return {text, degrees + minutes / 60.0 + hundredths / 360000.0};
}

}  // namespace

TEST(WrittenDigits, ChordOffsetsAreTheDoubleValuesRounded)
{
    std::mt19937_64 g = SeededEngine();
    WindowFixture<ChordOffsetWindow> f;
    // The same window serves every case; each case checks only its own N rows.
    for (int i = 0; i < 300; ++i) {
        const Typed R = TypedMagnitude(g, 1, 100000, 3);
        const ChordOffsetCase c{R.text, TypedMagnitude(g, 0.01, 2 * R.value, 3).text, Between(g, 1, 12)};
        // Rounding the chord to three decimals can lift it just past the diameter, where the
        // offsets would need the root of a negative number, so such draws are skipped.
        if (c.chord.toDouble() > 2 * R.value)
            continue;
        SCOPED_TRACE(("R " + c.radius + " L " + c.chord + " N " + QString::number(c.parts)).toStdString());
        ExpectChordOffsets(f, c);
    }
}

TEST(WrittenDigits, CircularCurveChordsAndDeflectionsAreTheDoubleValuesRounded)
{
    std::mt19937_64 g = SeededEngine();
    WindowFixture<CircularCurveDeflectionWindow> f;
    for (int i = 0; i < 200; ++i) {
        const Typed l0 = TypedNumber(g, 5, 50, 2);
        const Typed R = TypedMagnitude(g, 20, 20000, 3);
        // Lengths stay under a full circle of 2·3.14·R and under 30 intervals, which keeps each
        // table short.
        const double longest = std::min(2 * 3.14 * R.value, 30 * l0.value);
        const CircularCurveCase c{l0.text, R.text, TypedNumber(g, 0.5, longest, 3).text,
                                  TypedNumber(g, 0, 50000, 3).text};
        SCOPED_TRACE(("l0 " + c.interval + " R " + c.radius + " L " + c.length + " ZY " + c.start).toStdString());
        ExpectCircularCurveRows(f, c);
    }
}

TEST(WrittenDigits, AlignmentStakesAreTheSimpsonSumsOfTheDocumentedSteps)
{
    std::mt19937_64 g = SeededEngine();
    WindowFixture<ArbitraryCurveWindow> f;
    for (int i = 0; i < 150; ++i) {
        const Typed S = TypedNumber(g, 0, 20000, 3);
        // One case in four runs backwards, with its end chainage below its start.
        const double length = TypedNumber(g, 10, 300, 3).value * (Between(g, 0, 3) == 0 ? -1 : 1);
        const auto radius = [&g] { return TypedMagnitude(g, 30, 5000, 3).text; };
        QString r1, r2;
        // Both radii blank, both equal, only one given, or two drawn independently.
        switch (Between(g, 0, 3)) {
        case 0: break;                                  // straight
        case 1: r1 = r2 = radius(); break;              // circle
        case 2: (Between(g, 0, 1) ? r1 : r2) = radius(); break;  // clothoid
        default: r1 = radius(); r2 = radius(); break;   // egg-shaped
        }
        // Each side offset is blank half the time.
        const auto offset = [&g] { return Between(g, 0, 1) ? TypedNumber(g, 0.5, 30, 2).text : QString(); };
        const auto [azimuthText, alpha0] = TypedAzimuth(g);
        const AlignmentCase c{S.text,
                              QString::number(S.value + length, 'f', 3),
                              TypedNumber(g, 0, 1e6, 3).text,
                              TypedNumber(g, 0, 1e6, 3).text,
                              QString::number(Between(g, 0, 4)),
                              offset(),
                              offset(),
                              r1,
                              r2,
                              TypedNumber(g, 5, 50, 1).text,
                              azimuthText,
                              Between(g, 0, 1) ? QStringLiteral("左") : QStringLiteral("右"),
                              QString::number(Between(g, 0, 4))};
        SCOPED_TRACE(("S " + c.start + " E " + c.end + " R1 " + c.startRadius + " R2 " + c.endRadius + " N " +
                      c.refinement + " α0 " + c.azimuth + " " + c.direction)
                         .toStdString());
        ExpectAlignmentRows(f, c, alpha0);
    }
}

// The cases single precision wrote wrongly.
TEST(WrittenDigits, ChordOffsetCasesSinglePrecisionGotWrong)
{
    const struct {
        ChordOffsetCase input;
        int row;
        const char* offset;
    } cases[] = {
        {{"100000", "100", 4}, 5, "h2=0.01"},  // 0.009375: 0.00 in single precision
        {{"100000", "100", 4}, 3, "h0=0.01"},  // 0.0125000008
        {{"2000", "60", 3}, 3, "h0=0.23"},     // 0.2250127: 0.22
    };
    WindowFixture<ChordOffsetWindow> f;
    for (const auto& c : cases) {
        ExpectChordOffsets(f, c.input);
        EXPECT_EQ(f.Text(c.row, 4), c.offset);
    }
    // 1.891125, where the difference of the two roots in double gives 1.88.
    f.Set(2, 2, "1e15");
    f.Set(3, 2, "1.23e8");
    f.Set(4, 2, "1");
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(3, 4), "h0=1.89");
}

TEST(WrittenDigits, CircularCurveChordSinglePrecisionGotWrong)
{
    WindowFixture<CircularCurveDeflectionWindow> f;
    // The chord at K1+140 is 1100.0835347: 1100.083 in single precision.
    ExpectCircularCurveRows(f, {"20", "1237", "1150", "0"});
    // This row carries the stake of interval 57, 1140 m from ZY 0.
    EXPECT_EQ(f.Text(61, 1), "K1+140.000");
    EXPECT_EQ(f.Text(61, 2), "1100.084");
}

TEST(WrittenDigits, AlignmentAzimuthsStayWithinTheCircle)
{
    WindowFixture<ArbitraryCurveWindow> f;
    // A circle of radius 50 turns the tangent by 916.7° over 800 m.
    ExpectAlignmentRows(f, {"0", "800", "1000", "1000", "3", "5", "5", "50", "50", "20", "30°0′0″", "右", "3"}, 30);
    // Every azimuth the program writes must lie below 360, even though the tangent turns more than
    // twice round.
    for (int row = ArbitraryCurveWindow::FirstResultRow; !f.Text(row, 1).isEmpty(); ++row)
        EXPECT_LT(ReferenceDmsValue(f.Text(row, 8)), 360) << f.Text(row, 8).toStdString();
    EXPECT_EQ(f.Text(47, 8), "226°43′56.9″");
}

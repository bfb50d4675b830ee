// Every number the inverse and traverse tools write is the value of the
// documented steps in double precision, rounded as the tool rounds it:
// random cases checked against those steps worked out again here, and the
// cases that single precision once got wrong.

#include "control/InverseCalcWindow.h"
#include "control/TraverseAdjustmentWindow.h"
#include "platform/Numbers.h"
#include "support/ReferenceDigits.h"
#include "support/WindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Degrees to radians with the shared Pi.
double Radians(double degrees)
{
    return degrees * Pi / 180;
}

// A coordinate to the millimetre, as typed.
double Millimetre(double metres)
{
    // For example, 1234.56789 becomes 1234.568.
    return std::round(metres * 1000) / 1000;
}

QString Typed(double value)
{
    // The cell text for a typed value, in GeneralText's form.
    return GeneralText(value);
}

double Uniform(std::mt19937_64& g, double lo, double hi)
{
    // A fresh uniform_real_distribution draws from [lo, hi) on the shared engine.
    return std::uniform_real_distribution<double>(lo, hi)(g);
}

// The quadrant rule: the azimuth of the direction (dx, dy); nullopt when
// both are within the tolerance.
std::optional<double> QuadrantAzimuth(double dx, double dy)
{
    // The same Tolerance is used as in Numbers. On an axis the azimuth is 0, 90, 180 or 270.
    // Otherwise the acute angle atan(|dy|/|dx|) is placed by quadrant; for example dx = −100, dy =
    // 100 gives r = 45 and then 135.
    const double t = Tolerance;
    if (std::fabs(dx) <= t && std::fabs(dy) <= t)
        return std::nullopt;
    if (std::fabs(dx) <= t)
        return dy > 0 ? 90 : 270;
    if (std::fabs(dy) <= t)
        return dx > 0 ? 0 : 180;
    const double r = std::atan(std::fabs(dy) / std::fabs(dx)) * 180 / Pi;
    if (dx > 0)
        return dy > 0 ? r : 360 - r;
    return dy > 0 ? 180 - r : 180 + r;
}

// --- inverse ---

struct InversePoints {
    double xa, ya, xb, yb;
};

void ExpectInverseRows(WindowFixture<InverseCalcWindow>& f, const std::vector<InversePoints>& rows)
{
    // All seven columns of every data row are blanked first, so no row of the previous batch
    // remains below this one.
    for (int r = InverseCalcWindow::FirstDataRow; r <= InverseCalcWindow::LastDataRow; ++r)
        for (int c = 1; c <= 7; ++c)
            f.Set(r, c, QString());
    int r = InverseCalcWindow::FirstDataRow;
    for (const InversePoints& p : rows) {
        f.Set(r, 1, Typed(p.xa));
        f.Set(r, 2, Typed(p.ya));
        f.Set(r, 3, Typed(p.xb));
        f.Set(r, 4, Typed(p.yb));
        ++r;
    }
    f.Run("OnComputeClicked");
    r = InverseCalcWindow::FirstDataRow;
    for (const InversePoints& p : rows) {
        const double dx = p.xb - p.xa, dy = p.yb - p.ya;
        const std::optional<double> azimuth = QuadrantAzimuth(dx, dy);
        // Coincident points leave the azimuth cell empty; the distance is written to three
        // decimals.
        EXPECT_EQ(f.Text(r, 5), azimuth ? ReferenceAzimuth(*azimuth) : QString()) << "row " << r;
        EXPECT_EQ(f.Text(r, 6), FixedText(std::sqrt(dx * dx + dy * dy), 3)) << "row " << r;
        ++r;
    }
}

// --- traverse ---

struct TraverseCase {
    double known[4][2];            // A, B, C, D: X, Y
    std::vector<long long> angles; // left angles in tenths of a second, B ... C
    std::vector<double> lengths;   // legs 1 ... n - 1
};

QString AngleText(long long tenths)
{
    // 36000 tenths make one degree; for example, 7985626 tenths is 221°49′22.6″.
    return ReferenceDms(static_cast<double>(tenths) / 36000);
}

// A traverse that closes within a few seconds and millimetres: true legs,
// observed with small errors.
std::optional<TraverseCase> RandomTraverse(std::mt19937_64& g)
{
    TraverseCase c;
    // n counts the stations from B to C, so there are 1 to 7 legs.
    const int n = std::uniform_int_distribution<int>(2, 8)(g);
    double b[2] = {Uniform(g, 1000, 100000), Uniform(g, 1000, 100000)};
    // A point is moved along an azimuth, X by cos and Y by sin, and rounded to the millimetre as
    // typed coordinates are.
    const auto along = [](const double from[2], double azimuth, double length, double to[2]) {
        to[0] = Millimetre(from[0] + length * std::cos(Radians(azimuth)));
        to[1] = Millimetre(from[1] + length * std::sin(Radians(azimuth)));
    };
    const double startAzimuth = Uniform(g, 0, 360);
    b[0] = Millimetre(b[0]);
    b[1] = Millimetre(b[1]);
    // A lies behind B on the reverse direction, so A→B has startAzimuth.
    along(b, startAzimuth + 180, Uniform(g, 100, 1000), c.known[0]);
    c.known[1][0] = b[0];
    c.known[1][1] = b[1];
    double at[2] = {b[0], b[1]};
    double previous = startAzimuth;
    for (int i = 1; i < n; ++i) {
        const double azimuth = Uniform(g, 0, 360);
        const double length = Millimetre(Uniform(g, 50, 500));
        c.lengths.push_back(length);
        // The true leg differs from the typed length by up to ±1 cm, giving a linear misclosure.
        along(at, azimuth, length + Uniform(g, -0.01, 0.01), at);
        // Left angle = next − previous + 180, kept in [0, 360) by fmod of +540, plus up to ±4″ of
        // noise, in tenths. For example, previous 10° and next 100° gives fmod(630, 360) = 270°.
        c.angles.push_back(std::llround((std::fmod(azimuth - previous + 540, 360) + Uniform(g, -4, 4) / 3600) * 36000));
        previous = azimuth;
    }
    const double endAzimuth = Uniform(g, 0, 360);
    c.known[2][0] = at[0];
    c.known[2][1] = at[1];
    along(at, endAzimuth, Uniform(g, 100, 1000), c.known[3]);
    c.angles.push_back(std::llround((std::fmod(endAzimuth - previous + 540, 360) + Uniform(g, -4, 4) / 3600) * 36000));
    for (long long beta : c.angles)
        if (beta < 36000 || beta >= 359 * 36000)
            return std::nullopt;  // an angle below one degree would end the list
    return c;
}

void TypeTraverse(WindowFixture<TraverseAdjustmentWindow>& f, const TraverseCase& c)
{
    // Nothing of the last case's stations stays below this one's.
    Sheet& grid = f.grid();
    // The known-point and station cells from row 3 down are cleared before typing.
    grid.ClearBlock({3, 2, grid.RowCount() - 2, 8});
    for (int p = 0; p < 4; ++p) {
        f.Set(3 + p, 2, Typed(c.known[p][0]));
        f.Set(3 + p, 3, Typed(c.known[p][1]));
    }
    const int first = TraverseAdjustmentWindow::FirstStationRow;
    for (size_t i = 0; i < c.angles.size(); ++i)
        f.Set(first + static_cast<int>(i), 2, AngleText(c.angles[i]));
    for (size_t i = 0; i < c.lengths.size(); ++i)
        f.Set(first + 1 + static_cast<int>(i), 3, Typed(c.lengths[i]));
}

// The documented steps: azimuths read back from their 0.1″ texts, the
// misclosure shared among the angles, the linear misclosure in proportion
// to the lengths.
void ExpectTraverse(WindowFixture<TraverseAdjustmentWindow>& f, const TraverseCase& c)
{
    TypeTraverse(f, c);
    f.Run("OnComputeClicked");
    const int n = static_cast<int>(c.angles.size());
    const int first = TraverseAdjustmentWindow::FirstStationRow;
    const auto known = [&](int fromPoint, int toPoint) {
        return *QuadrantAzimuth(c.known[toPoint][0] - c.known[fromPoint][0],
                                c.known[toPoint][1] - c.known[fromPoint][1]);
    };
    const QString startText = ReferenceAzimuth(known(0, 1)), endText = ReferenceAzimuth(known(2, 3));
    EXPECT_EQ(f.Text(3, 5), startText);
    EXPECT_EQ(f.Text(5, 5), endText);
    // The reference uses the azimuths as read back from their 0.1″ texts, as the tool's later
    // steps do.
    const double startAzimuth = ReferenceDmsValue(startText), endAzimuth = ReferenceDmsValue(endText);
    std::vector<double> beta;
    // W = α_start − 180·n − α_end + Σβ, reduced below into (−180, 180].
    double w = startAzimuth - 180.0 * n - endAzimuth;
    for (long long tenths : c.angles) {
        // Each angle is split into whole degrees, minutes and tenths of a second, the value its
        // typed text stands for.
        beta.push_back(static_cast<double>(tenths / 36000) + static_cast<double>(tenths % 36000 / 600) / 60 +
                       static_cast<double>(tenths % 600) / 36000);
        w += beta.back();
    }
    while (w <= -180)
        w += 360;
    while (w > 180)
        w -= 360;
    EXPECT_EQ(f.Text(3, 6), ReferenceSignedDms(w));
    // An equal share per angle; for example, W = 22″ and n = 5 give −4.4″.
    const double v = -w / n;
    for (int r = first; r < first + n; ++r)
        EXPECT_EQ(f.Text(r, 4), ReferenceSignedDms(v)) << "row " << r;

    double azimuth = startAzimuth, total = 0;
    std::vector<double> dx, dy;
    for (int i = 0; i < n - 1; ++i) {
        const int r = first + 1 + i;
        // The next azimuth is the previous one plus the corrected angle, ±180. The test adds 180
        // when the sum is not above 180 by more than Tolerance, and takes off a turn when the
        // result exceeds 360 by more.
        azimuth += beta[static_cast<size_t>(i)] + v;
        azimuth = azimuth - 180 > Tolerance ? azimuth - 180 : azimuth + 180;
        if (azimuth - 360 > Tolerance)
            azimuth -= 360;
        const QString text = ReferenceAzimuth(azimuth);
        EXPECT_EQ(f.Text(r, 5), text) << "row " << r;
        // The coordinate differences use the written, rounded azimuth rather than the running
        // double.
        const double written = Radians(ReferenceDmsValue(text));
        const double s = c.lengths[static_cast<size_t>(i)];
        dx.push_back(s * std::cos(written));
        dy.push_back(s * std::sin(written));
        EXPECT_EQ(f.Text(r, 6), FixedText(dx.back(), 3)) << "row " << r;
        EXPECT_EQ(f.Text(r, 7), FixedText(dy.back(), 3)) << "row " << r;
        total += s;
    }
    EXPECT_EQ(f.Text(6, 6), FixedText(total, 3));
    double misclosure[2] = {};
    for (int axis = 0; axis < 2; ++axis) {
        const std::vector<double>& d = axis == 0 ? dx : dy;
        double sum = 0;
        for (double e : d)
            sum += e;
        // The axis misclosure is the known C − B minus the summed differences; the cell shows its
        // negation.
        const double wAxis = (c.known[2][axis] - c.known[1][axis]) - sum;
        misclosure[axis] = wAxis;
        EXPECT_EQ(f.Text(3, 8 + axis), FixedText(sum, 3));
        EXPECT_EQ(f.Text(6, 7 + axis), FixedText(-wAxis, 3));
        double at = c.known[1][axis];
        EXPECT_EQ(f.Text(first, 8 + axis), FixedText(at, 3));
        for (int i = 0; i < n - 1; ++i) {
            // Each leg takes a share of the misclosure in proportion to its length over the total.
            at += d[static_cast<size_t>(i)] + wAxis * c.lengths[static_cast<size_t>(i)] / total;
            EXPECT_EQ(f.Text(first + 1 + i, 8 + axis), FixedText(at, 3)) << "row " << first + 1 + i;
        }
    }
    const double fs = std::sqrt(misclosure[0] * misclosure[0] + misclosure[1] * misclosure[1]);
    // K is the total length over fs, rounded to a whole number.
    EXPECT_EQ(f.Text(6, 9), "1/" + FixedText(total / fs, 0));
}

}  // namespace

TEST(WrittenDigits, InverseAzimuthsAndDistancesAreTheDoubleValuesRounded)
{
    // SeededEngine gives the random cases.
    std::mt19937_64 g = SeededEngine();
    WindowFixture<InverseCalcWindow> f;
    for (int run = 0; run < 6; ++run) {
        std::vector<InversePoints> rows;
        for (int i = 0; i < 50; ++i) {
            const double xa = Millimetre(Uniform(g, 1, 1e6)), ya = Millimetre(Uniform(g, 0, 1e6));
            // Distances are log-uniform between 1 cm and 100 km, with a uniform direction.
            const double d = std::exp(Uniform(g, std::log(0.01), std::log(1e5))), a = Uniform(g, 0, 2 * Pi);
            rows.push_back({xa, ya, Millimetre(xa + d * std::cos(a)), Millimetre(ya + d * std::sin(a))});
        }
        ExpectInverseRows(f, rows);
    }
}

TEST(WrittenDigits, TraverseResultsAreTheDocumentedStepsInDouble)
{
    std::mt19937_64 g = SeededEngine();
    WindowFixture<TraverseAdjustmentWindow> f;
    int traverses = 0;
    // Rejected traverses are drawn again and are not counted toward the 150.
    while (traverses < 150) {
        const std::optional<TraverseCase> c = RandomTraverse(g);
        if (!c)
            continue;
        SCOPED_TRACE("traverse " + std::to_string(++traverses));
        ExpectTraverse(f, *c);
    }
}

// The cases single precision wrote wrongly.
TEST(WrittenDigits, InverseCasesSinglePrecisionGotWrong)
{
    const struct {
        InversePoints points;
        const char* azimuth;
    } cases[] = {
        {{1000, 1000, 1994.904, 899.044}, "354°12′21.1″"},  // 354°12′21.067″: 21″ in single precision
        {{1000, 1000, 2000, 999.9999}, "0°0′0″"},           // 359°59′59.98″: 360°0′0″
        {{1, 0, 1e9, -2e-7}, "0°0′0″"},                      // 360° itself in double
    };
    std::vector<InversePoints> rows;
    for (const auto& c : cases)
        rows.push_back(c.points);
    WindowFixture<InverseCalcWindow> f;
    ExpectInverseRows(f, rows);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(f.Text(InverseCalcWindow::FirstDataRow + static_cast<int>(i), 5), cases[i].azimuth);
}

TEST(WrittenDigits, TraverseAzimuthSinglePrecisionGotWrong)
{
    // The worked example with A moved so that A→B is 354°12′21.067″.
    TraverseCase c{{{205.096, 1250.956}, {1200, 1150}, {1350, 2150}, {1500, 2300}},
                   {}, {254.961, 259.635, 277.338, 254.991}};
    // Each angle text is turned into tenths of a second through its value in degrees.
    for (const char* angle : {"221°49′22.6″", "206°57′2.8″", "138°43′8.3″", "194°19′54.9″", "146°18′41.8″"})
        c.angles.push_back(std::llround(ReferenceDmsValue(QString::fromUtf8(angle)) * 36000));
    WindowFixture<TraverseAdjustmentWindow> f;
    ExpectTraverse(f, c);
    EXPECT_EQ(f.Text(3, 5), "354°12′21.1″");
}

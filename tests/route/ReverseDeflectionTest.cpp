// Forward and reverse deflections as the tables write them add up to a full
// circle in every row, whatever the curve.

#include "route/CircularCurveDeflectionWindow.h"
#include "route/CompositeCurveWindow.h"
#include "route/ReverseDeflection.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// A DmsText in tenths of a second; -1 for any other text.
long long Tenths(const QString& text)
{
    static const QRegularExpression dms(QStringLiteral("^(\\d+)°(\\d+)′(\\d+(?:\\.\\d)?)″$"));
    const QRegularExpressionMatch m = dms.match(text);
    if (!m.hasMatch())
        return -1;
    return m.captured(1).toLongLong() * 36000 + m.captured(2).toLongLong() * 600 +
           std::llround(m.captured(3).toDouble() * 10);
}

constexpr long long FullCircle = 360LL * 36000;

QString Number(double value)
{
    return QString::number(value, 'f', 3);
}

// Uniform draws from a fixed seed: every run tries the same curves.
class Draws {
public:
    explicit Draws(unsigned seed) : random_(seed) {}
    double Between(double low, double high) { return low + unit_(random_) * (high - low); }

private:
    std::mt19937 random_;
    std::uniform_real_distribution<double> unit_{0, 1};
};

// Row 2 of a window, from column 2 on every second column: the input values.
template <typename Window>
void TypeInputs(WindowFixture<Window>& f, const QStringList& values)
{
    for (int i = 0; i < values.size(); ++i)
        f.Set(2, 2 + 2 * i, values[i]);
}

}  // namespace

TEST(ReverseDeflection, IsTheFullCircleLessTheWrittenForward)
{
    const struct {
        DmsParts forward;
        const char* reverse;
    } cases[] = {
        {{0, 21, 3.7f}, "359°38′56.3″"},
        {{0, 0, 0}, "360°0′0″"},
        {{180, 0, 0}, "180°0′0″"},
        {{7, 9, 43.1f}, "352°50′16.9″"},
        // Seconds the splitter rounded up to 60 count as the next minute.
        {{10, 59, 60}, "349°0′0″"},
        // A forward value past a full circle keeps its place on the circle.
        {{370, 0, 0.5f}, "349°59′59.5″"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DmsTextOf(ReverseDeflection(c.forward)), QString::fromUtf8(c.reverse)) << c.reverse;
}

TEST(ReverseDeflection, CircularCurveRowsAddUpToAFullCircle)
{
    Draws draw(20261216);
    for (int curve = 0; curve < 150; ++curve) {
        // A radius from 20 m to 5 km, stakes 0.5 to 50 m apart, up to half the circle.
        const double radius = draw.Between(20, 5000);
        const double interval = draw.Between(0.5, 50);
        const double length = std::min(interval * draw.Between(1, 21), radius * 3);
        WindowFixture<CircularCurveDeflectionWindow> f;
        TypeInputs(f, {Number(interval), Number(radius), Number(length), Number(draw.Between(0, 1e6))});
        f.Run("OnComputeClicked");
        ASSERT_TRUE(f.ui.messages.empty()) << curve;
        ASSERT_FALSE(f.Text(4, 3).isEmpty()) << curve;
        for (int r = 4; !f.Text(r, 1).isEmpty(); ++r)
            ASSERT_EQ(Tenths(f.Text(r, 3)) + Tenths(f.Text(r, 4)), FullCircle)
                << "curve " << curve << " row " << r << ": " << qPrintable(f.Text(r, 3) + ' ' + f.Text(r, 4));
    }
    // The curve that showed 0°21′3.7″ beside 359°38′56.4″ in row 14.
    WindowFixture<CircularCurveDeflectionWindow> f;
    TypeInputs(f, {"1.661", "1491.123", "143.959", "371108.609"});
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(14, 3), "0°21′3.7″");
    EXPECT_EQ(f.Text(14, 4), "359°38′56.3″");
}

TEST(ReverseDeflection, CompositeCurveReverseTablesComplementTheForwardOnes)
{
    Draws draw(1216);
    for (int curve = 0; curve < 60; ++curve) {
        const double radius = draw.Between(100, 3000);
        const double transition = draw.Between(20, 200);
        // A turning angle that leaves room for the arc: at least twice the
        // transition's tangent angle.
        const double least = transition / radius * 180 / 3.1415926535;
        const double alpha = least + 1 + draw.Between(0, std::min(90.0, 300 - least));
        WindowFixture<CompositeCurveWindow> f;
        TypeInputs(f, {Number(radius), Number(transition), Number(draw.Between(1, 20)), Number(draw.Between(0, 1e6)),
                       Number(draw.Between(1, 20))});
        f.Set(3, 10, QStringLiteral("%1°%2′0″").arg(std::floor(alpha)).arg(std::floor((alpha - std::floor(alpha)) * 60)));
        f.Run("OnComputeClicked");
        ASSERT_TRUE(f.ui.messages.empty()) << curve;
        Sheet forward(1, 1);
        forward.Assign(f.grid());
        f.window->MenuAction("转换成反拨角/转成反拨角")->trigger();
        int cells = 0;
        for (int r = 5; r <= f.grid().RowCount(); ++r) {
            for (const int col : {4, 8}) {
                const QString written = forward.Text(r, col);
                if (written.isEmpty())
                    continue;
                ++cells;
                ASSERT_EQ(Tenths(written) + Tenths(f.Text(r, col)), FullCircle)
                    << "curve " << curve << " (" << r << "," << col << "): " << qPrintable(written + ' ' + f.Text(r, col));
            }
        }
        EXPECT_GT(cells, 2) << curve;
    }
}

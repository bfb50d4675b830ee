/*
 * Numeric steps of a connecting-traverse adjustment, used by the traverse window; each function
 * takes plain values and returns a number or a text. The grade table runs from strictest to
 * loosest. Both verdicts return the first grade that is passed and fall back to a fail text.
 */
#include "control/TraverseAdjustment.h"

#include "platform/Numbers.h"

#include <cmath>
#include <limits>

namespace {

struct TraverseGrade {
    double minimumK;           // relative closure passes above this
    const char* relativeText;
    int angleFactor;           // angle closure passes within ±factor·√n seconds
    const char* angleLabel;
};

// First, second and third grade (the third is the mapping traverse).
const TraverseGrade TraverseGrades[] = {
    {10000, "              导线相对闭合差符合一级导线（1/10000）的要求。", 12, "符合一级导线（±12√n ）="},
    {5000, "              导线相对闭合差符合二级导线（1/5000）的要求。", 24, "符合二级导线（±24√n ）="},
    {2000, "              导线相对闭合差符合图根（1/2000）的要求。", 40, "符合图根导线（±40√n ）="},
};

const char* const RelativeFailText =
    "              不行啊，你的导线精度达不到一、二级导线和图根导线的要求，结论不合格。";
const char* const AngleFailText =
    "精度评定说明：不行啊，你评定的导线方位角闭合差达不到一、二级导线和图根导线的要求，结论不合格。";

// Strict comparisons past the tolerance: a value within the tolerance of b is neither above nor
// below it.
bool Above(double a, double b) { return a - b > Tolerance; }
bool Below(double a, double b) { return a - b < -Tolerance; }

}  // namespace

double ReduceMisclosure(double w)
{
    // Whole turns at once, so a huge misclosure cannot loop for long.
    return w - 360 * std::ceil((w - 180) / 360);
}

double NextLegAzimuth(double previous, double leftAngle, double correction)
{
    double t = previous + leftAngle + correction;
    // Half a turn back: 180 is taken off above 180 and added otherwise. Example: 100 + 200 + 0 =
    // 300 gives 120.
    t = Above(t, 180) ? t - 180 : t + 180;
    if (Above(t, 360))
        t -= 360;
    return t;
}

std::vector<double> DistributeMisclosure(double start, const std::vector<double>& increments,
                                         const std::vector<double>& lengths, double w, double totalLength)
{
    // Returns one more value than the number of legs used; the loop stops at the shorter input.
    std::vector<double> stations{start};
    for (size_t i = 0; i < increments.size() && i < lengths.size(); ++i)
        stations.push_back(stations.back() + increments[i] + w * lengths[i] / totalLength);
    return stations;
}

double RelativePrecision(double totalLength, double linearMisclosure)
{
    if (linearMisclosure <= Tolerance)
        return std::numeric_limits<double>::infinity();
    return totalLength / linearMisclosure;
}

QString RelativePrecisionText(double k)
{
    return std::isinf(k) ? QStringLiteral("1/∞") : QStringLiteral("1/") + FixedText(k, 0);
}

QString RelativeClosureVerdict(double k)
{
    for (const TraverseGrade& grade : TraverseGrades)
        if (Above(k, grade.minimumK))
            return QString::fromUtf8(grade.relativeText);
    return QString::fromUtf8(RelativeFailText);
}

QString AngleClosureVerdict(double misclosureSeconds, int angleCount)
{
    // Example: n = 4 gives limits of 24, 48 and 80 seconds.
    const double root = std::sqrt(static_cast<double>(angleCount));
    for (const TraverseGrade& grade : TraverseGrades) {
        const double limit = grade.angleFactor * root;
        if (Above(misclosureSeconds, -limit) && Below(misclosureSeconds, limit))
            return QStringLiteral("精度评定说明：恭喜你评定的导线方位角闭合差W=") + FixedText(misclosureSeconds, 3) +
                   QString::fromUtf8(grade.angleLabel) + FixedText(limit, 3) + QStringLiteral(" 的要求，");
    }
    return QString::fromUtf8(AngleFailText);
}

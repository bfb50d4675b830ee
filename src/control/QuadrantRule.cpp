/*
 * Classifies a direction by the signs of its coordinate differences, and gives its azimuth and the
 * texts that name where it points.
 */
#include "control/QuadrantRule.h"

#include "platform/Numbers.h"

#include <cmath>

namespace {
// One place's text in its two wordings; the table below must keep the order of the Quadrant enum.
struct QuadrantNames {
    const char* traverse;
    const char* inverse;
};
// Indexed by Quadrant.
const QuadrantNames QuadrantTexts[] = {
    {"第一象限", "在第一象限"}, {"第二象限", "在第二象限"}, {"第三象限", "在第三象限"}, {"第四象限", "在第四象限"},
    {"X轴正向", "X轴正向"},     {"Y轴正向", "Y轴正向"},     {"X轴负向", "X轴负向"},     {"Y轴负向", "Y轴负向"},
    {"", ""},
};
}  // namespace

QuadrantAzimuth ApplyQuadrantRule(double dx, double dy)
{
    // Differences within ±Tolerance count as zero, so a direction close to an axis falls on that
    // axis.
    const bool north = dx > Tolerance, south = dx < -Tolerance;
    const bool east = dy > Tolerance, west = dy < -Tolerance;
    if ((north || south) && (east || west)) {
        // Only taken off an axis, so |dx| is never zero here.
        const double r = std::atan(std::fabs(dy) / std::fabs(dx)) * 180 / Pi;
        if (north && east) return {Quadrant::First, r};
        // r is the acute angle off the X axis. Example: dx = -1 and dy = 1 give r = 45, the second
        // quadrant and 135°.
        if (south && east) return {Quadrant::Second, 180 - r};
        if (south && west) return {Quadrant::Third, 180 + r};
        return {Quadrant::Fourth, 360 - r};
    }
    if (north) return {Quadrant::AlongPositiveX, 0};
    if (east) return {Quadrant::AlongPositiveY, 90};
    if (south) return {Quadrant::AlongNegativeX, 180};
    if (west) return {Quadrant::AlongNegativeY, 270};
    return {Quadrant::None, 0};
}

QString TraverseQuadrantText(Quadrant q)
{
    return QString::fromUtf8(QuadrantTexts[static_cast<int>(q)].traverse);
}

QString InverseQuadrantText(Quadrant q)
{
    return QString::fromUtf8(QuadrantTexts[static_cast<int>(q)].inverse);
}

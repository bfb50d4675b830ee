/*
 * Two checks over a list of doubles, each true only when all values pass; an empty list passes
 * both.
 */
#include "route/RouteChecks.h"

#include <algorithm>
#include <cmath>

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool LengthsInRange(std::initializer_list<double> values)
{
    constexpr double MaxLength = 1e12;  // a double's step there is 0.12 mm
    // NaN compares false here, so it fails this check too.
    return std::all_of(values.begin(), values.end(), [](double v) { return std::fabs(v) <= MaxLength; });
}

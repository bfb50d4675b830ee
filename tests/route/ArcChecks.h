#pragma once
// Checks that a drawn arc agrees with the stakes drawn along it.

#include <cmath>
#include <gtest/gtest.h>

struct PlanePoint {
    double x = 0;
    double y = 0;
};

inline double Distance(PlanePoint a, PlanePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Counter-clockwise from +x, degrees in [0, 360).
inline double DirectionDegrees(PlanePoint from, PlanePoint to)
{
    const double d = std::atan2(to.y - from.y, to.x - from.x) * 180 / 3.14159265358979323846;
    return d < 0 ? d + 360 : d;
}

// The point lies within 1 mm of the arc about `centre` running
// counter-clockwise from `startDegrees` to `endDegrees`.
inline ::testing::AssertionResult OnArc(PlanePoint p, PlanePoint centre, double radius, double startDegrees,
                                        double endDegrees)
{
    const double off = std::fabs(Distance(p, centre) - radius);
    if (off > 1e-3)
        return ::testing::AssertionFailure() << "off the circle by " << off << " m";
    // Angles along the arc from its start, 1 mm of slack at either end.
    const double slack = 1e-3 / radius * 180 / 3.14159265358979323846;
    const double along = std::fmod(DirectionDegrees(centre, p) - startDegrees + 360 + slack, 360.0);
    const double sweep = std::fmod(endDegrees - startDegrees + 360, 360.0);
    if (along > sweep + 2 * slack)
        return ::testing::AssertionFailure() << "outside the arc's sweep: " << along << " of " << sweep << " degrees";
    return ::testing::AssertionSuccess();
}

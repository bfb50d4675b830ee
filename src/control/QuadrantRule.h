#pragma once
// The azimuth of a direction from its coordinate differences (X northing,
// Y easting, azimuth clockwise from north), and where the direction points.

enum class Quadrant {
    First,
    Second,
    Third,
    Fourth,
    AlongPositiveX,
    AlongPositiveY,
    AlongNegativeX,
    AlongNegativeY,
    None,   // both differences within the tolerance: no direction at all
};

struct QuadrantAzimuth {
    Quadrant quadrant = Quadrant::None;
    double azimuth = 0;   // decimal degrees; 0 when there is no direction
};

// dx = XQ - XP, dy = YQ - YP for the direction P -> Q.
QuadrantAzimuth ApplyQuadrantRule(double dx, double dy);

inline bool IsQuadrant(Quadrant q)
{
    return q == Quadrant::First || q == Quadrant::Second || q == Quadrant::Third || q == Quadrant::Fourth;
}

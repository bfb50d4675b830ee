#pragma once
#include <QString>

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

// Where a direction points, as the traverse writes it ("第一象限" … "第四象限",
// "X轴正向" … "Y轴负向") and as the inverse tool does ("在第一象限" …, the
// same axis texts); empty when there is no direction.
QString TraverseQuadrantText(Quadrant q);
QString InverseQuadrantText(Quadrant q);

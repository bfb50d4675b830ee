#pragma once
// One alignment element whose curvature changes linearly with chainage from
// a start radius to an end radius: a straight, a circle, a clothoid or an
// egg-shaped transition. A stake's position is the start point plus the
// integral of the unit tangent, evaluated by the composite Simpson rule.

#include <vector>

// The curvature of a radius; a radius of 0 stands for a straight.
double CurvatureOf(double radius);

struct AlignmentElement {
    double start = 0;           // chainage S of the start point
    double end = 0;             // chainage E; may lie below S
    double startCurvature = 0;  // 1/R1
    double endCurvature = 0;    // 1/R2
    double startAzimuth = 0;    // degrees, the tangent at S in the direction of E
    bool bendsLeft = true;      // seen in the direction of travel

    double Curvature(double t) const;
    // Turn of the tangent from S to t in degrees (negative before S).
    double Deflection(double t) const;
    // Tangent azimuth at t in degrees, not brought into 0-360.
    double Azimuth(double t) const;
};

// The azimuths at the interior Simpson nodes of one stake; sized once per run
// (ArbitraryCurveWindow::nodeArrays).
struct SimpsonNodeArrays {
    std::vector<double> odd;   // nodes 1, 3, ..., n - 1: 2^N entries
    std::vector<double> even;  // nodes 2, 4, ..., n - 2: 2^N - 1 entries
};
void ResizeNodeArrays(SimpsonNodeArrays& nodes, int refinement);

struct PlaneOffset {
    double x = 0;  // northing
    double y = 0;  // easting
};

// Position of the stake at chainage c relative to the start point, by Simpson
// over 2^(refinement + 1) sub-intervals of [S, c]. `nodes` must have been
// sized for `refinement`.
PlaneOffset SimpsonStakeOffset(const AlignmentElement& element, double c, int refinement, SimpsonNodeArrays& nodes);

// The tangent azimuth brought into 0-360 by one step each way.
double AzimuthInRange(double azimuth);

// Whether x is a whole multiple of the interval (within the tolerance, on
// either side of the multiple).
bool IsWholeMultiple(double x, double interval);
// The most stakes a run can need: S, the multiples between, E and E again is
// StakeCount + 1 at most; the run stops after StakeCount + 2 in any case.
int StakeCount(double start, double end, double interval);
// Chainage of stake k (from 1): S, the whole multiples of the interval towards
// E, then E for every stake that would lie beyond it.
double StakeChainage(double start, double end, double interval, long long k);

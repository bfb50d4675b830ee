/*
 * Evaluates an element whose curvature varies linearly from S to E. Azimuths come from the
 * integrated curvature, and SimpsonStakeOffset integrates the unit tangent over [S, c] to place a
 * stake. Stake chainages fall on whole multiples of an interval between S and E. ResizeNodeArrays
 * must size the node arrays for the refinement before SimpsonStakeOffset writes into them.
 */
#include "route/AlignmentElement.h"

#include "platform/Numbers.h"

#include <cmath>

namespace {
constexpr double DegreesPerRadian = 180 / Pi;
}  // namespace

double CurvatureOf(double radius)
{
    // A radius within the tolerance of zero counts as a straight, which avoids dividing by it.
    return std::fabs(radius) <= Tolerance ? 0 : 1 / radius;
}

double AlignmentElement::Curvature(double t) const
{
    return startCurvature + (endCurvature - startCurvature) * (t - start) / (end - start);
}

double AlignmentElement::Deflection(double t) const
{
    // The integral of the linear curvature from S to t, in degrees.
    return (Curvature(t) + startCurvature) * (t - start) * 90 / Pi;
}

double AlignmentElement::Azimuth(double t) const
{
    // A left bend turns the azimuth down whichever way the chainage runs.
    const bool turnsDown = bendsLeft == (start < end);
    return turnsDown ? startAzimuth - Deflection(t) : startAzimuth + Deflection(t);
}

void ResizeNodeArrays(SimpsonNodeArrays& nodes, int refinement)
{
    // Refinement N gives 2^N odd and 2^N - 1 even interior nodes; e.g. N = 3 gives 8 and 7 for 16
    // sub-intervals.
    const std::size_t half = std::size_t{1} << refinement;
    nodes.odd.resize(half);
    nodes.even.resize(half - 1);
}

PlaneOffset SimpsonStakeOffset(const AlignmentElement& element, double c, int refinement, SimpsonNodeArrays& nodes)
{
    // 2^(N+1) is always even, as Simpson's rule needs; step is negative when c lies below S.
    const long long intervals = 2LL << refinement;
    const double step = (c - element.start) / intervals;
    double oddCos = 0, oddSin = 0, evenCos = 0, evenSin = 0;
    for (long long i = 1; i < intervals; ++i) {
        const double azimuth = element.Azimuth(element.start + i * step);
        const double radians = azimuth / DegreesPerRadian;
        // Node i fills odd[i/2] (weight 4) or even[i/2 - 1] (weight 2); e.g. i = 5 goes to odd[2],
        // i = 4 to even[1].
        if (i % 2 == 1) {
            nodes.odd[i / 2] = azimuth;
            oddCos += std::cos(radians);
            oddSin += std::sin(radians);
        } else {
            nodes.even[i / 2 - 1] = azimuth;
            evenCos += std::cos(radians);
            evenSin += std::sin(radians);
        }
    }
    const double first = element.startAzimuth / DegreesPerRadian;
    const double last = element.Azimuth(c) / DegreesPerRadian;
    // One third of the sub-interval length.
    const double third = std::fabs(c - element.start) / (6.0 * static_cast<double>(intervals / 2));
    return {third * (std::cos(first) + 4 * oddCos + 2 * evenCos + std::cos(last)),
            third * (std::sin(first) + 4 * oddSin + 2 * evenSin + std::sin(last))};
}

double AzimuthInRange(double azimuth)
{
    // One step each way only: -10 becomes 350, but -370 only reaches -10.
    if (azimuth < -Tolerance)
        azimuth += 360;
    if (azimuth - 360 > Tolerance)
        azimuth -= 360;
    return azimuth;
}

bool IsWholeMultiple(double x, double interval)
{
    // fmod leaves a remainder just below the interval when x sits a rounding
    // error under a multiple; that is a whole multiple too.
    const double remainder = std::fabs(std::fmod(x, interval));
    return remainder <= Tolerance || std::fabs(remainder - std::fabs(interval)) <= Tolerance;
}

int StakeCount(double start, double end, double interval)
{
    // E.g. S = 5, E = 95, interval 20: floor(4.5) = 4, plus 1 is 5, and neither end is a multiple,
    // so 6 (5, 20, 40, 60, 80, 95). The INT_MAX checks keep the additions from overflowing.
    int count = TruncateToInt(std::fabs(std::floor((end - start) / interval)));
    if (count < 2147483647)
        ++count;
    if (!IsWholeMultiple(end, interval) && !IsWholeMultiple(start, interval) && count < 2147483647)
        ++count;
    return count;
}

double StakeChainage(double start, double end, double interval, long long k)
{
    if (k == 1)
        return start;
    const bool rising = start < end;
    const double steps = static_cast<double>(k - 1);
    double c;
    // Otherwise stake k counts from the multiple found by trunc; e.g. S = 95 falling, interval 20:
    // 100 - 20 gives 80 for k = 2.
    if (IsWholeMultiple(start + interval, interval))
        c = rising ? start + interval * steps : start - interval * steps;
    else
        c = rising ? interval * std::trunc(start / interval) + interval * steps
                   : interval * std::trunc((start + interval) / interval) - interval * steps;
    // Every stake past E by more than the tolerance returns E itself.
    const bool beyond = rising ? c - end > Tolerance : c - end < -Tolerance;
    return beyond ? end : c;
}

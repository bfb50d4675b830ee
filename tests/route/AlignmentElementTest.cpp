/*
 * Checks stake offsets along alignment elements, found with Simpson's rule, against two
 * references: the exact chord for circles, and a composite Gauss-Legendre sum for clothoids and
 * egg-shaped transitions. Element converts radii with CurvatureOf. Simpson sizes the node arrays
 * with ResizeNodeArrays before SimpsonStakeOffset fills them, so both calls must get the same
 * refinement. Further tests cover what those arrays hold, the stake chainage sequences from
 * StakeCount and StakeChainage, and how AzimuthInRange wraps angles.
 */
#include "route/AlignmentElement.h"

#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

AlignmentElement Element(double start, double end, double r1, double r2, double azimuth, bool left)
{
    AlignmentElement e;
    e.start = start;
    e.end = end;
    e.startCurvature = CurvatureOf(r1);
    e.endCurvature = CurvatureOf(r2);
    e.startAzimuth = azimuth;
    e.bendsLeft = left;
    return e;
}

PlaneOffset Simpson(const AlignmentElement& e, double c, int refinement)
{
    SimpsonNodeArrays nodes;
    // Refinement r gives 2^r odd and 2^r - 1 even interior nodes, so 2^(r+1) sub-intervals.
    // Refinement 3 therefore uses 16 sub-intervals and refinement 4 uses 32.
    ResizeNodeArrays(nodes, refinement);
    return SimpsonStakeOffset(e, c, refinement, nodes);
}

// Reference: composite 5-point Gauss-Legendre over many panels, an
// integration rule of a different family and of order 10.
PlaneOffset GaussReference(const AlignmentElement& e, double c)
{
    // These are the five Gauss-Legendre points and weights on [-1, 1]; the weights sum to 2.
    static const double nodes[] = {0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                   0.9061798459386640};
    static const double weights[] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                     0.2369268850561891, 0.2369268850561891};
    const int panels = 400;
    // width keeps its sign, so when chainage falls the panels run backwards from start. Each
    // weight is scaled by |width| / 2, which makes the sum follow arc length.
    const double width = (c - e.start) / panels;
    PlaneOffset sum;
    for (int p = 0; p < panels; ++p) {
        const double mid = e.start + (p + 0.5) * width;
        for (int i = 0; i < 5; ++i) {
            // Azimuth returns degrees, so each sample is converted to radians; its cos goes into x
            // and its sin into y.
            const double a = e.Azimuth(mid + nodes[i] * width / 2) * Pi / 180;
            sum.x += weights[i] * std::cos(a) * std::fabs(width) / 2;
            sum.y += weights[i] * std::sin(a) * std::fabs(width) / 2;
        }
    }
    return sum;
}

double Distance(const PlaneOffset& a, const PlaneOffset& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Simpson's rule at the template refinement is well inside a millimetre,
// its error falls sixteenfold with each halving of the sub-intervals (a
// fourth-order rule), and a fine rule meets the exact value.
void ExpectSimpsonConverges(const AlignmentElement& e, double c, const PlaneOffset& exact)
{
    const double coarse = Distance(Simpson(e, c, 3), exact);
    const double finer = Distance(Simpson(e, c, 4), exact);
    EXPECT_LT(coarse, 1e-4);
    // Halving the sub-intervals of a fourth-order rule divides the error by 16, so the
    // coarse-to-fine ratio must fall between 14 and 18.
    EXPECT_GT(coarse / finer, 14);
    EXPECT_LT(coarse / finer, 18);
    EXPECT_LT(Distance(Simpson(e, c, 9), exact), 1e-9);
}

}  // namespace

TEST(AlignmentElement, CircleMatchesTheChordAlongTheMeanDirection)
{
    // A circle of radius R turns the tangent by theta = s / R; the stake lies
    // at the chord 2R sin(theta/2) along the mean of the two tangents.
    const struct {
        double radius;
        double start;
        double end;
        double stake;
        double azimuth;
        bool left;
    } cases[] = {
        {100, 0, 50, 25, 0, true},
        {100, 0, 50, 50, 0, false},
        {250, 1000, 1200, 1180, 37.5, true},
        {60, 500, 400, 410, 200, false},  // chainage falling
    };
    for (const auto& c : cases) {
        const AlignmentElement e = Element(c.start, c.end, c.radius, c.radius, c.azimuth, c.left);
        const double length = std::fabs(c.stake - c.start);
        // theta is in degrees to match Azimuth. For R 100 and stake 25, it is 0.25 rad ≈ 14.32°,
        // and the chord is 200 sin(7.16°) ≈ 24.935.
        const double theta = length / c.radius * 180 / Pi;
        const double turn = e.Azimuth(c.stake) - c.azimuth;
        EXPECT_NEAR(std::fabs(turn), theta, 1e-9);
        const double chord = 2 * c.radius * std::sin(theta / 2 * Pi / 180);
        // The turn carries the sign of the bend, so the mean direction is the start azimuth plus
        // half the signed turn.
        const double mean = (c.azimuth + turn / 2) * Pi / 180;
        SCOPED_TRACE(testing::Message() << "R " << c.radius << " stake " << c.stake);
        ExpectSimpsonConverges(e, c.stake, {chord * std::cos(mean), chord * std::sin(mean)});
    }
}

TEST(AlignmentElement, TransitionsMatchAHighOrderReference)
{
    const struct {
        double r1;
        double r2;
        double start;
        double end;
        double azimuth;
        bool left;
    } cases[] = {
        {0, 200, 0, 100, 30, false},      // clothoid from a straight
        {150, 0, 2000, 2080, 300, true},  // clothoid into a straight
        {100, 300, 500, 620, 90, true},   // egg-shaped
        {0, 80, 900, 830, 10, false},     // clothoid, chainage falling
    };
    for (const auto& c : cases) {
        const AlignmentElement e = Element(c.start, c.end, c.r1, c.r2, c.azimuth, c.left);
        SCOPED_TRACE(testing::Message() << "R1 " << c.r1 << " R2 " << c.r2);
        ExpectSimpsonConverges(e, c.end, GaussReference(e, c.end));
    }
}

TEST(AlignmentElement, NodeArraysHoldTheInteriorAzimuths)
{
    const AlignmentElement e = Element(0, 100, 100, 100, 0, false);
    SimpsonNodeArrays nodes;
    ResizeNodeArrays(nodes, 0);
    EXPECT_EQ(nodes.odd.size(), 1u);
    EXPECT_TRUE(nodes.even.empty());
    // With refinement 0 the single odd node is the midpoint of 0 to 50, at chainage 25.
    SimpsonStakeOffset(e, 50, 0, nodes);
    EXPECT_NEAR(nodes.odd[0], e.Azimuth(25), 1e-12);

    ResizeNodeArrays(nodes, 2);
    ASSERT_EQ(nodes.odd.size(), 4u);
    ASSERT_EQ(nodes.even.size(), 3u);
    // Refinement 2 splits 0 to 80 into 8 steps of 10: the odd nodes sit at 10, 30, 50 and 70, and
    // the even ones at 20, 40 and 60.
    SimpsonStakeOffset(e, 80, 2, nodes);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(nodes.odd[i], e.Azimuth(10 * (2 * i + 1)), 1e-12);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(nodes.even[i], e.Azimuth(20 * (i + 1)), 1e-12);
}

TEST(AlignmentElement, StakeSequences)
{
    const struct {
        double start;
        double end;
        double interval;
        std::vector<double> stakes;  // count + 2 stakes
    } cases[] = {
        {0, 50, 20, {0, 20, 40, 50, 50}},
        {0, 50, 25, {0, 25, 50, 50, 50}},
        {105, 48, 20, {105, 100, 80, 60, 48, 48, 48}},
        {1005, 1050, 20, {1005, 1020, 1040, 1050, 1050, 1050}},
        {1000, 940, 20, {1000, 980, 960, 940, 940, 940}},
        // A start a rounding error below a multiple is on the multiple.
        {0.1 * 3, 0.8, 0.1, {0.1 * 3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.8, 0.8}},
    };
    for (const auto& c : cases) {
        const int count = StakeCount(c.start, c.end, c.interval);
        ASSERT_EQ(static_cast<std::size_t>(count + 2), c.stakes.size()) << c.start << " " << c.end;
        // Stake 1 is the start, and later stakes land on multiples of the interval in the
        // direction of travel; from 1005 the next stake is 1020, not 1000. Stakes count + 1 and
        // count + 2 both equal the end chainage.
        for (int k = 1; k <= count + 2; ++k)
            EXPECT_NEAR(StakeChainage(c.start, c.end, c.interval, k), c.stakes[k - 1], 1e-9) << c.start << " " << k;
    }
}

TEST(AlignmentElement, AzimuthInRangeTakesOneStepEachWay)
{
    // Only one 360 is added or subtracted: 360 stays 360, and -400 becomes -40, which is still
    // outside the range.
    EXPECT_DOUBLE_EQ(AzimuthInRange(-14.5), 345.5);
    EXPECT_DOUBLE_EQ(AzimuthInRange(370), 10);
    EXPECT_DOUBLE_EQ(AzimuthInRange(360), 360);
    EXPECT_DOUBLE_EQ(AzimuthInRange(-400), -40);
}

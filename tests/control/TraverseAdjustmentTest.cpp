/*
 * Checks two free functions of the traverse adjustment. ReduceMisclosure brings an angle in
 * degrees into the range above -180 and up to 180. AngleClosureVerdict turns a misclosure in
 * seconds and a station count into the grade sentence. Each test walks a table of inputs and
 * expected results and streams the input when a check fails.
 */
#include "control/TraverseAdjustment.h"

#include <gtest/gtest.h>

namespace {

TEST(TraverseAdjustment, ReduceMisclosureIntoHalfOpenHalfTurn)
{
    const struct {
        double raw;
        double reduced;
    } cases[] = {
        {359.99, -0.01}, {-0.01, -0.01}, {360.005, 0.005}, {180, 180}, {-180, 180}, {540, 180}, {-719.5, 0.5},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ReduceMisclosure(c.raw), c.reduced, 1e-9) << c.raw;
    // 7.2e12 is a whole number of turns (2e10 × 360), so at this size only the range is checked,
    // not the exact 90.
    const double huge = ReduceMisclosure(7.2e12 + 90);
    EXPECT_GT(huge, -180);
    EXPECT_LE(huge, 180);
}

TEST(TraverseAdjustment, AngleVerdictNamesTheGradeItPassed)
{
    const QString pass = "精度评定说明：恭喜你评定的导线方位角闭合差W=";
    const QString fail = "精度评定说明：不行啊，你评定的导线方位角闭合差达不到一、二级导线和图根导线的要求，结论不合格。";
    const struct {
        double seconds;
        QString verdict;
    } cases[] = {
        {20, pass + "20.000符合一级导线（±12√n ）=24.000 的要求，"},
        {30, pass + "30.000符合二级导线（±24√n ）=48.000 的要求，"},
        {-60, pass + "-60.000符合图根导线（±40√n ）=80.000 的要求，"},
        {24, pass + "24.000符合二级导线（±24√n ）=48.000 的要求，"},   // on the first limit: second grade
        {80, fail},                                                   // on the last limit
        {-80, fail},
        {-100, fail},
    };
    // With n = 4, √4 = 2, so the limits are 12·2 = 24, 24·2 = 48 and 40·2 = 80. A misclosure equal
    // to a limit falls to the next grade, so 24 is second grade and ±80 fails.
    for (const auto& c : cases)
        EXPECT_EQ(AngleClosureVerdict(c.seconds, 4), c.verdict) << c.seconds;
}

}  // namespace

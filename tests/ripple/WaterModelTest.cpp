// The water fields: drops, propagation, damping and the calm border.
#include "shell/ripple/WaterModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

using Cell = std::pair<int, int>;

// Cells are stored row by row, Width() to a row, so (x, y) sits at index y * Width() + x of the
// page's flat field.
std::int32_t At(const WaterModel& water, int page, int x, int y)
{
    return water.Field(page)[y * water.Width() + x];
}

// The std::set keeps each wet cell once and in order, so a whole page can be compared with an
// expected set in a single EXPECT_EQ.
std::set<Cell> WetCells(const WaterModel& water, int page)
{
    std::set<Cell> cells;
    for (int y = 0; y < water.Height(); ++y)
        for (int x = 0; x < water.Width(); ++x)
            if (At(water, page, x, y) != 0)
                cells.insert({x, y});
    return cells;
}

// Both pages are checked, because a wet border cell on either page would feed into the next step.
bool BorderIsCalm(const WaterModel& water)
{
    for (int page : {0, 1})
        for (const auto& [x, y] : WetCells(water, page))
            if (x == 0 || y == 0 || x == water.Width() - 1 || y == water.Height() - 1)
                return false;
    return true;
}

// The squares are summed in double: a height of 500 squared is 250000, and summing thousands of
// such cells would overflow a 32-bit integer.
double Energy(const WaterModel& water)
{
    double sum = 0;
    for (int page : {0, 1})
        for (int i = 0; i < water.Width() * water.Height(); ++i)
            sum += double(water.Field(page)[i]) * water.Field(page)[i];
    return sum;
}

TEST(WaterModel, DropRaisesTheCellsWithinTheRadius)
{
    WaterModel water;
    water.Reset(12, 12);
    // A cell is raised only when dx² + dy² < radius². With radius 4, (8, 7) gives 9 + 4 = 13 and
    // is raised, but (5, 1) gives exactly 16 and is not.
    water.Drop(5, 5, 4, 7);
    // The 7 x 7 block around (5, 5) less its four corners (9 + 9 >= 16).
    const std::set<Cell> wet = WetCells(water, 0);
    EXPECT_EQ(wet.size(), 45u);
    for (const Cell& dry : {Cell{2, 2}, Cell{8, 8}, Cell{5, 1}, Cell{5, 9}, Cell{1, 5}, Cell{9, 5}})
        EXPECT_FALSE(wet.count(dry)) << dry.first << ", " << dry.second;
    for (const Cell& edge : {Cell{8, 7}, Cell{2, 3}, Cell{5, 2}, Cell{5, 8}})
        EXPECT_TRUE(wet.count(edge)) << edge.first << ", " << edge.second;
    EXPECT_EQ(At(water, 0, 5, 5), 7);
    EXPECT_TRUE(WetCells(water, 1).empty());
    // A second drop adds to the cell rather than replacing it, so the centre goes from 7 to 14.
    water.Drop(5, 5, 4, 7);
    EXPECT_EQ(At(water, 0, 5, 5), 14);
}

TEST(WaterModel, DropsNearTheEdgesTouchOnlyInteriorCells)
{
    struct Case { int x, y; Cell reached; Cell clipped; };
    // With radius 60, offset 59 is the last one raised, since 59² < 3600 but 60² is not. Cells on
    // the outer ring stay 0 even when the circle covers them, and they must stay calm for 20
    // steps.
    const Case cases[] = {
        {2, 2, {61, 2}, {62, 2}},        // the corner drop: 2 + 59 is the last offset
        {2, 2, {1, 1}, {0, 0}},
        {558, 349, {557, 348}, {558, 349}},
        {0, 350, {1, 348}, {0, 349}},    // the mouse on the top row gives y = H
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drop at " << c.x << ", " << c.y);
        WaterModel water;
        water.Reset(560, 350);
        water.Drop(c.x, c.y, 60, 500);
        EXPECT_EQ(At(water, 0, c.reached.first, c.reached.second), 500);
        EXPECT_EQ(At(water, 0, c.clipped.first, c.clipped.second), 0);
        for (int step = 0; step < 20; ++step) {
            ASSERT_TRUE(BorderIsCalm(water)) << "step " << step;
            water.Propagate();
        }
    }
}

TEST(WaterModel, PropagationAveragesNeighboursDampsAndTurnsThePage)
{
    WaterModel water;
    water.Reset(5, 5);
    // Each step sums a cell's eight neighbours on the other page, shifts the sum right by 2,
    // subtracts the cell's own value, then takes away value >> 5. Because the shift is arithmetic,
    // it rounds toward minus infinity.
    water.Drop(2, 2, 1, 16);
    water.Propagate();   // into page 0: 0 - 16, less 1/32 rounded down
    // After a step that writes into page 0, CurrentPage reads 1, so the page alternates with every
    // Propagate.
    EXPECT_EQ(water.CurrentPage(), 1);
    EXPECT_EQ(WetCells(water, 0), (std::set<Cell>{{2, 2}}));
    EXPECT_EQ(At(water, 0, 2, 2), -15);

    water.Propagate();   // into page 1: the ring gets (-15 >> 2) less 1/32
    EXPECT_EQ(water.CurrentPage(), 0);
    EXPECT_EQ(WetCells(water, 1).size(), 8u);
    EXPECT_EQ(At(water, 1, 1, 1), -3);
    EXPECT_EQ(At(water, 1, 2, 2), 0);

    water.Propagate();   // into page 0: (8 * -3) >> 2 - (-15)
    // The eight ring cells are -3 each, so -24 >> 2 = -6; then -6 - (-15) = 9, and 9 >> 5 = 0
    // leaves 9 unchanged.
    EXPECT_EQ(At(water, 0, 2, 2), 9);
}

// The splash first swells (a drop in one page is a push), then spreads in
// rings and dies away as each step takes 1/32 off.
TEST(WaterModel, ACentreSplashSpreadsAndDiesAway)
{
    WaterModel water;
    water.Reset(560, 350);
    water.Drop(280, 175, 60, 500);
    double firstSteps = 0, lastSteps = 0;
    int farthest = 0;
    for (int step = 1; step <= 100; ++step) {
        water.Propagate();
        if (step <= 10)
            firstSteps += Energy(water);
        if (step > 90)
            lastSteps += Energy(water);
        // Truncating hypot to an int gives the distance in whole cells from the drop centre to the
        // farthest wet cell after 50 steps.
        if (step == 50)
            for (const auto& [x, y] : WetCells(water, water.CurrentPage()))
                farthest = std::max(farthest, int(std::hypot(x - 280, y - 175)));
    }
    EXPECT_GT(farthest, 100);
    // The energy summed over steps 91 to 100 must be below a tenth of the sum over steps 1 to 10.
    EXPECT_LT(lastSteps, firstSteps / 10);
    EXPECT_TRUE(BorderIsCalm(water));
}

TEST(WaterModel, ResetCalmsTheWater)
{
    WaterModel water;
    water.Reset(6, 6);
    water.Drop(3, 3, 2, 100);
    water.Propagate();
    // Resetting to a new size clears both pages and brings CurrentPage back to 0, even after a
    // step has left it at 1.
    water.Reset(7, 4);
    EXPECT_EQ(water.Width(), 7);
    EXPECT_EQ(water.Height(), 4);
    EXPECT_EQ(water.CurrentPage(), 0);
    EXPECT_TRUE(WetCells(water, 0).empty());
    EXPECT_TRUE(WetCells(water, 1).empty());
}

}  // namespace

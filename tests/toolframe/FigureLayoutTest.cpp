/*
 * Checks FitFigure, which places a box of the wanted size right of the cells that must stay clear,
 * up to a right edge. The cases show three outcomes: the box kept, moved right to clearOf, or
 * shrunk with its proportions so that its right side meets the edge.
 */
#include "toolframe/FigureLayout.h"

#include <gtest/gtest.h>

TEST(FigureLayout, FitFigureKeepsMovesOrShrinksTheBox)
{
    // A 707x517 box at 550 with the edge at 1003 gets 453 wide, and 517 scaled by 453/707 gives
    // 331. Moved to 729, a 394x357 box gets 274 wide and 248 high. With only 153 left beside the
    // cells, or the edge left of the box, the box stays as wanted.
    const struct {
        const char* what;
        QRect wanted;
        int clearOf;
        int right;
        QRect expected;
    } cases[] = {
        {"room enough", {550, 60, 707, 517}, 550, 1898, {550, 60, 707, 517}},
        {"ends exactly at the edge", {550, 60, 707, 517}, 550, 1257, {550, 60, 707, 517}},
        {"shrinks in place", {550, 60, 707, 517}, 550, 1003, {550, 60, 453, 331}},
        {"clear cells lie left of it", {1500, 80, 394, 357}, 900, 1898, {1500, 80, 394, 357}},
        {"moves right of the cells and shrinks", {604, 80, 394, 357}, 729, 1003, {729, 80, 274, 248}},
        {"moves without shrinking", {604, 80, 394, 357}, 700, 1200, {700, 80, 394, 357}},
        {"too little room beside the cells", {604, 80, 394, 357}, 850, 1003, {604, 80, 394, 357}},
        {"no room at all", {550, 60, 707, 517}, 550, 400, {550, 60, 707, 517}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitFigure(c.wanted, c.clearOf, c.right), c.expected) << c.what;
}

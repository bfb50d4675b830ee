#pragma once
// The cells of the forward and inverse windows that their figure and drawing
// output read: the only difference between the two windows' figures.

// Columns of a row: A and B along the figure's horizontal (drawing x) and
// vertical (drawing y) axes, the azimuth and the distance.
struct PointPairCells {
    int aHorizontal;
    int aVertical;
    int bHorizontal;
    int bVertical;
    int azimuth;
    int distance;
};

// The forward window draws east to the right; the inverse one X to the right.
constexpr PointPairCells ForwardCells{2, 1, 6, 5, 4, 3};
constexpr PointPairCells InverseCells{1, 2, 3, 4, 5, 6};

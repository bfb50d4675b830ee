#pragma once
// The cells of the forward and inverse windows that their figure and drawing
// output read: the only difference between the two windows' figures.

#include <optional>

class ToolWindow;

// Columns of a row: A and B along the figure's horizontal (drawing x, the
// easting Y) and vertical (drawing y, the northing X) axes, the azimuth, the
// distance, and a result that only a computed row holds.
struct PointPairCells {
    int aHorizontal;
    int aVertical;
    int bHorizontal;
    int bVertical;
    int azimuth;
    int distance;
    int result;
};

// Both windows draw east to the right and north up.
constexpr PointPairCells ForwardCells{2, 1, 6, 5, 4, 3, 5};
constexpr PointPairCells InverseCells{2, 1, 4, 3, 5, 6, 6};

// A row's A and B, horizontal (easting) and vertical (northing).
struct PointPair {
    double aHorizontal;
    double aVertical;
    double bHorizontal;
    double bVertical;
};

// Row's points read as the compute reads its cells; nullopt after the
// message of a cell that is not a number or is empty.
std::optional<PointPair> ReadPointPair(ToolWindow& window, const PointPairCells& cells, int row);

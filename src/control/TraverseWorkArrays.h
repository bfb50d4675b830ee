#pragma once
// The working lists of the traverse compute. Program-wide, but rebuilt on
// every run: no value passes from one run to the next.

#include <vector>

struct TraverseWorkArrays {
    std::vector<double> observedAngles;   // left angles at B and the intermediate stations
    std::vector<double> legAzimuths;      // as read back from their written texts
    std::vector<double> legLengths;
    std::vector<double> incrementsX;
    std::vector<double> incrementsY;
    std::vector<double> adjustedX;        // stations B ... C
    std::vector<double> adjustedY;
};

#pragma once
// The result rows of the alignment table as the figure and drawing commands
// take them: runs joined, blank rows and repeated run starts left out.

#include "route/RouteLists.h"

#include <QStringList>
#include <vector>

class Sheet;

struct GatheredStakes {
    std::vector<ArbitraryCurvePoint> points;  // east, north
    QStringList chainageTexts;                // one per point
};

GatheredStakes GatherResultRows(const Sheet& grid);

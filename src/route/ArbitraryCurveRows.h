#pragma once
// The result rows of the alignment table as the figure and drawing commands
// take them: runs joined, blank rows, repeated run starts and the rows that
// are no stakes (labels, headers, inputs) left out.

#include "route/RouteLists.h"

#include <QStringList>
#include <optional>
#include <vector>

class Sheet;

struct GatheredStakes {
    std::vector<ArbitraryCurvePoint> points;  // east, north
    QStringList chainageTexts;                // one per point
};

GatheredStakes GatherResultRows(const Sheet& grid);

// Row 7 holds both coordinates of a result (what every figure command asks first).
bool HasResultRow(const Sheet& grid);
// The gathered stakes of a table with results; nothing when row 7 holds no
// result or no row is a stake (an imported sheet of template rows only).
std::optional<GatheredStakes> StakesToDraw(const Sheet& grid);

#pragma once
// The fixed explanatory figures of the coordinate-conversion and
// chord-offset tools.

#include <QString>

// Writes <folder>/CoordinateConversionFigure.png and ChordOffsetFigure.png.
bool WriteFigures(const QString& folder);

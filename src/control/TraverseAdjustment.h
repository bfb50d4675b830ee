#pragma once
// Arithmetic of a connecting traverse adjusted by the approximate method:
// misclosure reduction, leg azimuths, proportional distribution of the
// linear misclosure, the relative precision and the grading of both closures.

#include <QString>
#include <vector>

// Reduces an angular misclosure (degrees) by whole turns into (-180, 180].
double ReduceMisclosure(double w);

// Azimuth of the leg leaving a station: the previous leg's azimuth, the left
// angle at the station and its correction, turned back by half a turn.
double NextLegAzimuth(double previous, double leftAngle, double correction);

// Adjusted coordinates along one axis, stations B ... C: each leg adds its
// increment and its share of the misclosure w in proportion to its length.
// totalLength must not be zero.
std::vector<double> DistributeMisclosure(double start, const std::vector<double>& increments,
                                         const std::vector<double>& lengths, double w, double totalLength);

// K = total length / linear misclosure; infinite when the misclosure is zero.
double RelativePrecision(double totalLength, double linearMisclosure);
// "1/12345", or "1/∞" for an infinite K.
QString RelativePrecisionText(double k);

// The written verdicts. A value exactly on a grade's limit fails that grade.
QString RelativeClosureVerdict(double k);
QString AngleClosureVerdict(double misclosureSeconds, int angleCount);

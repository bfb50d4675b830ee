#pragma once
// What the property tests of the computes compare with: each tool's
// documented steps worked out again in double precision by the test, and
// these texts of the results.

#include <QString>

#include <random>

// A random engine with a fixed seed, printed so that a failing case can be
// found again; LANHE_TEST_SEED=N runs the cases of another seed.
std::mt19937_64 SeededEngine();

// Degrees as the tables write them, worked out apart from the program's own
// splitter: the angle in tenths of a second, rounded half up. A value within
// a millionth of a second of a half tenth counts as that half: double
// arithmetic leaves no more than that of an exact half (a typed 12.75″, or
// 0.1″ steps shared among an even number of angles).
// The magnitude, with "-" ahead of a value below -1e-7 (the traverse's signed angles).
QString ReferenceSignedDms(double degrees);
// An angle of 0° or more.
QString ReferenceDms(double degrees);
// An azimuth: within [0°, 360°) after the rounding too.
QString ReferenceAzimuth(double degrees);
// The angle a text of ReferenceDms reads back as, in decimal degrees.
double ReferenceDmsValue(const QString& text);

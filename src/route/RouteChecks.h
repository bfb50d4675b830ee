#pragma once
// Checks the route computes share before they write a run.

#include <initializer_list>

// Whether every value is a finite number (no overflow to infinity, no NaN).
bool AllFinite(std::initializer_list<double> values);

// Whether every chainage, coordinate or length is one whose millimetre a
// double still holds (up to a thousand million kilometres); a value beyond
// it, or one that is no number, cannot be written: the run is refused with
// RowResultsOutOfRangeMessage naming the first row that holds one.
bool LengthsInRange(std::initializer_list<double> values);

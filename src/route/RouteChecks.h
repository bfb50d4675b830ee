#pragma once
// Checks the route computes share before they write a run.

#include <initializer_list>

class Ui;

// Whether every value is a finite number (no overflow to infinity, no NaN).
bool AllFinite(std::initializer_list<double> values);

// Whether every chainage is one whose millimetre a double still holds (up to
// a thousand million kilometres); a run beyond it is out of range.
bool ChainagesInRange(std::initializer_list<double> chainages);

// A run whose chainages or coordinates leave the range of numbers is refused
// before anything is written: the alert and this message.
void WarnResultsOutOfRange(Ui& ui);

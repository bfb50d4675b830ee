#pragma once
// Number constants and number texts shared by every computation.

#include <QString>

constexpr double Pi = 3.1415926535;
constexpr double Tolerance = 1e-7;

// The number of a cell: the leading number of the text (blanks before it are
// skipped); an empty text or one that does not begin with a number reads 0.
double CellNumber(const QString& text);

// Exactly `decimals` decimals, no digit grouping, rounded half up (away from
// zero) on the shortest decimal form of the value: FixedText(50.01, 3) = "50.010".
QString FixedText(double value, int decimals);

// The general number-to-text form: the shortest plain decimal text that reads
// back as the same value, no grouping, no trailing zeros, no exponent.
QString GeneralText(double value);
// The same for a single-precision value (1234.56f gives "1234.56").
QString GeneralText(float value);

// Truncates toward zero, saturating outside the int range (and 0 for NaN).
int TruncateToInt(double value);

// Rounds half up (away from zero) to `decimals` decimals, deciding on the
// shortest decimal form of the value so that 2.675 rounds to 2.68.
double RoundHalfUp(double value, int decimals);

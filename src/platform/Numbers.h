#pragma once
// Number constants and number texts shared by every computation.

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>

constexpr double Pi = 3.1415926535;
constexpr double Tolerance = 1e-7;

// The largest magnitude a result is written with: a double still holds the
// millimetre there, and its text stays short.
constexpr double LargestResult = 1e12;
// Every value is finite and within LargestResult of zero.
bool ResultsInRange(std::initializer_list<double> values);

// The number of a cell: the leading number of its PlainNumberText; an empty
// text or one that does not begin with a number reads 0.
double CellNumber(const QString& text);

// A number as typed into an input cell: its whole PlainNumberText must be one
// number (a sign, digits with at most one point, an exponent) with a finite
// value. nullopt for anything else, an empty text included.
std::optional<double> ReadNumberText(const QString& text);
// The text with the blanks around it trimmed and every character in its
// PlainChar form.
QString PlainNumberText(const QString& text);

// The keyboard's forms of what number and angle texts are made of: the
// full-width digits, point and signs, and the minus sign, in their plain
// forms; any other character as it is.
QChar PlainChar(QChar ch);
// A blank of a typed text (the full-width one included).
bool IsBlank(QChar ch);

// Exactly `decimals` decimals, no digit grouping, rounded half up (away from
// zero) on the shortest decimal form of the value: FixedText(50.01, 3) = "50.010".
QString FixedText(double value, int decimals);

// The general number-to-text form: the shortest plain decimal text that reads
// back as the same value, no grouping, no trailing zeros, no exponent.
QString GeneralText(double value);
// The same for a single-precision value (1234.56f gives "1234.56").
QString GeneralText(float value);

// A number text held in place as Latin-1 characters, so that a text made of
// several numbers is built as one QString (with QStringBuilder):
// QLatin1Char('K') % GeneralChars(km).View() % QLatin1Char('+') % ...
class NumberChars {
public:
    QLatin1String View() const { return QLatin1String(data_ + first_, last_ - first_); }

private:
    friend class NumberWriter;
    static constexpr int Capacity = 640;  // the longest plain double and rounding room
    char data_[Capacity];
    int first_ = 2;  // room before the digits for a carried digit and a sign
    int last_ = 2;
};

// GeneralText's characters.
NumberChars GeneralChars(double value);
NumberChars GeneralChars(float value);

// Truncates toward zero, saturating outside the int range (and 0 for NaN).
int TruncateToInt(double value);

// Rounds half up (away from zero) to `decimals` decimals, deciding on the
// shortest decimal form of the value so that 2.675 rounds to 2.68.
double RoundHalfUp(double value, int decimals);

// GeneralText(RoundHalfUp(value, decimals)) in one step: 12.3004 at 3
// decimals gives "12.3".
QString RoundedGeneralText(double value, int decimals);
// Its characters.
NumberChars RoundedGeneralChars(double value, int decimals);
// The same rounding as digits: |value| rounded half up at `decimals` is
// scaled / 10^decimals, with the fraction's trailing zeros dropped (and
// decimals lowered with them). False where that cannot be done exactly in
// binary; the texts above then decide on the decimal digits.
bool RoundedScaled(double value, int& decimals, std::uint64_t& scaled);
// For texts built from the right straight into a QString: writes
// scaled / 10^decimals (at least one whole digit, then exactly `decimals`
// decimals) into the characters that end at `end`; returns where it begins.
char16_t* WriteScaledBackward(char16_t* end, std::uint64_t scaled, int decimals);

#pragma once
// Chainage texts: "K", the whole kilometres, "+", the metres within the
// kilometre. Chainages are typed as plain metres; each route tool has its
// own variant of the metres part. Every text is made from the decimal value
// the chainage stands for (DecimalChainage), and the kilometre is split off
// that decimal text, so the metres keep every digit it has and a chainage
// that rounds up to a whole kilometre is written on that kilometre. A
// chainage that is not finite has no text (empty).

#include <QString>

// The decimal a computed chainage stands for: the value rounded half up to
// the fifteen significant digits a double carries at `magnitude`, so that the
// binary remainder of a sum or a product (0.1 * 3, 35642 + 35.6955) is gone
// before a text rounds it. A difference of two chainages passes the larger
// one as the magnitude. Values that are not finite come back as they are.
double DecimalChainage(double value, double magnitude);
inline double DecimalChainage(double value)
{
    return DecimalChainage(value, value);
}

// The straight-section form: a whole kilometre reads "+000", other metres
// with every digit of the decimal value (K1+20, K1+234.5, K54+321.123).
QString ChainageText(double chainage);

// The alignment form: the metres always in the general form (K1+0, K0+48).
QString ElementChainageText(double chainage);

// The deflection-table form: a prefix ("K", "曲中点K", "终点K") and the
// metres with 3 decimals (K1+20.000).
QString DeflectionChainageText(const QString& prefix, double chainage);

// Plain metres with 3 decimals (the composite curve's tables: 1020.000).
QString ChainageMetresText(double chainage);

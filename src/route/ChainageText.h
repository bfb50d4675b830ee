#pragma once
// Chainage texts: "K", the whole kilometres, "+", the metres within the
// kilometre. Chainages are typed as plain metres; each route tool has its
// own variant of the metres part. The kilometre is split off the chainage's
// own decimal text, so the metres keep every digit it has and a chainage
// that rounds up to a whole kilometre is written on that kilometre. A
// chainage that is not finite has no text (empty).

#include <QString>

// The straight-section form, from a single-precision chainage: a whole
// kilometre reads "+000", other metres with the digits the shortest text of
// the chainage gives (K1+20, K1+234.5, K10+0.125).
QString ChainageText(float chainage);

// The alignment form: the metres always in the general form (K1+0, K0+48),
// the chainage to fifteen significant digits.
QString ElementChainageText(double chainage);

// The deflection-table form: a prefix ("K", "曲中点K", "终点K") and the
// metres with 3 decimals (K1+20.000).
QString DeflectionChainageText(const QString& prefix, double chainage);

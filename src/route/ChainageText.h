#pragma once
// Chainage texts: "K", the whole kilometres, "+", the metres within the
// kilometre. Chainages are typed as plain metres; each route tool has its
// own variant of the metres part.

#include <QString>

// The straight-section form, from a single-precision chainage: a whole
// kilometre reads "+000", other metres in the general form (K1+20, K1+234.5).
QString ChainageText(float chainage);

// The alignment form: the metres always in the general form (K1+0, K0+48).
QString ElementChainageText(double chainage);

// The deflection-table form: a prefix ("K", "曲中点K", "终点K") and the
// metres with 3 decimals (K1+20.000).
QString DeflectionChainageText(const QString& prefix, double chainage);

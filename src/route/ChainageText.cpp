#include "route/ChainageText.h"

#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

double Kilometres(double chainage)
{
    return std::floor(chainage / 1000);
}

// The metres within the kilometre, kept to the significant digits the
// chainage carries, so that 1234.56 reads +234.56 rather than showing the
// binary remainder of the subtraction.
double MetresPart(double chainage, double kilometres, int significantDigits)
{
    const double metres = chainage - 1000 * kilometres;
    const double magnitude = std::fabs(chainage);
    const int wholeDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    return RoundHalfUp(metres, std::max(0, significantDigits - wholeDigits));
}

QString KilometreText(double kilometres)
{
    return QStringLiteral("K") + GeneralText(kilometres) + QStringLiteral("+");
}

}  // namespace

QString ChainageText(float chainage)
{
    const double km = Kilometres(chainage);
    const double metres = MetresPart(chainage, km, 7);
    if (std::fabs(metres) <= Tolerance)
        return KilometreText(km) + QStringLiteral("000");
    return KilometreText(km) + GeneralText(metres);
}

QString ElementChainageText(double chainage)
{
    const double km = Kilometres(chainage);
    return KilometreText(km) + GeneralText(MetresPart(chainage, km, 15));
}

QString DeflectionChainageText(const QString& prefix, double chainage)
{
    const double km = Kilometres(chainage);
    return prefix + GeneralText(km) + QStringLiteral("+") + FixedText(chainage - 1000 * km, 3);
}

#include "route/ChainageText.h"

#include "platform/Numbers.h"

#include <QStringBuilder>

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

// "K" + kilometres + "+" + the metres text, built as one QString.
QString KilometreText(double kilometres, QLatin1String metres)
{
    return QLatin1Char('K') % GeneralChars(kilometres).View() % QLatin1Char('+') % metres;
}

}  // namespace

QString ChainageText(float chainage)
{
    const double km = Kilometres(chainage);
    const double metres = MetresPart(chainage, km, 7);
    if (std::fabs(metres) <= Tolerance)
        return KilometreText(km, QLatin1String("000"));
    return KilometreText(km, GeneralChars(metres).View());
}

QString ElementChainageText(double chainage)
{
    const double km = Kilometres(chainage);
    return KilometreText(km, GeneralChars(MetresPart(chainage, km, 15)).View());
}

QString DeflectionChainageText(const QString& prefix, double chainage)
{
    const double km = Kilometres(chainage);
    return prefix + GeneralText(km) + QStringLiteral("+") + FixedText(chainage - 1000 * km, 3);
}

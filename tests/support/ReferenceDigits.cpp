/*
 * Formats angles given in degrees as degree, minute and second text to a tenth of a second, apart
 * from the program's own code. The magnitude is rounded to whole tenths of a second, which are
 * then split into degrees, minutes and seconds.
 */
#include "support/ReferenceDigits.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace {

constexpr long long TenthsPerDegree = 36000;
constexpr long long TenthsPerCircle = 360 * TenthsPerDegree;

long long Tenths(double degrees)
{
    // Millionths of a second first (exact in a double up to far beyond a
    // full circle), then the tenth, half up.
    const long long millionths = std::llround(std::fabs(degrees) * 3600e6);
    // Adding half of 100000 millionths before dividing rounds half up; for example, 12.75″ is
    // 12750000 millionths, which gives 128 tenths, shown as 12.8″.
    return (millionths + 50000) / 100000;
}

QString TextOfTenths(long long t)
{
    const long long seconds = t % 600;
    // Whole seconds drop the decimal, so 300 tenths print as 30 and 305 tenths print as 30.5.
    const QString secondsText = seconds % 10 == 0 ? QString::number(seconds / 10)
                                                  : QStringLiteral("%1.%2").arg(seconds / 10).arg(seconds % 10);
    return QStringLiteral("%1°%2′%3″").arg(t / TenthsPerDegree).arg(t % TenthsPerDegree / 600).arg(secondsText);
}

}  // namespace

std::mt19937_64 SeededEngine()
{
    unsigned long long seed = 20261216;
    if (const char* typed = std::getenv("LANHE_TEST_SEED"))
        seed = std::strtoull(typed, nullptr, 10);
    std::cout << "[   seed   ] " << seed << " (LANHE_TEST_SEED)" << std::endl;
    return std::mt19937_64(seed);
}

QString ReferenceSignedDms(double degrees)
{
    return (degrees < -1e-7 ? QStringLiteral("-") : QString()) + TextOfTenths(Tenths(degrees));
}

QString ReferenceDms(double degrees)
{
    return TextOfTenths(Tenths(degrees));
}

QString ReferenceAzimuth(double degrees)
{
    const double withinCircle = degrees - 360 * std::floor(degrees / 360);
    // The modulo turns a value that rounds up to a full circle into 0°; for example, 359.99999999°
    // gives 0°0′0″.
    return TextOfTenths(Tenths(withinCircle) % TenthsPerCircle);
}

double ReferenceDmsValue(const QString& text)
{
    static const QRegularExpression dms(QStringLiteral("^(\\d+)°(\\d+)′([\\d.]+)″$"));
    const QRegularExpressionMatch m = dms.match(text);
    if (!m.hasMatch())
        return NAN;
    return m.captured(1).toDouble() + m.captured(2).toDouble() / 60 + m.captured(3).toDouble() / 3600;
}

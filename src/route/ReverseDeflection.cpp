#include "route/ReverseDeflection.h"

#include <cmath>

DmsParts ReverseDeflection(const DmsParts& forward)
{
    // In tenths of a second, where the written forward value is exact.
    constexpr long long Minute = 600;
    constexpr long long Degree = 60 * Minute;
    constexpr long long Circle = 360 * Degree;
    const long long written = std::llround(forward.seconds * 10) + forward.minutes * Minute +
                              std::llround(forward.degrees) * Degree;
    long long reverse = Circle - written;
    if (reverse < 0)  // a forward value past a full circle: its place on the circle
        reverse = (reverse % Circle + Circle) % Circle;
    DmsParts parts;
    parts.degrees = static_cast<double>(reverse / Degree);
    parts.minutes = static_cast<int>(reverse % Degree / Minute);
    parts.seconds = static_cast<double>(reverse % Minute) / 10;
    return parts;
}

// The number of a cell on arbitrary texts: always a finite number, and the
// general and fixed number texts of it read back as the same number. The
// typed-number reader accepts only finite numbers, the same value the cell's
// leading number gives, and reads every general text back.

#include "platform/Numbers.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const double value = CellNumber(text);
    if (!std::isfinite(value))
        __builtin_trap();
    if (CellNumber(GeneralText(value)) != value)
        __builtin_trap();
    const QString fixed = FixedText(value, 3);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    if (dot < 0 || fixed.size() - dot - 1 != 3 || std::fabs(CellNumber(fixed) - value) > 0.0005 + 1e-12 + std::fabs(value) * 1e-15)
        __builtin_trap();
    if (const std::optional<double> typed = ReadNumberText(text))
        if (!std::isfinite(*typed) || *typed != CellNumber(text))
            __builtin_trap();
    if (ReadNumberText(GeneralText(value)) != value)
        __builtin_trap();
    return 0;
}

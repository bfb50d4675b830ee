#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// Shortest round-trip digits of a value in plain (non-exponent) notation.
template <typename T>
std::string PlainShortest(T value)
{
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

// Rounds the plain decimal text `digits` (no sign) half up at `decimals`.
std::string RoundDecimalText(std::string digits, int decimals)
{
    std::size_t dot = digits.find('.');
    if (dot == std::string::npos) {
        digits += '.';
        dot = digits.size() - 1;
    }
    const std::size_t keep = dot + 1 + static_cast<std::size_t>(decimals);
    if (digits.size() < keep + 1)
        digits.append(keep + 1 - digits.size(), '0');
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '.')
                continue;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0)
            digits.insert(digits.begin(), '1');
    }
    if (!digits.empty() && digits.back() == '.')
        digits.pop_back();
    return digits;
}

std::string RoundedText(double value, int decimals)
{
    if (!std::isfinite(value))
        return "0";
    decimals = decimals < 0 ? 0 : (decimals > 30 ? 30 : decimals);
    const bool negative = std::signbit(value);
    std::string text = RoundDecimalText(PlainShortest(std::fabs(value)), decimals);
    bool allZero = true;
    for (char c : text)
        if (c != '0' && c != '.')
            allZero = false;
    if (negative && !allZero)
        text.insert(text.begin(), '-');
    return text;
}

std::string TrimZeros(std::string text)
{
    if (text == "-0")
        return "0";
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

}  // namespace

double CellNumber(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const char* s = bytes.constData();
    while (*s == ' ' || *s == '\t')
        ++s;
    const char* start = s;
    if (*s == '+' || *s == '-')
        ++s;
    const char* digits = s;
    while (*s >= '0' && *s <= '9')
        ++s;
    bool any = s > digits;
    if (*s == '.') {
        ++s;
        const char* frac = s;
        while (*s >= '0' && *s <= '9')
            ++s;
        any = any || s > frac;
    }
    if (!any)
        return 0;
    if (*s == 'e' || *s == 'E') {
        const char* e = s + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (*e >= '0' && *e <= '9') {
            s = e;
            while (*s >= '0' && *s <= '9')
                ++s;
        }
    }
    const std::string number(start, s);
    const double value = std::strtod(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0;
}

QString FixedText(double value, int decimals)
{
    return QString::fromStdString(RoundedText(value, decimals));
}

QString GeneralText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::fromStdString(TrimZeros(PlainShortest(value)));
}

QString GeneralText(float value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::fromStdString(TrimZeros(PlainShortest(value)));
}

double RoundHalfUp(double value, int decimals)
{
    return std::strtod(RoundedText(value, decimals).c_str(), nullptr);
}

int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

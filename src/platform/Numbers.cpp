#include "platform/Numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr int DecimalsLimit = 30;

// Powers of ten that a double holds exactly.
constexpr double ExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

// Writes a NumberChars: the characters from begin() to end(), with room
// before them for a sign and a carried digit.
class NumberWriter {
public:
    explicit NumberWriter(NumberChars& chars) : chars_(chars) {}

    char* begin() const { return chars_.data_ + chars_.first_; }
    char* end() const { return chars_.data_ + chars_.last_; }
    void SetEnd(char* end) { chars_.last_ = static_cast<int>(end - chars_.data_); }
    // Where digit writers stop; the rest is room for rounding's zeros.
    char* Limit() const { return chars_.data_ + NumberChars::Capacity - DecimalsLimit - 8; }
    void Prepend(char c) { chars_.data_[--chars_.first_] = c; }
    void Append(char c) { chars_.data_[chars_.last_++] = c; }
    std::string_view View() const { return {begin(), static_cast<std::size_t>(end() - begin())}; }

private:
    NumberChars& chars_;
};

namespace {

// Shortest round-trip digits of a finite value in plain (non-exponent) notation.
template <typename T>
void WriteShortest(NumberWriter& t, T value)
{
    const auto res = std::to_chars(t.begin(), t.Limit(), value, std::chars_format::fixed);
    if (res.ec == std::errc())
        t.SetEnd(res.ptr);
    else
        t.Append('0');
}

// Writes scaled / 10^decimals with exactly `decimals` decimals: the digits
// of `scaled`, then moved right to open the point and any leading zeros.
void WriteScaled(NumberWriter& t, std::uint64_t scaled, int decimals)
{
    char* const first = t.end();
    char* in = std::to_chars(first, t.Limit(), scaled).ptr;
    if (decimals == 0) {
        t.SetEnd(in);
        return;
    }
    const int zeros = std::max(decimals + 1 - static_cast<int>(in - first), 0);
    char* out = in + zeros + 1;
    t.SetEnd(out);
    for (int i = 0; i < decimals; ++i)
        *--out = in > first ? *--in : '0';
    *--out = '.';
    while (in > first)
        *--out = *--in;
    while (out > first)
        *--out = '0';
}

// The text of scaled / 10^decimals made in place: the result grids write
// one per cell, and this spares the Latin-1 copy of the characters.
QString ScaledText(std::uint64_t scaled, int decimals, bool negative)
{
    // ScaleHalfUp's bounds (below 10^15, at most 15 decimals): at most 16
    // digits with a leading zero, a point and a sign.
    char16_t buffer[24];
    char16_t* const end = std::end(buffer);
    char16_t* out = WriteScaledBackward(end, scaled, decimals);
    if (negative)
        *--out = u'-';
    return QString(reinterpret_cast<const QChar*>(out), static_cast<qsizetype>(end - out));
}

// Half-up rounding of a magnitude at `decimals`, decided on its shortest
// decimal form but done in binary when the value is clearly away from a tie:
// the product and the shortest form times 10^decimals each lie within
// product * 2^-53 of the exact product, so both fall on the same side of the
// half once the fraction is twice that sum away from it. Below 10^15 the
// result has at most 15 digits and every step is exact in a double.
bool ScaleHalfUp(double magnitude, int decimals, std::uint64_t& scaled)
{
    constexpr double ScaledLimit = 1e15;
    if (decimals >= static_cast<int>(std::size(ExactPowersOfTen)))
        return false;
    const double product = magnitude * ExactPowersOfTen[decimals];
    if (!(product < ScaledLimit))
        return false;
    const auto whole = static_cast<std::uint64_t>(product);
    const double fraction = product - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= product * 0x1p-51)
        return false;
    scaled = whole + (fraction > 0.5 ? 1 : 0);
    return true;
}

// Rounds the plain decimal text of a magnitude half up at `decimals`.
void RoundDigitsHalfUp(NumberWriter& t, int decimals)
{
    char* dot = static_cast<char*>(std::memchr(t.begin(), '.', t.end() - t.begin()));
    if (!dot) {
        dot = t.end();
        t.Append('.');
    }
    char* keep = dot + 1 + decimals;
    while (t.end() < keep + 1)
        t.Append('0');
    const bool up = *keep >= '5';
    t.SetEnd(keep);
    for (char* d = keep - 1; up; --d) {
        if (d < t.begin()) {
            t.Prepend('1');
            break;
        }
        if (*d == '.')
            continue;
        if (*d != '9') {
            ++*d;
            break;
        }
        *d = '0';
    }
    if (t.end()[-1] == '.')
        t.SetEnd(t.end() - 1);
}

bool AllZero(const NumberWriter& t)
{
    return t.View().find_first_not_of("0.") == std::string_view::npos;
}

// The value rounded half up to exactly `decimals` decimals; "0" when not finite.
void WriteRounded(NumberWriter& t, double value, int decimals)
{
    if (!std::isfinite(value)) {
        t.Append('0');
        return;
    }
    decimals = std::clamp(decimals, 0, DecimalsLimit);
    const bool negative = std::signbit(value);
    std::uint64_t scaled = 0;
    if (ScaleHalfUp(std::fabs(value), decimals, scaled)) {
        WriteScaled(t, scaled, decimals);
        if (negative && scaled != 0)
            t.Prepend('-');
        return;
    }
    WriteShortest(t, std::fabs(value));
    RoundDigitsHalfUp(t, decimals);
    if (negative && !AllZero(t))
        t.Prepend('-');
}

void TrimZeros(NumberWriter& t)
{
    if (t.View().find('.') == std::string_view::npos)
        return;
    char* end = t.end();
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.')
        --end;
    t.SetEnd(end);
}

// A whole double below 2^53 is its own shortest form.
bool ShortScaled(double magnitude, std::uint64_t& scaled, int& decimals)
{
    if (!(magnitude < 0x1p53))
        return false;
    scaled = static_cast<std::uint64_t>(magnitude);
    decimals = 0;
    return static_cast<double>(scaled) == magnitude;
}

// The shortest form of a float below 2^24 with at most 8 decimals, found in
// binary: the first k for which the nearest k-decimal number reads back as
// the value. Away from powers of two the float's rounding interval is
// symmetric, so when the nearest misses every other k-decimal number does;
// and up to 8 decimals the double quotient rounds to the same float as the
// decimal itself.
bool ShortScaled(float magnitude, std::uint64_t& scaled, int& decimals)
{
    if (!(magnitude < 0x1p24f))
        return false;
    scaled = static_cast<std::uint64_t>(magnitude);
    decimals = 0;
    if (static_cast<float>(scaled) == magnitude)
        return true;
    if ((std::bit_cast<std::uint32_t>(magnitude) & 0x7FFFFFu) == 0)
        return false;
    for (decimals = 1; decimals <= 8; ++decimals) {
        const double product = magnitude * ExactPowersOfTen[decimals];  // exact: 24 + 27 bits
        const auto whole = static_cast<std::uint64_t>(product);
        const double fraction = product - static_cast<double>(whole);
        if (fraction == 0.5)
            return false;
        scaled = whole + (fraction > 0.5 ? 1 : 0);
        if (static_cast<float>(static_cast<double>(scaled) / ExactPowersOfTen[decimals]) == magnitude)
            return true;
    }
    return false;
}

template <typename T>
void WriteGeneral(NumberWriter& t, T value)
{
    std::uint64_t scaled = 0;
    int decimals = 0;
    if (!std::isfinite(value)) {
        t.Append('0');
    } else if (ShortScaled(std::fabs(value), scaled, decimals)) {
        WriteScaled(t, scaled, decimals);
        if (value < 0)
            t.Prepend('-');
    } else {
        WriteShortest(t, value);
        TrimZeros(t);
    }
}

template <typename T>
NumberChars GeneralCharsOf(T value)
{
    NumberChars chars;
    NumberWriter t(chars);
    WriteGeneral(t, value);
    return chars;
}

// The length of the number at the start of `s`: a sign, digits with at most
// one decimal point, and an exponent when digits follow its "e"; 0 if none.
std::size_t LeadingNumberLength(std::u16string_view s)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        return i > from;
    };
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool any = digits();
    if (i < s.size() && s[i] == u'.') {
        ++i;
        any = digits() || any;
    }
    if (!any)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        const std::size_t mark = i++;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
            ++i;
        if (!digits())
            i = mark;
    }
    return i;
}

// from_chars leaves an out-of-range value unset; the C library's reading in
// the C locale tells an overflow (infinite) from an underflow (a signed zero).
double OutOfRangeNumber(const std::string& number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(number.c_str(), nullptr, cLocale);
}

// The value of a text that LeadingNumberLength measured whole; an overflow
// is infinite, an underflow a zero that keeps its sign.
double NumberOf(std::u16string_view s)
{
    std::string number(s.size(), '\0');
    std::transform(s.begin(), s.end(), number.begin(), [](char16_t c) { return static_cast<char>(c); });
    // Read in the C locale whatever locale the program runs in.
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    double value = 0;
    if (std::from_chars(first, number.data() + number.size(), value).ec == std::errc::result_out_of_range)
        return OutOfRangeNumber(number);
    return value;
}

std::u16string_view ViewOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

bool ResultsInRange(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::fabs(v) <= LargestResult; });
}

double CellNumber(const QString& text)
{
    const QString plain = PlainNumberText(text);
    const std::u16string_view s = ViewOf(plain);
    const std::size_t length = LeadingNumberLength(s);
    if (length == 0)
        return 0;
    const double value = NumberOf(s.substr(0, length));
    return std::isfinite(value) ? value : 0;
}

QChar PlainChar(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= u'０' && u <= u'９')
        return QChar(static_cast<char16_t>(u - u'０' + u'0'));
    switch (u) {
    case u'．':
        return QLatin1Char('.');
    case u'－':
    case u'−':
        return QLatin1Char('-');
    case u'＋':
        return QLatin1Char('+');
    default:
        return ch;
    }
}

bool IsBlank(QChar ch)
{
    return ch.isSpace();
}

QString PlainNumberText(const QString& text)
{
    qsizetype first = 0, last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    QString plain = text.mid(first, last - first);
    const auto wide = [](QChar ch) { return PlainChar(ch) != ch; };
    // Most texts are plain already and keep sharing their characters.
    if (std::any_of(plain.cbegin(), plain.cend(), wide))
        for (QChar& ch : plain)
            ch = PlainChar(ch);
    return plain;
}

std::optional<double> ReadNumberText(const QString& text)
{
    const QString plain = PlainNumberText(text);
    const std::u16string_view s = ViewOf(plain);
    if (s.empty() || LeadingNumberLength(s) != s.size())
        return std::nullopt;
    const double value = NumberOf(s);
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FixedText(double value, int decimals)
{
    std::uint64_t scaled = 0;
    decimals = std::clamp(decimals, 0, DecimalsLimit);
    if (std::isfinite(value) && ScaleHalfUp(std::fabs(value), decimals, scaled))
        return ScaledText(scaled, decimals, std::signbit(value) && scaled != 0);
    NumberChars chars;
    NumberWriter t(chars);
    WriteRounded(t, value, decimals);
    return chars.View();
}

NumberChars GeneralChars(double value)
{
    return GeneralCharsOf(value);
}

NumberChars GeneralChars(float value)
{
    return GeneralCharsOf(value);
}

QString GeneralText(double value)
{
    return GeneralChars(value).View();
}

QString GeneralText(float value)
{
    return GeneralChars(value).View();
}

char16_t* WriteScaledBackward(char16_t* end, std::uint64_t scaled, int decimals)
{
    char16_t* out = end;
    int written = 0;
    do {
        if (written == decimals && decimals > 0)
            *--out = u'.';
        *--out = static_cast<char16_t>(u'0' + scaled % 10);
        scaled /= 10;
        ++written;
    } while (scaled != 0 || written <= decimals);
    return out;
}

bool RoundedScaled(double value, int& decimals, std::uint64_t& scaled)
{
    decimals = std::clamp(decimals, 0, DecimalsLimit);
    if (!std::isfinite(value) || !ScaleHalfUp(std::fabs(value), decimals, scaled))
        return false;
    // At most 15 digits: a rounded text is already the shortest form of the
    // double it reads back as, once its trailing zeros are gone.
    for (; decimals > 0 && scaled % 10 == 0; --decimals)
        scaled /= 10;
    return true;
}

QString RoundedGeneralText(double value, int decimals)
{
    std::uint64_t scaled = 0;
    int kept = decimals;
    if (!RoundedScaled(value, kept, scaled))
        return RoundedGeneralChars(value, decimals).View();
    return ScaledText(scaled, kept, std::signbit(value) && scaled != 0);
}

// Every path returns the one named block, so it is built in place, not copied.
NumberChars RoundedGeneralChars(double value, int decimals)
{
    NumberChars chars;
    NumberWriter t(chars);
    std::uint64_t scaled = 0;
    int kept = decimals;
    if (!RoundedScaled(value, kept, scaled)) {
        WriteGeneral(t, RoundHalfUp(value, decimals));
        return chars;
    }
    WriteScaled(t, scaled, kept);
    if (std::signbit(value) && scaled != 0)
        t.Prepend('-');
    return chars;
}

double RoundHalfUp(double value, int decimals)
{
    if (!std::isfinite(value))
        return 0;
    decimals = std::clamp(decimals, 0, DecimalsLimit);
    std::uint64_t scaled = 0;
    if (ScaleHalfUp(std::fabs(value), decimals, scaled)) {
        // Both operands are exact, so the quotient is the double nearest the text.
        const double magnitude = static_cast<double>(scaled) / ExactPowersOfTen[decimals];
        return std::signbit(value) && scaled != 0 ? -magnitude : magnitude;
    }
    NumberChars chars;
    NumberWriter t(chars);
    WriteRounded(t, value, decimals);
    double rounded = 0;
    std::from_chars(t.begin(), t.end(), rounded);
    return rounded;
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

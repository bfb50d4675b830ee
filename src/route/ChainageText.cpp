#include "route/ChainageText.h"

#include "platform/Numbers.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// A chainage's plain decimal text split at the kilometre: floor(c / 1000)
// and c - 1000 * floor(c / 1000), both worked out on the digits, so that
// nothing is rounded after the split and a rounded chainage keeps its
// kilometre carry (12999.9996 at 3 decimals is 13000.000, K13+0.000).
struct KilometreSplit {
    std::string kilometres;
    std::string metres;  // no leading zeros; the fraction digits as given
};

std::string WithoutLeadingZeros(std::string_view digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string("0") : std::string(digits.substr(first));
}

// The digits plus one, as a whole number without leading zeros.
std::string Incremented(std::string digits)
{
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0 && digits[i] == '9'; --i)
        digits[i] = '0';
    if (i < 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i];
    return WithoutLeadingZeros(digits);
}

// 1000 - x for the metres "ddd" + fraction digits of a negative chainage,
// 0 < x < 1000: the same number of fraction digits.
std::string FromNextKilometre(const std::string& whole, const std::string& fraction)
{
    std::string digits = whole + fraction;
    int borrow = 0;
    for (int i = static_cast<int>(digits.size()) - 1; i >= 0; --i) {
        int d = -(digits[i] - '0') - borrow;
        borrow = d < 0 ? 1 : 0;
        digits[i] = static_cast<char>('0' + d + 10 * borrow);
    }
    std::string metres = WithoutLeadingZeros(std::string_view(digits).substr(0, whole.size()));
    if (!fraction.empty())
        metres += '.' + digits.substr(whole.size());
    return metres;
}

KilometreSplit SplitAtKilometre(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    std::string whole(text.substr(0, point));
    const std::string fraction = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
    if (whole.size() < 3)
        whole.insert(0, 3 - whole.size(), '0');
    const std::string km = whole.substr(0, whole.size() - 3);
    const std::string metreDigits = whole.substr(whole.size() - 3);
    const bool onKilometre = (metreDigits + fraction).find_first_not_of('0') == std::string::npos;

    KilometreSplit split;
    if (negative && !onKilometre) {
        split.kilometres = '-' + Incremented(km);
        split.metres = FromNextKilometre(metreDigits, fraction);
        return split;
    }
    split.kilometres = WithoutLeadingZeros(km);
    if (negative && split.kilometres != "0")
        split.kilometres.insert(split.kilometres.begin(), '-');
    split.metres = WithoutLeadingZeros(metreDigits);
    if (!fraction.empty())
        split.metres += '.' + fraction;
    return split;
}

QLatin1String Latin1(const std::string& text)
{
    return QLatin1String(text.data(), static_cast<qsizetype>(text.size()));
}

QString KilometreText(const QString& prefix, const KilometreSplit& split)
{
    // Built as one QString: result grids write one per row.
    return prefix % Latin1(split.kilometres) % QLatin1Char('+') % Latin1(split.metres);
}

KilometreSplit SplitNumberText(QLatin1String number)
{
    return SplitAtKilometre({number.data(), static_cast<std::size_t>(number.size())});
}

KilometreSplit SplitNumberText(const QString& number)
{
    const QByteArray bytes = number.toLatin1();
    return SplitNumberText(QLatin1String(bytes));
}

// Decimals that keep fifteen significant digits of a value of this size.
int SignificantDecimals(double magnitude)
{
    magnitude = std::fabs(magnitude);
    const int wholeDigits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    return std::max(0, 15 - wholeDigits);
}

// The alignment's text of a chainage of no sign, written from its rounded
// digits themselves (one a stake); false where the digits are not to be
// had in binary.
bool ScaledElementText(double chainage, QString& text)
{
    int decimals = SignificantDecimals(chainage);
    std::uint64_t scaled = 0;
    if (std::signbit(chainage) || !RoundedScaled(chainage, decimals, scaled))
        return false;
    std::uint64_t unit = 1;
    for (int i = 0; i < decimals; ++i)
        unit *= 10;
    // Below 10^15 with at most 15 decimals: at most 20 characters.
    char16_t buffer[24];
    char16_t* const end = std::end(buffer);
    // The metres keep the fraction; the kilometres are whole.
    char16_t* out = WriteScaledBackward(end, scaled % (1000 * unit), decimals);
    *--out = u'+';
    out = WriteScaledBackward(out, scaled / (1000 * unit), 0);
    *--out = u'K';
    text = QString(reinterpret_cast<const QChar*>(out), static_cast<qsizetype>(end - out));
    return true;
}

KilometreSplit DecimalSplit(double chainage)
{
    return SplitNumberText(RoundedGeneralChars(chainage, SignificantDecimals(chainage)).View());
}

}  // namespace

double DecimalChainage(double value, double magnitude)
{
    if (!std::isfinite(value))
        return value;
    return RoundHalfUp(value, SignificantDecimals(magnitude));
}

QString ChainageText(double chainage)
{
    if (!std::isfinite(chainage))
        return {};
    KilometreSplit split = DecimalSplit(chainage);
    if (CellNumber(Latin1(split.metres)) <= Tolerance)
        split.metres = "000";
    return KilometreText(QStringLiteral("K"), split);
}

QString ElementChainageText(double chainage)
{
    if (!std::isfinite(chainage))
        return {};
    if (QString text; ScaledElementText(chainage, text))
        return text;
    return KilometreText(QStringLiteral("K"), DecimalSplit(chainage));
}

QString DeflectionChainageText(const QString& prefix, double chainage)
{
    if (!std::isfinite(chainage))
        return {};
    return KilometreText(prefix, SplitNumberText(ChainageMetresText(chainage)));
}

QString ChainageMetresText(double chainage)
{
    return FixedText(DecimalChainage(chainage), 3);
}

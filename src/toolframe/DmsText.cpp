#include "toolframe/DmsText.h"

#include "platform/Numbers.h"

#include <QStringBuilder>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace {
// Seconds to the written tenth, half up. The arithmetic before the split
// leaves errors far below a millionth of a second, so the seconds are first
// taken to the millionth: a value that is exactly half a tenth (seconds
// typed to the hundredth, or tenths shared among an even number of angles)
// then rounds up as its exact value does, whichever side of the half the
// binary value fell on.
double SecondsToTenth(double fraction, int minutes)
{
    const double raw = (fraction * 60 - minutes) * 60;  // within [0, 60] for any number
    if (!(raw >= 0 && raw <= 60))
        return 0;  // no number, no angle
    const auto millionths = static_cast<long long>(raw * 1e6 + 0.5);
    return static_cast<double>((millionths + 50000) / 100000) / 10;
}

// The text of parts of no sign with whole degrees below 2^53, written
// straight into its QString from the digits (result grids write one a
// row); false for any other parts.
bool WriteWholeDms(const DmsParts& p, QString& text)
{
    int decimals = 1;
    std::uint64_t seconds = 0;
    if (!(p.degrees >= 0 && p.degrees < 0x1p53) || p.degrees != std::floor(p.degrees) || p.minutes < 0 ||
        std::signbit(p.seconds) || !RoundedScaled(p.seconds, decimals, seconds))
        return false;
    // 16 degree digits, 10 minute digits, 16 second digits and a point, three marks.
    char16_t buffer[48];
    char16_t* const end = std::end(buffer);
    char16_t* out = end;
    *--out = SecondMark.front().unicode();
    out = WriteScaledBackward(out, seconds, decimals);
    *--out = MinuteMark.front().unicode();
    out = WriteScaledBackward(out, static_cast<std::uint64_t>(p.minutes), 0);
    *--out = DegreeMark.front().unicode();
    out = WriteScaledBackward(out, static_cast<std::uint64_t>(p.degrees), 0);
    text = QString(reinterpret_cast<const QChar*>(out), static_cast<qsizetype>(end - out));
    return true;
}
}  // namespace

QString DmsTextOf(const DmsParts& parts)
{
    // Seconds that rounded up to 60 carry into the minutes, and a full
    // circle reached by the carry starts again at 0.
    DmsParts p = parts;
    if (p.seconds >= 60) {
        p.seconds -= 60;
        ++p.minutes;
    }
    if (p.minutes >= 60) {
        p.minutes -= 60;
        ++p.degrees;
        if (p.degrees == 360)
            p.degrees = 0;
    }
    // The seconds carry at most one decimal in any angle text.
    if (QString text; WriteWholeDms(p, text))
        return text;
    return GeneralChars(p.degrees).View() % DegreeMark % GeneralChars(static_cast<double>(p.minutes)).View() %
           MinuteMark % RoundedGeneralChars(p.seconds, 1).View() % SecondMark;
}

DmsParts SplitDmsFloor(double a)
{
    const double fraction = a - std::floor(a);
    DmsParts parts;
    int degrees = TruncateToInt(std::floor(a));
    if (degrees > 360)
        degrees -= 360;
    parts.degrees = degrees;
    parts.minutes = TruncateToInt(std::floor(fraction * 60));
    parts.seconds = SecondsToTenth(fraction, parts.minutes);
    return parts;
}

DmsParts SplitDmsMagnitude(double angle)
{
    const double a = std::fabs(angle);
    const double fraction = a - std::trunc(a);
    DmsParts parts;
    parts.degrees = std::trunc(a);
    if (parts.degrees - 360 > Tolerance)
        parts.degrees -= 360;
    parts.minutes = TruncateToInt(std::floor(fraction * 60));
    parts.seconds = SecondsToTenth(fraction, parts.minutes);
    return parts;
}

double AzimuthWithinCircle(double azimuth)
{
    if (azimuth >= 0 && azimuth < 360)
        return azimuth;
    const double within = azimuth - 360 * std::floor(azimuth / 360);
    // A tiny negative azimuth comes back as 360 itself.
    return within >= 360 ? 0 : within;
}

namespace {

// The keyboard's forms of the marks, digits and point, as the program writes
// them; blanks are dropped.
QString NormalisedAngleText(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (QChar ch : text) {
        if (IsBlank(ch))
            continue;
        ch = PlainChar(ch);
        const char16_t u = ch.unicode();
        if (u == u'º')
            t += DegreeMark;
        else if (u == u'\'' || u == u'’' || u == u'＇')
            t += MinuteMark;
        else if (u == u'"' || u == u'”' || u == u'＂')
            t += SecondMark;
        else
            t += ch;
    }
    // Two minute marks are the seconds mark typed as two quotes.
    t.replace(MinuteMark + MinuteMark, SecondMark);
    return t;
}

// Digits with at most one decimal point; empty reads as 0.
std::optional<double> PlainNumber(QStringView s)
{
    if (s.isEmpty())
        return 0.0;
    int digits = 0, points = 0;
    for (QChar ch : s) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            ++digits;
        else if (ch == QLatin1Char('.'))
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double value = s.toDouble(&ok);
    // Only too many digits fail here: such a part is out of any range.
    return ok ? value : std::numeric_limits<double>::infinity();
}

}  // namespace

bool IsEmptyAngleText(const QString& text)
{
    const QString t = NormalisedAngleText(text);
    return t.isEmpty() || t == DmsTemplate;
}

bool HasDmsMark(const QString& text)
{
    const QString t = NormalisedAngleText(text);
    return t.contains(DegreeMark) || t.contains(MinuteMark) || t.contains(SecondMark);
}

std::optional<DmsFields> ReadDmsText(const QString& text)
{
    const QString t = NormalisedAngleText(text);
    DmsFields fields;
    if (t.isEmpty())
        return fields;
    const std::pair<const QString*, double*> parts[] = {
        {&DegreeMark, &fields.degrees}, {&MinuteMark, &fields.minutes}, {&SecondMark, &fields.seconds}};
    qsizetype at = 0;
    bool marked = false;
    bool fractional = false;
    for (const auto& [mark, value] : parts) {
        const qsizetype end = t.indexOf(*mark, at);
        if (end < 0)
            continue;
        const std::optional<double> number = PlainNumber(QStringView(t).mid(at, end - at));
        // A decimal part is read in its own unit: a smaller unit after it
        // could only be zero (10°59.5′0″), never more of the angle (10.5°30′).
        if (!number || (fractional && *number != 0))
            return std::nullopt;
        *value = *number;
        fractional = fractional || *number != std::trunc(*number);
        at = end + 1;
        marked = true;
    }
    if (!marked || at != t.size())
        return std::nullopt;
    return fields;
}

double DegreesOf(const DmsFields& fields)
{
    return (fields.seconds / 60 + fields.minutes) / 60 + fields.degrees;
}

DmsParts PartsOf(const DmsFields& fields)
{
    const double degrees = std::trunc(fields.degrees);
    const double minutes = (fields.degrees - degrees) * 60 + fields.minutes;
    const double wholeMinutes = std::trunc(minutes);
    const double seconds = (minutes - wholeMinutes) * 60 + fields.seconds;
    return {degrees, TruncateToInt(wholeMinutes), seconds};
}

DmsRange CheckDmsRange(double degrees, double minutes, double seconds)
{
    if (degrees - 360 > Tolerance)
        return DmsRange::Degrees;
    if (minutes - 60 > Tolerance)
        return DmsRange::Minutes;
    if (seconds - 60 > Tolerance)
        return DmsRange::Seconds;
    return DmsRange::InRange;
}

CellMessage DmsRangeMessage(DmsRange range)
{
    switch (range) {
    case DmsRange::Degrees:
        return {QStringLiteral("度填写得太给力了，大于360啊 写错了！！！"), QStringLiteral("提示：起点切线方位角中度问题")};
    case DmsRange::Minutes:
        return {QStringLiteral("分填写得太给力了，大于60了！！！"), QStringLiteral("提示：起点切线方位角中分有问题")};
    case DmsRange::Seconds:
        return {QStringLiteral("秒填写得太给力了，大于60了！！！"), QStringLiteral("提示：起点切线方位角中秒有问题")};
    case DmsRange::InRange:
        break;
    }
    return {};
}

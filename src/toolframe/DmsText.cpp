#include "toolframe/DmsText.h"

#include "platform/Numbers.h"

#include <QStringBuilder>

#include <cmath>
#include <limits>
#include <utility>

namespace {
float SecondsOf(double fraction, int minutes)
{
    const float raw = static_cast<float>((fraction * 60 - minutes) * 60);
    return static_cast<float>(RoundHalfUp(raw, 1));
}
}  // namespace

QString DmsTextOf(const DmsParts& parts)
{
    // Built as one QString: result grids write one per row.
    return GeneralChars(parts.degrees).View() % DegreeMark %
           GeneralChars(static_cast<double>(parts.minutes)).View() % MinuteMark %
           GeneralChars(parts.seconds).View() % SecondMark;
}

DmsParts SplitDmsFloor(float angle)
{
    const double a = angle;
    const double fraction = a - std::floor(a);
    DmsParts parts;
    int degrees = TruncateToInt(std::floor(a));
    if (degrees > 360)
        degrees -= 360;
    parts.degrees = degrees;
    parts.minutes = TruncateToInt(std::floor(fraction * 60));
    parts.seconds = SecondsOf(fraction, parts.minutes);
    return parts;
}

DmsParts SplitDmsMagnitude(float angle)
{
    const double a = std::fabs(static_cast<double>(angle));
    const double fraction = a - std::trunc(a);
    DmsParts parts;
    float degrees = static_cast<float>(std::trunc(a));
    if (degrees - 360 > Tolerance)
        degrees -= 360;
    parts.degrees = degrees;
    parts.minutes = TruncateToInt(std::floor(fraction * 60));
    parts.seconds = SecondsOf(fraction, parts.minutes);
    return parts;
}

namespace {

// The keyboard's forms of the marks and digits, as the program writes them;
// blanks are dropped.
QString NormalisedAngleText(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (ch.isSpace())
            continue;
        if (u >= u'０' && u <= u'９')
            t += QChar(u - u'０' + u'0');
        else if (u == u'．')
            t += QLatin1Char('.');
        else if (u == u'º')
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
    for (const auto& [mark, value] : parts) {
        const qsizetype end = t.indexOf(*mark, at);
        if (end < 0)
            continue;
        const std::optional<double> number = PlainNumber(QStringView(t).mid(at, end - at));
        if (!number)
            return std::nullopt;
        *value = *number;
        at = end + 1;
        marked = true;
    }
    if (!marked || at != t.size())
        return std::nullopt;
    return fields;
}

DmsRange CheckDmsRange(double degrees, double minutes, float seconds)
{
    if (degrees - 360 > Tolerance)
        return DmsRange::Degrees;
    if (minutes - 60 > Tolerance)
        return DmsRange::Minutes;
    if (seconds - 60 > Tolerance)
        return DmsRange::Seconds;
    return DmsRange::InRange;
}

DmsMessage DmsRangeMessage(DmsRange range)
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

DmsMessage UnreadableAngleMessage(int row, int col)
{
    return {QStringLiteral("第%1行第%2列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！").arg(row).arg(col),
            QStringLiteral("提示：角度填写有问题")};
}

#include "toolframe/DmsText.h"

#include "platform/Numbers.h"

#include <QStringBuilder>

#include <cmath>

namespace {
QByteArray MarkBytes(const QString& mark)
{
    if (mark == DegreeMark) return QByteArray("\xA1\xE3", 2);
    if (mark == MinuteMark) return QByteArray("\xA1\xE4", 2);
    if (mark == SecondMark) return QByteArray("\xA1\xE5", 2);
    return {};
}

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

QByteArray DmsBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar ch : text) {
        const QString one(ch);
        const QByteArray mark = MarkBytes(one);
        if (!mark.isEmpty())
            bytes += mark;
        else if (ch.unicode() < 0x80)
            bytes += static_cast<char>(ch.unicode());
        else
            bytes += QByteArray("\xB0\xA1", 2);  // any other double-byte character
    }
    return bytes;
}

int DmsMarkPosition(const QByteArray& bytes, const QString& mark)
{
    const qsizetype at = bytes.indexOf(MarkBytes(mark));
    return at < 0 ? -1 : static_cast<int>(at) + 1;
}

double DmsFieldNumber(const QByteArray& bytes, int start, int count)
{
    if (count <= 0 || start < 1 || start > bytes.size())
        return 0;
    QByteArray field = bytes.mid(start - 1, count);
    field.replace(' ', QByteArray());
    return CellNumber(QString::fromLatin1(field));
}

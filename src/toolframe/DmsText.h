#pragma once
// Degrees-minutes-seconds angle text: whole degrees "°", whole minutes "′",
// seconds with at most one decimal "″". The pure pieces of the angle parser
// and splitter; ToolWindow::ParseDmsCell and ToolWindow::SplitDms use them.

#include <QByteArray>
#include <QString>

inline const QString DegreeMark = QStringLiteral("°");
inline const QString MinuteMark = QStringLiteral("′");
inline const QString SecondMark = QStringLiteral("″");
// An empty angle input cell.
inline const QString DmsTemplate = QStringLiteral("°′″");

// What SplitDms leaves for the compute to assemble (degrees is whole, held
// as a float in the traverse window and as an int elsewhere).
struct DmsParts {
    double degrees = 0;
    int minutes = 0;
    float seconds = 0;
};

// "12°34′56.7″": each part as a plain number text.
QString DmsTextOf(const DmsParts& parts);

// The splitter of the floor members: degrees floor(a) (less 360 above 360).
DmsParts SplitDmsFloor(float angle);
// The traverse member: works on |a|; the caller writes the sign.
DmsParts SplitDmsMagnitude(float angle);

// The cell text as the double-byte code page holds it: ASCII one byte, every
// other character two, the three marks as A1E3, A1E4, A1E5. Positions in the
// parser are 1-based positions in these bytes.
QByteArray DmsBytes(const QString& text);
// 1-based position of a mark's first byte, or -1.
int DmsMarkPosition(const QByteArray& bytes, const QString& mark);
// The number of `count` bytes from 1-based `start`, blanks removed.
double DmsFieldNumber(const QByteArray& bytes, int start, int count);

#pragma once
// Degrees-minutes-seconds angle text: whole degrees "°", whole minutes "′",
// seconds with at most one decimal "″". The pure pieces of the angle readers
// and the splitter; ToolWindow::ParseDmsCell, the alignment's start-azimuth
// reader and ToolWindow::SplitDms use them.

#include "toolframe/CellMessages.h"

#include <QString>

#include <optional>

inline const QString DegreeMark = QStringLiteral("°");
inline const QString MinuteMark = QStringLiteral("′");
inline const QString SecondMark = QStringLiteral("″");
// An empty angle input cell.
inline const QString DmsTemplate = QStringLiteral("°′″");

// What SplitDms leaves for the compute to assemble: whole degrees, whole
// minutes and the seconds, all in double precision.
struct DmsParts {
    double degrees = 0;
    int minutes = 0;
    double seconds = 0;
};

// "12°34′56.7″": each part as a plain number text.
QString DmsTextOf(const DmsParts& parts);

// The splitter of the floor members: degrees floor(a) (less 360 above 360).
// Seconds are rounded half up to the tenth, decided on the millionth of a
// second, so that an exact half tenth rounds up despite the binary error.
DmsParts SplitDmsFloor(double angle);
// The traverse member: works on |a|; the caller writes the sign.
DmsParts SplitDmsMagnitude(double angle);

// An azimuth brought into [0°, 360°) by whole turns, so that its text never
// reads 360° or more (a text that rounds up to 360° carries to 0°0′0″).
double AzimuthWithinCircle(double azimuth);

// The three parts of a typed angle, each the number as typed (empty is 0).
struct DmsFields {
    double degrees = 0;
    double minutes = 0;
    double seconds = 0;
};

// An empty angle cell: nothing but blanks, or the template.
bool IsEmptyAngleText(const QString& text);
// The text holds a degrees, minutes or seconds mark in any of its forms.
bool HasDmsMark(const QString& text);
// Reads a typed angle. The keyboard's marks (' " ’ ” ＇ ＂, two quotes for
// seconds, º for degrees) and full-width digits are taken as the program's
// own, blanks are ignored. Each part is a plain number without sign, the
// parts stand in order and at least one mark is present; an empty text reads
// as 0. A part's decimals are read in its own unit, and only zeros may
// follow them (30.5° is 30°30′, 30°15.5′0″ is 30°15′30″; 10.5°30′ is no
// angle). Anything else is not an angle: nullopt.
std::optional<DmsFields> ReadDmsText(const QString& text);
// The angle in decimal degrees.
double DegreesOf(const DmsFields& fields);
// Whole degrees, whole minutes and seconds of the typed parts.
DmsParts PartsOf(const DmsFields& fields);

// The first part out of range (degrees above 360, minutes or seconds above
// 60), judged on the values as the reader holds them.
enum class DmsRange { InRange, Degrees, Minutes, Seconds };
DmsRange CheckDmsRange(double degrees, double minutes, double seconds);

// The message of a part out of range.
CellMessage DmsRangeMessage(DmsRange range);

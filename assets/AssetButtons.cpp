/*
 * Turns a whitespace-separated table of buttons into PNG pictures, three per row. ReadRows parses
 * and checks every line into ButtonRow values before anything is drawn. WriteButtons then creates
 * each row's folder and asks ButtonPicture for the normal, hover and pressed pictures in turn.
 * ButtonPicture takes that state's colours from the row's palette through ForState, so one palette
 * entry yields all three looks. Any failure is reported on stderr and stops the run, and files
 * already written stay in place.
 */
#include "AssetButtons.h"

#include "AssetDrawing.h"

#include <QDir>
#include <QFile>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <utility>

namespace {

// The colours of one button look; text is compared with white to decide whether the caption gets a
// drop shadow.
struct Palette {
    QColor top;
    QColor bottom;
    QColor border;
    QColor text;
    QColor hoverBorder;
};

// The names a table row may give in its last column; any other name rejects the row.
const QMap<QString, Palette> Palettes = {
    {QStringLiteral("water"), {QColor(0x52a5bf), QColor(0x2a6a85), QColor(0x1b4c61), Qt::white, QColor(0xa6e4f2)}},
    {QStringLiteral("ember"), {QColor(0xd0846b), QColor(0x9b4937), QColor(0x713124), Qt::white, QColor(0xf5c2ad)}},
    {QStringLiteral("slate"), {QColor(0xf5f8fa), QColor(0xd0dae2), QColor(0x8595a2), QColor(0x1f3d4d), QColor(0x3b8fc4)}},
    {QStringLiteral("leaf"), {QColor(0x64ae73), QColor(0x3a7e4a), QColor(0x295d36), Qt::white, QColor(0xb0e6bb)}},
};

enum class State { Normal, Hover, Pressed };

// One parsed table line, holding its own copy of the palette so each state can start from it.
struct ButtonRow {
    QString folder;
    QString name;
    QString caption;
    QSize size;
    Palette palette;
};

// Hover lifts the colours, pressed sinks them and nudges the caption down.
Palette ForState(Palette palette, State state)
{
    // lighter(114) gives 114% brightness; the border switches to the palette's hover colour.
    if (state == State::Hover) {
        palette.top = palette.top.lighter(114);
        palette.bottom = palette.bottom.lighter(118);
        palette.border = palette.hoverBorder;
    } else if (state == State::Pressed) {
        // Swapping puts the lower colour on top so the face looks sunken, and both are then
        // darkened further.
        std::swap(palette.top, palette.bottom);
        palette.top = palette.top.darker(112);
        palette.bottom = palette.bottom.darker(104);
    }
    return palette;
}

QImage ButtonPicture(const ButtonRow& row, State state)
{
    const Palette palette = ForState(row.palette, state);
    QImage image(row.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Inset by one pixel so the border pen, up to 1.6 wide, is not cut off at the image edge.
    const QRectF body = QRectF(image.rect()).adjusted(1, 1, -1, -1);
    // The corner radius follows the height, e.g. a 40-pixel-high button gets 8.
    const double radius = row.size.height() / 5.0;
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, palette.top);
    fill.setColorAt(1, palette.bottom);
    painter.setPen(QPen(palette.border, state == State::Hover ? 1.6 : 1.2));
    painter.setBrush(fill);
    painter.drawRoundedRect(body, radius, radius);

    // A soft sheen along the top edge, or a shadow inside when pressed.
    const QColor edge = state == State::Pressed ? QColor(0, 0, 0, 60) : QColor(255, 255, 255, 110);
    painter.setPen(QPen(edge, 1));
    // The line stops short of each corner by the radius, so it stays on the straight part of the
    // top edge.
    painter.drawLine(QPointF(body.left() + radius, body.top() + 1.5), QPointF(body.right() - radius, body.top() + 1.5));

    // Captions are 17 pixels from a height of 40 upwards, 14 below that.
    const QFont font = AssetFont(row.size.height() >= 40 ? 17 : 14, QFont::Bold);
    painter.setFont(font);
    const QRectF textBox = body.translated(0, state == State::Pressed ? 1 : 0);
    // Only white captions get a translucent black copy one pixel lower as a shadow.
    if (palette.text == Qt::white) {
        painter.setPen(QColor(0, 0, 0, 90));
        painter.drawText(textBox.translated(0, 1), Qt::AlignCenter, row.caption);
    }
    painter.setPen(palette.text);
    painter.drawText(textBox, Qt::AlignCenter, row.caption);
    return image;
}

bool Fail(const QString& what)
{
    std::fprintf(stderr, "make_assets: %s\n", qPrintable(what));
    return false;
}

// Rows are appended as they are read, so on a bad line it returns false with the earlier rows
// already in the list.
bool ReadRows(const QString& tablePath, QList<ButtonRow>& rows)
{
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Fail(QStringLiteral("cannot read ") + tablePath);
    QTextStream in(&file);
    // number counts every line, blank and comment lines included, so error messages point at the
    // real line of the file.
    for (int number = 1; !in.atEnd(); ++number) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Splitting on runs of whitespace means a caption cannot contain spaces; "tools run Run 96
        // 32 water" gives six fields.
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool wideOk = false, highOk = false;
        // value() gives an empty string for a missing field, so toInt then fails instead of
        // reading past the end.
        const QSize size(fields.value(3).toInt(&wideOk), fields.value(4).toInt(&highOk));
        // Rejects a wrong field count, a non-numeric or non-positive width or height, and an
        // unknown palette name.
        if (fields.size() != 6 || !wideOk || !highOk || size.isEmpty() || !Palettes.contains(fields[5]))
            return Fail(QStringLiteral("%1:%2: expected folder name caption width height palette")
                            .arg(tablePath).arg(number));
        rows.append({fields[0], fields[1], fields[2], size, Palettes.value(fields[5])});
    }
    return true;
}

}  // namespace

bool WriteButtons(const QString& tablePath, const QString& root)
{
    QList<ButtonRow> rows;
    if (!ReadRows(tablePath, rows))
        return false;
    const std::pair<State, const char*> states[] = {
        {State::Normal, "normal"}, {State::Hover, "hover"}, {State::Pressed, "pressed"}};
    for (const ButtonRow& row : rows) {
        const QString folder = root + QStringLiteral("/pictures/") + row.folder;
        // mkpath also creates missing parents under root and succeeds if the folder already
        // exists.
        if (!QDir().mkpath(folder))
            return Fail(QStringLiteral("cannot create ") + folder);
        // Stored uncompressed: the launcher decodes its buttons while it starts.
        for (const auto& [state, suffix] : states)
            if (!SaveImage(ButtonPicture(row, state), QStringLiteral("%1/%2_%3.png").arg(folder, row.name, suffix), 100))
                return false;
    }
    return true;
}

#include "platform/GridFile.h"

#include "platform/Sheet.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

namespace {
const QString FormatName = QStringLiteral("lanhe-grid");
constexpr int FormatVersion = 1;

QJsonArray StyleToJson(const CellStyle& s)
{
    return {s.textColour, s.backColour, s.fontSize, s.textStyle, s.alignment, s.wordWrap ? 1 : 0, s.dataFormat,
            s.borders};
}

// The style's values as a hash key: a JSON text per cell would cost more
// than the whole rest of the save.
QByteArray StyleKey(const CellStyle& s)
{
    const int values[] = {s.textColour, s.backColour, s.fontSize,   s.textStyle,
                          s.alignment,  s.wordWrap,   s.dataFormat, s.borders};
    return QByteArray(reinterpret_cast<const char*>(values), sizeof values);
}

bool IntIn(const QJsonValue& v, int low, int high, int& out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // Range first: converting a double outside the integer range is undefined.
    if (!(d >= low && d <= high) || d != std::trunc(d))
        return false;
    out = static_cast<int>(d);
    return true;
}

bool StyleFromJson(const QJsonValue& value, CellStyle& s)
{
    const QJsonArray a = value.toArray();
    if (!value.isArray() || a.size() != 8)
        return false;
    int wrap = 0;
    const bool ok = IntIn(a[0], 0, 0xFFFFFF, s.textColour) && IntIn(a[1], -1, 0xFFFFFF, s.backColour) &&
                    IntIn(a[2], 0, 1000, s.fontSize) && IntIn(a[3], 0, 1000, s.textStyle) &&
                    IntIn(a[4], 0, 1000, s.alignment) && IntIn(a[5], 0, 1, wrap) &&
                    IntIn(a[6], 0, 1000, s.dataFormat) && IntIn(a[7], 0, BorderEdge::All, s.borders);
    s.wordWrap = wrap == 1;
    return ok;
}

QJsonArray SizesToJson(int count, int (Sheet::*size)(int) const, const Sheet& sheet, int fallback)
{
    QJsonArray out;
    for (int i = 1; i <= count; ++i)
        if ((sheet.*size)(i) != fallback)
            out.append(QJsonArray{i, (sheet.*size)(i)});
    return out;
}
}  // namespace

bool SaveGridFile(const Sheet& sheet, const QString& path)
{
    QHash<QByteArray, int> styleIndex;
    QJsonArray styles;
    QJsonArray cells;
    const CellStyle plain;
    for (int r = 1; r <= sheet.RowCount(); ++r) {
        for (int c = 1; c <= sheet.ColumnCount(); ++c) {
            const SheetCell& cell = sheet.Cell(r, c);
            if (cell.text.isEmpty() && cell.style == plain)
                continue;
            const QByteArray key = StyleKey(cell.style);
            auto it = styleIndex.find(key);
            if (it == styleIndex.end()) {
                it = styleIndex.insert(key, static_cast<int>(styles.size()));
                styles.append(StyleToJson(cell.style));
            }
            cells.append(QJsonArray{r, c, cell.text, it.value()});
        }
    }
    QJsonArray merges;
    for (const SheetBlock& m : sheet.Merges())
        merges.append(QJsonArray{m.row, m.col, m.rows, m.cols});

    QJsonObject root;
    root["format"] = FormatName;
    root["version"] = FormatVersion;
    root["rows"] = sheet.RowCount();
    root["columns"] = sheet.ColumnCount();
    root["rowHeights"] = SizesToJson(sheet.RowCount(), &Sheet::RowHeight, sheet, Sheet::DefaultRowHeight);
    root["columnWidths"] = SizesToJson(sheet.ColumnCount(), &Sheet::ColumnWidth, sheet, Sheet::DefaultColumnWidth);
    root["merges"] = merges;
    root["styles"] = styles;
    root["cells"] = cells;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Compact);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool LoadGridFile(Sheet& sheet, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > GridFileLimits::MaxBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    int version = 0, rows = 0, cols = 0;
    if (root["format"].toString() != FormatName || !IntIn(root["version"], 1, FormatVersion, version) ||
        !IntIn(root["rows"], 1, GridFileLimits::MaxRows, rows) ||
        !IntIn(root["columns"], 1, GridFileLimits::MaxColumns, cols))
        return false;
    if (static_cast<qint64>(rows) * cols > GridFileLimits::MaxCells)
        return false;
    for (const char* key : {"rowHeights", "columnWidths", "merges", "styles", "cells"})
        if (!root[key].isArray())
            return false;

    std::vector<CellStyle> styles;
    for (const QJsonValue& v : root["styles"].toArray()) {
        CellStyle s;
        if (!StyleFromJson(v, s))
            return false;
        styles.push_back(s);
    }

    Sheet loaded(rows, cols);
    for (const QJsonValue& v : root["cells"].toArray()) {
        const QJsonArray a = v.toArray();
        int r = 0, c = 0, s = 0;
        if (!v.isArray() || a.size() != 4 || !IntIn(a[0], 1, rows, r) || !IntIn(a[1], 1, cols, c) ||
            !a[2].isString() || a[2].toString().size() > GridFileLimits::MaxTextLength ||
            !IntIn(a[3], 0, static_cast<int>(styles.size()) - 1, s))
            return false;
        loaded.SetText(r, c, a[2].toString());
        loaded.SetCellStyle(r, c, styles[s]);
    }
    for (const QJsonValue& v : root["merges"].toArray()) {
        const QJsonArray a = v.toArray();
        int r = 0, c = 0, nr = 0, nc = 0;
        if (!v.isArray() || a.size() != 4 || !IntIn(a[0], 1, rows, r) || !IntIn(a[1], 1, cols, c) ||
            !IntIn(a[2], 1, rows - r + 1, nr) || !IntIn(a[3], 1, cols - c + 1, nc))
            return false;
        loaded.Merge({r, c, nr, nc});
    }
    for (const auto& [key, limit] : {std::pair{"rowHeights", rows}, std::pair{"columnWidths", cols}}) {
        for (const QJsonValue& v : root[key].toArray()) {
            const QJsonArray a = v.toArray();
            int i = 0, size = 0;
            if (!v.isArray() || a.size() != 2 || !IntIn(a[0], 1, limit, i) || !IntIn(a[1], 0, 100000, size))
                return false;
            if (QLatin1String(key) == QLatin1String("rowHeights"))
                loaded.SetRowHeight(i, size);
            else
                loaded.SetColumnWidth(i, size);
        }
    }
    sheet.Assign(loaded);
    return true;
}

#include "platform/GridFile.h"

#include "platform/Sheet.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace {
const QString FormatName = QStringLiteral("lanhe-grid");
constexpr int FormatVersion = 1;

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

// Writes the compact JSON text straight into one buffer: building a
// QJsonDocument first took nearly half the time of a save and load.
class JsonWriter {
public:
    explicit JsonWriter(qsizetype reserve) { Grow(reserve); }
    void Raw(std::string_view text)
    {
        Ensure(static_cast<qsizetype>(text.size()));
        p_ = std::copy(text.begin(), text.end(), p_);
    }
    void Char(char c)
    {
        Ensure(1);
        *p_++ = c;
    }
    void Int(int value)
    {
        Ensure(12);
        p_ = std::to_chars(p_, p_ + 12, value).ptr;
    }
    void Ints(std::initializer_list<int> values)
    {
        Char('[');
        for (const int* v = values.begin(); v != values.end(); ++v) {
            if (v != values.begin())
                Char(',');
            Int(*v);
        }
        Char(']');
    }
    void String(const QString& text);
    // Ends the writing: the buffer is cut to what was written.
    QByteArray Take()
    {
        bytes_.resize(p_ - bytes_.data());
        return std::move(bytes_);
    }

private:
    void Ensure(qsizetype room)
    {
        if (end_ - p_ < room)
            Grow(std::max(2 * bytes_.size(), bytes_.size() + room));
    }
    void Grow(qsizetype size)
    {
        const qsizetype used = p_ ? p_ - bytes_.data() : 0;
        bytes_.resize(size);
        p_ = bytes_.data() + used;
        end_ = bytes_.data() + bytes_.size();
    }

    QByteArray bytes_;
    char* p_ = nullptr;
    char* end_ = nullptr;
};

char* WriteEscape(char* p, char16_t unit)
{
    static constexpr char Hex[] = "0123456789abcdef";
    *p++ = '\\';
    *p++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *p++ = Hex[(unit >> shift) & 0xF];
    return p;
}

// UTF-8 with JSON escapes; a lone surrogate has no UTF-8 form, so it goes out
// as \uXXXX, which the reader turns back into the same UTF-16 unit.
void JsonWriter::String(const QString& text)
{
    Ensure(6 * text.size() + 2);  // \uXXXX is the longest form of one unit
    char* p = p_;
    *p++ = '"';
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = u + text.size();
    while (u < end) {
        const char32_t c = *u++;
        if (c < 0x80) {
            if (c == '"' || c == '\\') {
                *p++ = '\\';
                *p++ = static_cast<char>(c);
            } else if (c < 0x20) {
                p = WriteEscape(p, static_cast<char16_t>(c));
            } else {
                *p++ = static_cast<char>(c);
            }
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
            const char32_t code = QChar::surrogateToUcs4(static_cast<char16_t>(c), *u++);
            *p++ = static_cast<char>(0xF0 | (code >> 18));
            *p++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            p = WriteEscape(p, static_cast<char16_t>(c));
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    p_ = p;
}

void WriteStyle(JsonWriter& out, const CellStyle& s)
{
    out.Ints({s.textColour, s.backColour, s.fontSize, s.textStyle, s.alignment, s.wordWrap ? 1 : 0, s.dataFormat,
              s.borders});
}

void WriteSizes(JsonWriter& out, int count, int (Sheet::*size)(int) const, const Sheet& sheet, int fallback)
{
    out.Char('[');
    bool first = true;
    for (int i = 1; i <= count; ++i) {
        if ((sheet.*size)(i) == fallback)
            continue;
        if (!first)
            out.Char(',');
        first = false;
        out.Ints({i, (sheet.*size)(i)});
    }
    out.Char(']');
}

bool IsStored(const SheetCell& cell)
{
    return !cell.text.isEmpty() || cell.style != CellStyle();
}

// Room for every stored cell's indices and worst-case text, so the buffer
// rarely has to grow.
qsizetype SizeEstimate(const Sheet& sheet)
{
    qsizetype bytes = 4096;
    for (int r = 1; r <= sheet.RowCount(); ++r)
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            if (const SheetCell& cell = sheet.Cell(r, c); IsStored(cell))
                bytes += 24 + 3 * cell.text.size();
    return bytes;
}

void WriteCells(JsonWriter& out, const Sheet& sheet, std::vector<CellStyle>& styles)
{
    QHash<QByteArray, int> styleIndex;
    int index = -1;
    out.Char('[');
    bool first = true;
    for (int r = 1; r <= sheet.RowCount(); ++r) {
        for (int c = 1; c <= sheet.ColumnCount(); ++c) {
            const SheetCell& cell = sheet.Cell(r, c);
            if (!IsStored(cell))
                continue;
            // Neighbouring cells mostly share a style: skip the lookup then.
            if (index < 0 || styles[index] != cell.style) {
                const QByteArray key = StyleKey(cell.style);
                auto it = styleIndex.find(key);
                if (it == styleIndex.end()) {
                    it = styleIndex.insert(key, static_cast<int>(styles.size()));
                    styles.push_back(cell.style);
                }
                index = it.value();
            }
            if (!first)
                out.Char(',');
            first = false;
            out.Char('[');
            out.Int(r);
            out.Char(',');
            out.Int(c);
            out.Char(',');
            out.String(cell.text);
            out.Char(',');
            out.Int(index);
            out.Char(']');
        }
    }
    out.Char(']');
}
}  // namespace

bool SaveGridFile(const Sheet& sheet, const QString& path)
{
    JsonWriter out(SizeEstimate(sheet));
    out.Raw("{\"format\":");
    out.String(FormatName);
    out.Raw(",\"version\":");
    out.Int(FormatVersion);
    out.Raw(",\"rows\":");
    out.Int(sheet.RowCount());
    out.Raw(",\"columns\":");
    out.Int(sheet.ColumnCount());
    out.Raw(",\"rowHeights\":");
    WriteSizes(out, sheet.RowCount(), &Sheet::RowHeight, sheet, Sheet::DefaultRowHeight);
    out.Raw(",\"columnWidths\":");
    WriteSizes(out, sheet.ColumnCount(), &Sheet::ColumnWidth, sheet, Sheet::DefaultColumnWidth);
    out.Raw(",\"merges\":[");
    for (const SheetBlock& m : sheet.Merges()) {
        if (&m != &sheet.Merges().front())
            out.Char(',');
        out.Ints({m.row, m.col, m.rows, m.cols});
    }
    // Cells before styles: the style table is only complete once every cell is written.
    out.Raw("],\"cells\":");
    std::vector<CellStyle> styles;
    WriteCells(out, sheet, styles);
    out.Raw(",\"styles\":[");
    for (const CellStyle& s : styles) {
        if (&s != &styles.front())
            out.Char(',');
        WriteStyle(out, s);
    }
    out.Raw("]}");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = out.Take();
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

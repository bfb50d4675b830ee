#include "platform/GridFile.h"

#include "platform/Sheet.h"

#include <QHash>
#include <QSaveFile>
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace {
// The style's values as a hash key: a JSON text per cell would cost more
// than the whole rest of the save.
QByteArray StyleKey(const CellStyle& s)
{
    const int values[] = {s.textColour, s.backColour, s.fontSize,   s.textStyle,
                          s.alignment,  s.wordWrap,   s.dataFormat, s.borders};
    return QByteArray(reinterpret_cast<const char*>(values), sizeof values);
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
    out.String(QString::fromLatin1(GridFileFormat::Name));
    out.Raw(",\"version\":");
    out.Int(GridFileFormat::Version);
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

#include "platform/GridFile.h"

#include "platform/GridFilePasses.h"
#include "platform/SafeFiles.h"
#include "platform/Sheet.h"

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <initializer_list>
#include <new>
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

// Writes the compact JSON text through one fixed buffer, flushed to the file
// (or only counted) as it fills: the file is never held whole in memory, and
// writing stops once it would outgrow what the loader reads.
class JsonWriter {
public:
    // With no device the bytes are only counted.
    explicit JsonWriter(FileReplacement* device) : device_(device), buffer_(BufferBytes, Qt::Uninitialized)
    {
        p_ = buffer_.data();
        end_ = p_ + buffer_.size();
    }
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
    // False once a write failed or the text outgrew GridFileLimits::MaxBytes.
    bool Ok() const { return ok_; }
    // Makes the file fail, as a cancelled save must.
    void Stop() { ok_ = false; }
    bool Finish()
    {
        Flush();
        return ok_;
    }

private:
    static constexpr qsizetype BufferBytes = 256 * 1024;
    // Units of text encoded at a time: \uXXXX is the longest form of one.
    static constexpr qsizetype StringSlice = BufferBytes / 6 - 1;

    void Ensure(qsizetype room)
    {
        if (end_ - p_ < room)
            Flush();
    }
    void Flush()
    {
        const qsizetype size = p_ - buffer_.data();
        p_ = buffer_.data();
        total_ += size;
        if (total_ > GridFileLimits::MaxBytes || (ok_ && device_ && !device_->Write(buffer_.constData(), size)))
            ok_ = false;
    }
    char* Encode(char* p, const char16_t* u, const char16_t* end);

    FileReplacement* device_;
    QByteArray buffer_;
    char* p_;
    char* end_;
    qint64 total_ = 0;
    bool ok_ = true;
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
char* JsonWriter::Encode(char* p, const char16_t* u, const char16_t* const end)
{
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
    return p;
}

// A long text goes out in slices that each fit the buffer; a slice never
// ends between the two halves of a surrogate pair.
void JsonWriter::String(const QString& text)
{
    Char('"');
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    const char16_t* const end = u + text.size();
    while (u < end && ok_) {
        const char16_t* stop = end - u > StringSlice ? u + StringSlice : end;
        if (stop < end && QChar::isHighSurrogate(stop[-1]))
            --stop;
        Ensure(6 * (stop - u));
        p_ = Encode(p_, u, stop);
        u = stop;
    }
    Char('"');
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

// What the file of the sheet can weigh, without encoding a text: at least a
// byte per unit of text, at most six, plus the indices and a new style a cell.
struct SizeBounds {
    qint64 low = 0;
    qint64 high = 4096;
};

// False once the user has cancelled.
bool Bounds(const Sheet& sheet, const GridFilePasses& passes, SizeBounds& b)
{
    b.high += 24LL * (sheet.RowCount() + sheet.ColumnCount()) + 48LL * sheet.Merges().size();
    for (int r = 1; r <= sheet.RowCount(); ++r) {
        if (r % GridFileLimits::RowsPerProgress == 0 && !passes.Tell(r, sheet.RowCount()))
            return false;
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            if (const SheetCell cell = sheet.Cell(r, c); IsStored(cell)) {
                b.low += 10 + cell.text.size();
                b.high += 140 + 6LL * cell.text.size();
            }
    }
    return true;
}

void WriteCells(JsonWriter& out, const Sheet& sheet, std::vector<CellStyle>& styles, const GridFilePasses& passes)
{
    QHash<QByteArray, int> styleIndex;
    int index = -1;
    out.Char('[');
    bool first = true;
    for (int r = 1; r <= sheet.RowCount() && out.Ok(); ++r) {
        if (r % GridFileLimits::RowsPerProgress == 0 && !passes.Tell(r, sheet.RowCount()))
            out.Stop();
        for (int c = 1; c <= sheet.ColumnCount(); ++c) {
            const SheetCell cell = sheet.Cell(r, c);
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

void WriteDocument(JsonWriter& out, const Sheet& sheet, const GridFilePasses& passes)
{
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
    WriteCells(out, sheet, styles, passes);
    out.Raw(",\"styles\":[");
    for (const CellStyle& s : styles) {
        if (&s != &styles.front())
            out.Char(',');
        WriteStyle(out, s);
    }
    out.Raw("]}");
}

// A save's passes: the file's bounds, the count (only near the limit), the
// writing, and last the commit, which syncs the file.
constexpr int BoundsUntil = 100;
constexpr int CountUntil = 350;
constexpr int WritingUntil = 960;

// Whether the loader could read the sheet's file back; only a sheet near the
// limit is encoded (and only counted) to find out. False too once the user
// has cancelled.
bool FitsTheLoader(const Sheet& sheet, GridFilePasses& passes)
{
    passes.Next(BoundsUntil);
    SizeBounds bounds;
    if (!Bounds(sheet, passes, bounds) || bounds.low > GridFileLimits::MaxBytes)
        return false;
    if (bounds.high <= GridFileLimits::MaxBytes)
        return true;
    passes.Next(CountUntil);
    JsonWriter counter(nullptr);
    WriteDocument(counter, sheet, passes);
    return counter.Finish();
}

QString TooLargeText()
{
    return QStringLiteral("表格的内容太多：保存后的文件将超过 %1 MB 的上限").arg(GridFileLimits::MaxBytes >> 20);
}

bool Fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}
}  // namespace

bool SaveGridFile(const Sheet& sheet, const QString& path, QString* why, const GridFileProgress& progress,
                  GridFileVersions* versions)
{
    try {
        GridFilePasses passes(progress);
        if (!FitsTheLoader(sheet, passes))
            return Fail(why, TooLargeText());
        FileReplacement file(path, FileReplacement::FollowLinks, versions ? versions->expected : std::nullopt);
        if (versions)
            versions->refusal = file.Refusal();
        if (!file.Ok())
            return Fail(why, file.Why());
        JsonWriter out(&file);
        passes.Next(WritingUntil);
        WriteDocument(out, sheet, passes);
        // The commit syncs what is left of the file (it syncs as it writes),
        // with nothing to count: the bar's end is told first, the last word
        // before the file is replaced.
        passes.Next(GridFileProgressTotal);
        const bool written = out.Finish() && passes.Tell(1, 1) && file.Commit();
        file.Cancel();
        if (versions) {
            versions->refusal = file.Refusal();
            versions->result = file.Result();
        }
        if (!written)
            return Fail(why, file.Ok() ? TooLargeText() : file.Why());
        return true;
    } catch (const std::bad_alloc&) {
        return Fail(why, FileErrorText(ENOMEM));
    }
}

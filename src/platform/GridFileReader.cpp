// Loading the grid file. A reader made for this one format: the general JSON
// document model spent most of a load building and freeing values.
//
// It accepts the JSON the grid file has always been read with: strict syntax,
// white space of space, tab, CR and LF only, an optional UTF-8 byte order mark,
// at most 1024 levels of nesting, valid UTF-8 in strings (raw control bytes
// allowed), \uXXXX escapes taken unit by unit (so a lone surrogate survives),
// a backslash before any other byte standing for that byte's own character,
// the last of duplicate keys winning, and numbers that overflow or underflow
// to zero refused.
#include "platform/GridFile.h"
#include "platform/GridFilePasses.h"
#include "platform/SafeFiles.h"

#include "platform/Sheet.h"

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int MaxDepth = 1024;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes the sequence at p (a lead byte of 0x80 or more) of UTF-8 that
// IsUtf8 has checked; gives its length.
int DecodeUtf8(const char* p, char32_t& code)
{
    const auto lead = static_cast<unsigned char>(*p);
    const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    code = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<unsigned char>(p[i]) & 0x3F);
    return length;
}

// The UTF-16 unit of a two-byte escape; the \u form is read by the caller.
char16_t EscapedUnit(char c)
{
    switch (c) {
    case 'b': return u'\b';
    case 'f': return u'\f';
    case 'n': return u'\n';
    case 'r': return u'\r';
    case 't': return u'\t';
    default: return static_cast<unsigned char>(c);
    }
}

// The contents of a string that StringBytes has checked, up to its first
// length units.
QString DecodeString(std::string_view raw, bool escaped, qsizetype length = std::numeric_limits<qsizetype>::max())
{
    const auto bytes = static_cast<qsizetype>(raw.size());
    // Qt's conversion drops a leading byte order mark, which in a text is
    // the user's own character.
    if (!escaped && !raw.starts_with("\xEF\xBB\xBF") && length >= bytes)
        return QString::fromUtf8(raw.data(), bytes);
    // Never more units than bytes; one spare for a pair that ends past length.
    QString text(std::min(bytes, length) + 1, Qt::Uninitialized);
    char16_t* const first = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = first;
    const char* p = raw.data();
    const char* const end = p + raw.size();
    while (p < end && out - first < length) {
        if (*p == '\\' && p[1] == 'u') {
            char16_t unit = 0;
            for (int i = 2; i < 6; ++i)
                unit = static_cast<char16_t>(unit << 4 | HexValue(p[i]));
            *out++ = unit;
            p += 6;
        } else if (*p == '\\') {
            *out++ = EscapedUnit(p[1]);
            p += 2;
        } else if (static_cast<unsigned char>(*p) < 0x80) {
            *out++ = static_cast<unsigned char>(*p++);
        } else {
            char32_t code = 0;
            p += DecodeUtf8(p, code);
            if (QChar::requiresSurrogates(code)) {
                *out++ = QChar::highSurrogate(code);
                *out++ = QChar::lowSurrogate(code);
            } else {
                *out++ = static_cast<char16_t>(code);
            }
        }
    }
    text.truncate(std::min<qsizetype>(out - first, length));
    return text;
}

// Reads JSON values from a piece of text, checking as it goes.
class JsonCursor {
public:
    // A cursor over a part of a document that has been read through once
    // already may trust its UTF-8 and not check it again.
    enum class Utf8 { Check, Trusted };
    explicit JsonCursor(std::string_view text, Utf8 utf8 = Utf8::Check)
        : p_(text.data()), end_(text.data() + text.size()), checkUtf8_(utf8 == Utf8::Check)
    {
    }

    const char* Position() const { return p_; }
    void SkipByteOrderMark()
    {
        if (std::string_view(p_, end_ - p_).starts_with("\xEF\xBB\xBF"))
            p_ += 3;
    }
    // True when something other than white space follows.
    bool SkipSpace()
    {
        while (p_ < end_ && IsSpace(*p_))
            ++p_;
        return p_ < end_;
    }
    bool AtEnd() { return !SkipSpace(); }
    // The next character; only after SkipSpace found one.
    char Peek() const { return *p_; }
    bool Next(char c) { return SkipSpace() && *p_ == c; }
    bool Eat(char c)
    {
        if (!Next(c))
            return false;
        ++p_;
        return true;
    }

    // The string whose opening quote is at the cursor: its raw bytes between
    // the quotes; escaped says whether any escape needs decoding.
    bool StringBytes(std::string_view& raw, bool& escaped);
    bool String(QString& text)
    {
        std::string_view raw;
        bool escaped = false;
        if (!Next('"') || !StringBytes(raw, escaped))
            return false;
        text = DecodeString(raw, escaped);
        return true;
    }
    bool Number(double& value);
    // Any value, checked but not kept; depth counts the containers around it.
    bool SkipValue(int depth);
    // Calls member(key, escaped) with the cursor before each member's value;
    // member must read the value.
    template <typename F> bool Members(F&& member);
    // Calls element() with the cursor before each element; it must read it.
    template <typename F> bool Elements(F&& element);

private:
    bool Literal(std::string_view word);
    bool SkipContainer(int depth);

    const char* p_;
    const char* end_;
    bool checkUtf8_;
};

// Whether the bytes are well-formed UTF-8: shortest forms, no surrogates,
// nothing past U+10FFFF. Each lead byte bounds the byte after it
// (Unicode's table of well-formed sequences), so no code is built; runs of
// ASCII are taken eight bytes at a time.
bool IsUtf8(const char* const begin, const char* const end)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    const auto* p = reinterpret_cast<const unsigned char*>(begin);
    const auto* const stop = reinterpret_cast<const unsigned char*>(end);
    while (p < stop) {
        if (stop - p >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, p, 8);
            if ((word & HighBits) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned low = 0x80, high = 0xBF;
        if (lead < 0xC2)
            return false;
        if (lead < 0xE0) {
            length = 2;
        } else if (lead < 0xF0) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : low;
            high = lead == 0xED ? 0x9F : high;
        } else if (lead < 0xF5) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : low;
            high = lead == 0xF4 ? 0x8F : high;
        } else {
            return false;
        }
        if (stop - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += length;
    }
    return true;
}

// The string ends at the first quote no backslash escapes; memchr finds the
// candidates, so a long text costs little more than a copy. The byte after a
// backslash is never read as UTF-8, only the stretches between escapes.
bool JsonCursor::StringBytes(std::string_view& raw, bool& escaped)
{
    const char* const start = ++p_;  // past the opening quote
    escaped = false;
    const auto find = [&](char c, const char* until) {
        return static_cast<const char*>(std::memchr(p_, c, static_cast<size_t>(until - p_)));
    };
    const char* quote = find('"', end_);
    while (quote) {
        const char* const backslash = find('\\', quote);
        const char* const stretchEnd = backslash ? backslash : quote;
        if (checkUtf8_ && !IsUtf8(p_, stretchEnd))
            return false;
        if (!backslash) {
            raw = std::string_view(start, quote - start);
            p_ = quote + 1;
            return true;
        }
        escaped = true;
        p_ = backslash;  // the quote lies beyond it, so a byte follows
        if (p_[1] == 'u') {
            if (end_ - p_ < 6)
                return false;
            for (int i = 2; i < 6; ++i)
                if (HexValue(p_[i]) < 0)
                    return false;
            p_ += 6;
        } else {
            p_ += 2;
        }
        if (p_ > quote)  // the escape took the quote
            quote = p_ < end_ ? find('"', end_) : nullptr;
    }
    return false;
}

bool JsonCursor::Number(double& value)
{
    const char* const start = p_;
    const bool negative = p_ < end_ && *p_ == '-';
    p_ += negative;
    if (p_ < end_ && *p_ == '0')
        ++p_;
    else
        while (p_ < end_ && IsDigit(*p_))
            ++p_;
    const char* const intEnd = p_;
    // Zeros after the point keep a number an integer, as an exponent does not.
    bool integer = true;
    if (p_ < end_ && *p_ == '.')
        for (++p_; p_ < end_ && IsDigit(*p_); ++p_)
            integer = integer && *p_ == '0';
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
        integer = false;
        ++p_;
        if (p_ < end_ && (*p_ == '-' || *p_ == '+'))
            ++p_;
        while (p_ < end_ && IsDigit(*p_))
            ++p_;
    }
    const qsizetype digits = intEnd - start - negative;
    if (p_ == intEnd && digits > 0 && digits <= 15) {
        long long n = 0;
        for (const char* d = start + negative; d < intEnd; ++d)
            n = n * 10 + (*d - '0');
        value = static_cast<double>(negative ? -n : n);
        return true;
    }
    // Rare forms go through the same conversions the format was always read
    // with, so they are accepted, refused and rounded alike.
    const QByteArray text = QByteArray::fromRawData(start, p_ - start);
    bool ok = false;
    if (integer) {
        const qlonglong n = text.toLongLong(&ok);
        if (ok) {
            value = static_cast<double>(n);
            return true;
        }
    }
    value = text.toDouble(&ok);
    return ok;
}

template <typename F> bool JsonCursor::Elements(F&& element)
{
    if (!Eat('['))
        return false;
    if (Eat(']'))
        return true;
    do {
        if (!element())
            return false;
    } while (Eat(','));
    return Eat(']');
}

template <typename F> bool JsonCursor::Members(F&& member)
{
    if (!Eat('{'))
        return false;
    if (Eat('}'))
        return true;
    do {
        std::string_view key;
        bool escaped = false;
        if (!Next('"') || !StringBytes(key, escaped) || !Eat(':') || !member(key, escaped))
            return false;
    } while (Eat(','));
    return Eat('}');
}

bool JsonCursor::Literal(std::string_view word)
{
    if (!std::string_view(p_, end_ - p_).starts_with(word))
        return false;
    p_ += word.size();
    return true;
}

bool JsonCursor::SkipValue(int depth)
{
    if (!SkipSpace())
        return false;
    switch (*p_) {
    case '"': {
        std::string_view raw;
        bool escaped = false;
        return StringBytes(raw, escaped);
    }
    case '[':
    case '{': return SkipContainer(depth + 1);
    case 't': return Literal("true");
    case 'f': return Literal("false");
    case 'n': return Literal("null");
    case ',':
    case ':':
    case ']':
    case '}': return false;
    default: {
        double unused = 0;
        return Number(unused);
    }
    }
}

bool JsonCursor::SkipContainer(int depth)
{
    if (depth > MaxDepth)
        return false;
    const auto skip = [&] { return SkipValue(depth); };
    if (*p_ == '[')
        return Elements(skip);
    return Members([&](std::string_view, bool) { return skip(); });
}

// The top-level keys the reader uses, and where each one's value is.
enum Key { Format, Version, Rows, Columns, RowHeights, ColumnWidths, Merges, Styles, Cells, KeyCount };
constexpr std::array<std::string_view, KeyCount> KeyNames = {
    "format", "version", "rows", "columns", "rowHeights", "columnWidths", "merges", "styles", "cells"};
using Values = std::array<std::string_view, KeyCount>;

int KeyIndex(std::string_view raw, bool escaped)
{
    const QString decoded = escaped ? DecodeString(raw, true) : QString();
    for (int k = 0; k < KeyCount; ++k)
        if (escaped ? decoded == QLatin1String(KeyNames[k].data(), KeyNames[k].size()) : raw == KeyNames[k])
            return k;
    return KeyCount;
}

// Checks the whole document and finds the top-level values (for a key given
// twice, the last). A top-level array is skipped an element at a time, so
// the progress hears of the cell list.
bool FindValues(std::string_view text, Values& values, const GridFilePasses& passes)
{
    JsonCursor in(text);
    in.SkipByteOrderMark();
    qint64 skipped = 0;
    const auto skipElement = [&] {
        if (++skipped % GridFileLimits::CellsPerProgress == 0 &&
            !passes.Tell(in.Position() - text.data(), static_cast<qint64>(text.size())))
            return false;
        return in.SkipValue(2);
    };
    const bool ok = in.Members([&](std::string_view key, bool escaped) {
        if (!in.SkipSpace())
            return false;
        const char* const start = in.Position();
        if (!(in.Peek() == '[' ? in.Elements(skipElement) : in.SkipValue(1)))
            return false;
        if (const int k = KeyIndex(key, escaped); k < KeyCount)
            values[k] = std::string_view(start, in.Position() - start);
        return true;
    });
    return ok && in.AtEnd();
}

// The top-level values FindValues found have had their UTF-8 checked.
constexpr JsonCursor::Utf8 Checked = JsonCursor::Utf8::Trusted;

// A whole number from low to high, however the file writes it.
bool Int(JsonCursor& in, int low, int high, int& out)
{
    double d = 0;
    if (!in.SkipSpace() || std::string_view("\"[{tfn").find(in.Peek()) != std::string_view::npos ||
        !in.Number(d))
        return false;
    // Range first: converting a double outside the integer range is undefined.
    if (!(d >= low && d <= high) || d != std::trunc(d))
        return false;
    out = static_cast<int>(d);
    return true;
}

bool Int(std::string_view value, int low, int high, int& out)
{
    JsonCursor in(value, Checked);
    return Int(in, low, high, out);
}

struct Range {
    int low;
    int high;
};

// An array of exactly N whole numbers; range(i) bounds the i-th and may use
// the ones before it.
template <size_t N, typename R> bool Ints(JsonCursor& in, std::array<int, N>& out, R&& range)
{
    size_t field = 0;
    return in.Elements([&] {
        if (field >= N)
            return false;
        const Range r = range(field);
        return Int(in, r.low, r.high, out[field++]);
    }) && field == N;
}

bool ReadStyles(std::string_view value, std::vector<CellStyle>& styles)
{
    using namespace SheetLimits;
    static constexpr Range Ranges[] = {{0, MaxColour},     {-1, MaxColour}, {0, MaxStyleValue},
                                       {0, MaxStyleValue}, {0, MaxStyleValue}, {0, 1},
                                       {0, MaxStyleValue}, {0, BorderEdge::All}};
    JsonCursor in(value, Checked);
    return in.Elements([&] {
        std::array<int, 8> v{};
        if (!Ints(in, v, [](size_t i) { return Ranges[i]; }))
            return false;
        styles.push_back({v[0], v[1], v[2], v[3], v[4], v[5] == 1, v[6], v[7]});
        return true;
    });
}

// Fills cells (row by row, rows x cols) from the cell list, their texts left
// in the file at offsets from start; a later entry for the same cell wins.
bool ReadCells(std::string_view value, const char* start, int rows, int cols, const std::vector<CellStyle>& styles,
               SheetCells& cells, const GridFilePasses& passes)
{
    static_assert(GridFileLimits::MaxBytes <= UINT32_MAX, "offsets in the file fit a cell's text reference");
    JsonCursor in(value, Checked);
    const int lastStyle = static_cast<int>(styles.size()) - 1;
    qint64 read = 0;
    return in.Elements([&] {
        if (++read % GridFileLimits::CellsPerProgress == 0 &&
            !passes.Tell(in.Position() - value.data(), static_cast<qint64>(value.size())))
            return false;
        int field = 0, r = 0, c = 0, s = 0;
        std::string_view text;
        bool escaped = false;  // looked for again when the text is read
        const bool ok = in.Elements([&] {
            switch (field++) {
            case 0: return Int(in, 1, rows, r);
            case 1: return Int(in, 1, cols, c);
            case 2: return in.Next('"') && in.StringBytes(text, escaped);
            case 3: return Int(in, 0, lastStyle, s);
            default: return false;
            }
        });
        if (!ok || field != 4)
            return false;
        StoredCell& cell = cells[static_cast<size_t>(r - 1) * cols + (c - 1)];
        cell.text = text.empty() ? SheetText()
                                 : SheetText::InSource(static_cast<quint32>(text.data() - start),
                                                      static_cast<quint32>(text.size()));
        cell.style = styles[s];
        return true;
    });
}

// The saver never writes merges that overlap, so a file that has them is
// refused (replacing them one by one would cost a scan of the others each).
bool ReadMerges(std::string_view value, Sheet& sheet)
{
    JsonCursor in(value, Checked);
    QList<SheetBlock> merges;
    const int rows = sheet.RowCount(), cols = sheet.ColumnCount();
    // Each entry takes at least nine bytes and covers at least two cells.
    merges.reserve(std::min<qsizetype>(value.size() / 9, static_cast<qint64>(rows) * cols / 2));
    return in.Elements([&] {
        std::array<int, 4> m{};
        const auto range = [&](size_t i) -> Range {
            switch (i) {
            case 0: return {1, rows};
            case 1: return {1, cols};
            case 2: return {1, rows - m[0] + 1};
            default: return {1, cols - m[1] + 1};
            }
        };
        if (!Ints(in, m, range))
            return false;
        merges.push_back({m[0], m[1], m[2], m[3]});
        return true;
    }) && sheet.ReplaceMerges(std::move(merges));
}

bool ReadSizes(std::string_view value, int count, Sheet& sheet, void (Sheet::*set)(int, int))
{
    JsonCursor in(value, Checked);
    return in.Elements([&] {
        std::array<int, 2> v{};
        if (!Ints(in, v, [&](size_t i) { return i == 0 ? Range{1, count} : Range{0, SheetLimits::MaxSize}; }))
            return false;
        (sheet.*set)(v[0], v[1]);
        return true;
    });
}

// The bytes of a regular file of at most MaxBytes. Opened without blocking,
// so a pipe with no writer cannot hang the program, and read with a bound of
// its own, as a device reports no size and a file may grow while it is read.
// Read a piece at a time for the progress; false too once the user has
// cancelled.
using FileBytes = std::vector<char, LargeAllocator<char>>;

bool ReadGridBytes(const QString& path, FileBytes& bytes, FileIdentity& version, const GridFilePasses& passes)
{
    constexpr qint64 PieceBytes = 4 * 1024 * 1024;
    const FileDescriptor fd = OpenRegularFile(path);
    struct stat st {};
    bool ok = fd.IsOpen() && ::fstat(fd.Get(), &st) == 0 && st.st_size <= GridFileLimits::MaxBytes;
    version = FileIdentity::Of(st);
    qint64 size = 0;
    if (ok)
        bytes.resize(st.st_size + 1);
    while (ok) {
        if (size == static_cast<qint64>(bytes.size())) {
            if (size > GridFileLimits::MaxBytes) {
                ok = false;
                break;
            }
            bytes.resize(std::min(2 * size, GridFileLimits::MaxBytes + 1));
        }
        const qint64 piece = std::min<qint64>(PieceBytes, static_cast<qint64>(bytes.size()) - size);
        const ssize_t got = ::read(fd.Get(), bytes.data() + size, static_cast<size_t>(piece));
        if (got == 0)
            break;
        if (got < 0 && errno != EINTR)
            ok = false;
        const qint64 before = size;
        size += std::max<ssize_t>(got, 0);
        if (size / PieceBytes > before / PieceBytes && !passes.Tell(size, st.st_size))
            ok = false;
    }
    bytes.resize(size);
    return ok;
}

// A loaded file's bytes, where the sheet's texts stay until they are read.
class FileTexts final : public SheetTextSource {
public:
    explicit FileTexts(FileBytes bytes) : bytes_(std::move(bytes)) {}
    std::string_view Bytes() const { return {bytes_.data(), bytes_.size()}; }
    QString Text(quint32 at, quint32 size, qsizetype length) const override
    {
        const std::string_view raw(bytes_.data() + at, size);
        return DecodeString(raw, raw.find('\\') != std::string_view::npos, length);
    }

private:
    FileBytes bytes_;
};

bool IsArray(std::string_view value)
{
    return value.starts_with('[');
}

// A load's passes: reading the file, checking the whole document, making
// the sheet's empty cells and filling them; the rest is little.
constexpr int ReadingUntil = 200;
constexpr int CheckingUntil = 410;
constexpr int MakingUntil = 710;
constexpr int CellsUntil = 960;

// The empty cells of the sheet, made a part at a time: on a large sheet
// that is the first touch of most of its memory. False once the user has
// cancelled.
bool MakeCells(SheetCells& cells, std::size_t count, const GridFilePasses& passes)
{
    constexpr std::size_t Part = 4 * GridFileLimits::CellsPerProgress;
    cells.reserve(count);
    while (cells.size() < count) {
        cells.resize(std::min(count, cells.size() + Part));
        if (!passes.Tell(static_cast<qint64>(cells.size()), static_cast<qint64>(count)))
            return false;
    }
    return true;
}

bool LoadInto(Sheet& sheet, const QString& path, const GridFileProgress& progress, FileIdentity* fileVersion)
{
    GridFilePasses passes(progress);
    FileBytes bytes;
    FileIdentity read;
    passes.Next(ReadingUntil);
    if (!ReadGridBytes(path, bytes, read, passes))
        return false;
    const auto file = std::make_shared<const FileTexts>(std::move(bytes));
    Values values;
    passes.Next(CheckingUntil);
    if (!FindValues(file->Bytes(), values, passes))
        return false;

    QString format;
    JsonCursor formatIn(values[Format], Checked);
    int version = 0, rows = 0, cols = 0;
    if (!formatIn.String(format) || format != QLatin1String(GridFileFormat::Name) ||
        !Int(values[Version], 1, GridFileFormat::Version, version) ||
        !Int(values[Rows], 1, GridFileLimits::MaxRows, rows) ||
        !Int(values[Columns], 1, GridFileLimits::MaxColumns, cols))
        return false;
    if (static_cast<qint64>(rows) * cols > GridFileLimits::MaxCells)
        return false;
    for (const Key k : {RowHeights, ColumnWidths, Merges, Styles, Cells})
        if (!IsArray(values[k]))
            return false;

    std::vector<CellStyle> styles;
    SheetCells cells;
    passes.Next(MakingUntil);
    if (!MakeCells(cells, static_cast<size_t>(rows) * cols, passes))
        return false;
    passes.Next(CellsUntil);
    if (!ReadStyles(values[Styles], styles) ||
        !ReadCells(values[Cells], file->Bytes().data(), rows, cols, styles, cells, passes))
        return false;
    Sheet loaded(rows, cols, std::move(cells), file);
    if (!ReadMerges(values[Merges], loaded) ||
        !ReadSizes(values[RowHeights], rows, loaded, &Sheet::SetRowHeight) ||
        !ReadSizes(values[ColumnWidths], cols, loaded, &Sheet::SetColumnWidth))
        return false;
    // The bar's end, the last word before the grid is replaced.
    passes.Next(GridFileProgressTotal);
    if (!passes.Tell(1, 1))
        return false;
    sheet.Assign(std::move(loaded));
    if (fileVersion)
        *fileVersion = read;
    return true;
}
}  // namespace

// A valid file of a sheet too large for the memory there is counts as one
// that cannot be opened.
bool LoadGridFile(Sheet& sheet, const QString& path, const GridFileProgress& progress, FileIdentity* version)
{
    try {
        return LoadInto(sheet, path, progress, version);
    } catch (const std::bad_alloc&) {
        return false;
    }
}


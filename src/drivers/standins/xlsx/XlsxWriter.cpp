#include "drivers/standins/xlsx/XlsxWriter.h"

#include "platform/SafeFiles.h"

#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace {

// The significant digits a spreadsheet program shows and a double keeps, the
// decimals a number format may have, and the widest column.
constexpr int MaxExactDigits = 15;
constexpr int MaxFormatDecimals = 30;
constexpr double MaxColumnWidth = 255;
constexpr double DefaultColumnWidth = 8.43;

bool Fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

// A sheet name the file format refuses (or a duplicate) falls back to the
// library's own "SheetN", so the texts are never lost over a name.
lxw_worksheet* AddSheet(lxw_workbook* book, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (workbook_validate_sheet_name(book, utf8.constData()) == LXW_NO_ERROR)
        return workbook_add_worksheet(book, utf8.constData());
    return workbook_add_worksheet(book, nullptr);
}

// One number format per count of decimals: "0", "0.0", "0.00" …
class NumberFormats {
public:
    explicit NumberFormats(lxw_workbook* book) : book_(book) {}
    lxw_format* For(int decimals)
    {
        lxw_format*& format = formats_[decimals];
        if (!format) {
            format = workbook_add_format(book_);
            const QByteArray code = decimals == 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
            format_set_num_format(format, code.constData());
        }
        return format;
    }

private:
    lxw_workbook* book_;
    std::map<int, lxw_format*> formats_;
};

// Column widths count characters; Chinese ones take two (a character
// beyond the basic plane, or a lone surrogate, counts as one wide one).
double DisplayWidth(const QString& text)
{
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        width += c >= 0x1100 ? 2 : 1;
    }
    return width;
}

// A text that holds an "_xHHHH_" of its own gets its underscore written as
// the format's escape for one, "_x005F_", so that it reads back as typed
// (the library escapes only control characters).
QByteArray StringBytes(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    return text.contains(u"_x") ? QString(text).replace(escape, QStringLiteral("_x005F_")).toUtf8() : text.toUtf8();
}

// Counts the rows written, the sheets' rows one after another, empty ones
// included, and tells the progress every thousand of them.
class RowProgress {
public:
    explicit RowProgress(const WorkbookWriteProgress& progress) : progress_(progress) {}
    // A cell of the row; false once the writing is to end.
    bool At(int row)
    {
        const qint64 before = sheetStart_ + row - 1;  // the rows before this one
        if (before >= reported_ + RowsPerReport && progress_ && !cancelled_) {
            reported_ = before / RowsPerReport * RowsPerReport;
            cancelled_ = !progress_(reported_);
        }
        done_ = before + 1;
        return !cancelled_;
    }
    void NextSheet() { sheetStart_ = done_; }
    // The file is complete: the last word before it is named.
    bool Finished()
    {
        if (progress_ && !cancelled_)
            cancelled_ = !progress_(done_);
        return !cancelled_;
    }
    bool Cancelled() const { return cancelled_; }

private:
    static constexpr qint64 RowsPerReport = 1000;
    const WorkbookWriteProgress& progress_;
    qint64 sheetStart_ = 0;
    qint64 done_ = 0;
    qint64 reported_ = 0;
    bool cancelled_ = false;
};

lxw_error WriteText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text)
{
    return worksheet_write_string(sheet, row, column, StringBytes(text).constData(), nullptr);
}

bool WriteSheet(lxw_worksheet* sheet, const SpreadsheetSheet& cells, NumberFormats& formats, RowProgress& rows)
{
    std::vector<double> widths;
    for (const auto& [at, text] : cells.cells) {
        if (!rows.At(at.first))
            return false;
        const lxw_row_t row = static_cast<lxw_row_t>(at.first - 1);
        const lxw_col_t column = static_cast<lxw_col_t>(at.second - 1);
        const std::optional<XlsxNumberCell> number = PlainNumberCell(text);
        const lxw_error written = number
                                      ? worksheet_write_number(sheet, row, column, number->value,
                                                               formats.For(number->decimals))
                                      : WriteText(sheet, row, column, text);
        if (written != LXW_NO_ERROR)
            return false;
        if (widths.size() <= column)
            widths.resize(column + 1);
        widths[column] = std::max(widths[column], DisplayWidth(text) + 1);
    }
    for (std::size_t column = 0; column < widths.size(); ++column)
        if (widths[column] > DefaultColumnWidth)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                 std::min(widths[column], MaxColumnWidth), nullptr);
    return true;
}

struct WorkbookFree {
    void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};

bool WriteBook(const SpreadsheetWorkbook& workbook, const QByteArray& path, QString* why,
               const WorkbookWriteProgress& progress)
{
    // Row by row: each row goes to the library's own temporary file (unnamed,
    // so nothing of it is left behind) as soon as the next one begins.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookFree> book(workbook_new_opt(path.constData(), &options));
    if (!book)
        return Fail(why, QStringLiteral("cannot create the workbook"));
    NumberFormats formats(book.get());
    RowProgress rows(progress);
    bool written = true;
    for (std::size_t i = 0; i < workbook.sheets.size() && written; ++i) {
        lxw_worksheet* sheet = AddSheet(book.get(), workbook.sheets[i].name);
        written = sheet && WriteSheet(sheet, workbook.sheets[i], formats, rows);
        rows.NextSheet();
        if (written && static_cast<int>(i) == workbook.activeSheet)
            worksheet_activate(sheet);
    }
    if (rows.Cancelled())
        return Fail(why, WorkbookReadCancelled());
    if (!written)
        return Fail(why, QStringLiteral("a sheet could not be written"));
    errno = 0;
    const lxw_error closed = workbook_close(book.release());
    const int error = errno;
    // The library's own texts name only its step; the system's reason is
    // what the user can act on.
    if (closed != LXW_NO_ERROR)
        return Fail(why, error != 0 ? FileErrorText(error) : QString::fromUtf8(lxw_strerror(closed)));
    return rows.Finished() || Fail(why, WorkbookReadCancelled());
}

// Where the significant digits of a plain decimal text begin and end,
// counted over all its digits (-1 when every digit is 0), and its decimals.
struct PlainDigits {
    int first = -1;
    int last = -1;
    int decimals = 0;
};

// "-?(0|[1-9][0-9]*)(.[0-9]+)?" read in one pass.
std::optional<PlainDigits> ScanPlainNumber(QStringView text)
{
    PlainDigits digits;
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype integer = i;
    int count = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && !point && i > integer && i + 1 < text.size()) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (c != u'0') {
            if (digits.first < 0)
                digits.first = count;
            digits.last = count;
        }
        ++count;
        digits.decimals += point ? 1 : 0;
    }
    const qsizetype integerDigits = count - digits.decimals;
    if (integerDigits == 0 || (integerDigits > 1 && text[integer] == u'0'))
        return std::nullopt;
    return digits;
}

}  // namespace

std::optional<XlsxNumberCell> PlainNumberCell(const QString& text)
{
    const std::optional<PlainDigits> digits = ScanPlainNumber(text);
    // The longest plain text a finite double can show, at most 30 decimals.
    constexpr qsizetype MaxPlainLength = 360;
    if (!digits || text.size() > MaxPlainLength || digits->decimals > MaxFormatDecimals ||
        (digits->first >= 0 && digits->last - digits->first + 1 > MaxExactDigits))
        return std::nullopt;
    char latin[MaxPlainLength];
    for (qsizetype i = 0; i < text.size(); ++i)
        latin[i] = static_cast<char>(text[i].unicode());
    double value = 0;
    if (std::from_chars(latin, latin + text.size(), value).ec != std::errc())
        return std::nullopt;
    value += 0.0;
    // "-0.0" reads back as 0.0: not the text the cell held.
    char shown[MaxPlainLength + 32];
    const std::to_chars_result end =
        std::to_chars(shown, shown + sizeof shown, value, std::chars_format::fixed, digits->decimals);
    if (end.ec != std::errc() || std::string_view(shown, end.ptr) != std::string_view(latin, text.size()))
        return std::nullopt;
    return XlsxNumberCell{value, digits->decimals};
}

bool WriteXlsxTo(const SpreadsheetWorkbook& workbook, int file, QString* why, const WorkbookWriteProgress& progress)
{
    if (workbook.sheets.empty())
        return Fail(why, QStringLiteral("a workbook needs a sheet"));
    try {
        // The library opens the file by a name: the descriptor's own.
        return WriteBook(workbook, "/proc/self/fd/" + QByteArray::number(file), why, progress);
    } catch (const std::bad_alloc&) {
        return Fail(why, FileErrorText(ENOMEM));
    }
}

bool WriteXlsx(const SpreadsheetWorkbook& workbook, const QString& path, QString* why)
{
    FileReplacement target(path);
    if (!target.Ok())
        return Fail(why, target.Why());
    if (!WriteXlsxTo(workbook, target.Descriptor(), why))
        return false;
    return target.Commit() || Fail(why, target.Why());
}

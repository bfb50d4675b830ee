#include "drivers/standins/xlsx/XlsxWriter.h"

#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <map>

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

// Column widths count characters; Chinese ones take two.
double DisplayWidth(const QString& text)
{
    double width = 0;
    for (const char32_t c : text.toUcs4())
        width += c >= 0x1100 ? 2 : 1;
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

bool WriteSheet(lxw_worksheet* sheet, const SpreadsheetSheet& cells, NumberFormats& formats)
{
    std::map<int, double> widths;
    for (const auto& [at, text] : cells.cells) {
        const lxw_row_t row = static_cast<lxw_row_t>(at.first - 1);
        const lxw_col_t column = static_cast<lxw_col_t>(at.second - 1);
        const std::optional<XlsxNumberCell> number = PlainNumberCell(text);
        const lxw_error written =
            number ? worksheet_write_number(sheet, row, column, number->value, formats.For(number->decimals))
                   : worksheet_write_string(sheet, row, column, StringBytes(text).constData(), nullptr);
        if (written != LXW_NO_ERROR)
            return false;
        double& width = widths[at.second];
        width = std::max(width, DisplayWidth(text) + 1);
    }
    for (const auto& [column, width] : widths)
        if (width > DefaultColumnWidth)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1), static_cast<lxw_col_t>(column - 1),
                                 std::min(width, MaxColumnWidth), nullptr);
    return true;
}

bool WriteBook(const SpreadsheetWorkbook& workbook, const QByteArray& path, QString* why)
{
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        return Fail(why, QStringLiteral("cannot create the workbook"));
    NumberFormats formats(book);
    bool written = true;
    for (std::size_t i = 0; i < workbook.sheets.size() && written; ++i) {
        lxw_worksheet* sheet = AddSheet(book, workbook.sheets[i].name);
        written = sheet && WriteSheet(sheet, workbook.sheets[i], formats);
        if (written && static_cast<int>(i) == workbook.activeSheet)
            worksheet_activate(sheet);
    }
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int error = errno;
    if (!written)
        return Fail(why, QStringLiteral("a sheet could not be written"));
    // The library's own texts name only its step; the system's reason is
    // what the user can act on.
    if (closed != LXW_NO_ERROR)
        return Fail(why, error != 0 ? FileErrorText(error) : QString::fromUtf8(lxw_strerror(closed)));
    return true;
}

}  // namespace

std::optional<XlsxNumberCell> PlainNumberCell(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.([0-9]+))?$"));
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int decimals = static_cast<int>(match.capturedLength(3));
    QString digits = text;
    digits.remove(u'-').remove(u'.');
    const qsizetype first = digits.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
    const qsizetype last = digits.lastIndexOf(QRegularExpression(QStringLiteral("[1-9]")));
    if (decimals > MaxFormatDecimals || (first >= 0 && last - first + 1 > MaxExactDigits))
        return std::nullopt;
    const double value = text.toDouble() + 0.0;
    // "-0.0" reads back as 0.0: not the text the cell held.
    if (QString::number(value, 'f', decimals) != text)
        return std::nullopt;
    return XlsxNumberCell{value, decimals};
}

bool WriteXlsx(const SpreadsheetWorkbook& workbook, const QString& path, QString* why)
{
    if (workbook.sheets.empty())
        return Fail(why, QStringLiteral("a workbook needs a sheet"));
    // The library writes a file by its name: a private one of ours, copied
    // into place through a checked replacement of the target.
    QTemporaryFile built(QDir::tempPath() + QStringLiteral("/lanhe-book-XXXXXX.xlsx"));
    if (!built.open())
        return Fail(why, built.errorString());
    if (!WriteBook(workbook, QFile::encodeName(built.fileName()), why))
        return false;
    FileReplacement target(path);
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    while (target.Ok()) {
        const qint64 got = built.read(chunk.data(), chunk.size());
        if (got < 0)
            return Fail(why, built.errorString());
        if (got == 0)
            break;
        target.Write(chunk.constData(), got);
    }
    return target.Commit() || Fail(why, target.Why());
}

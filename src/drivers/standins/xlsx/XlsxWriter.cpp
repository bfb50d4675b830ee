#include "drivers/standins/xlsx/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <xlsxwriter.h>

#include <cstdio>

namespace {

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

bool WriteSheet(lxw_worksheet* sheet, const SpreadsheetSheet& cells)
{
    for (const auto& [at, text] : cells.cells) {
        const QByteArray utf8 = text.toUtf8();
        if (worksheet_write_string(sheet, at.first - 1, static_cast<lxw_col_t>(at.second - 1),
                                   utf8.constData(), nullptr) != LXW_NO_ERROR)
            return false;
    }
    return true;
}

bool WriteBook(const SpreadsheetWorkbook& workbook, const QByteArray& path, QString* why)
{
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        return Fail(why, QStringLiteral("cannot create the workbook"));
    bool written = true;
    for (std::size_t i = 0; i < workbook.sheets.size() && written; ++i) {
        lxw_worksheet* sheet = AddSheet(book, workbook.sheets[i].name);
        written = sheet && WriteSheet(sheet, workbook.sheets[i]);
        if (written && static_cast<int>(i) == workbook.activeSheet)
            worksheet_activate(sheet);
    }
    const lxw_error closed = workbook_close(book);
    if (!written)
        return Fail(why, QStringLiteral("a sheet could not be written"));
    if (closed != LXW_NO_ERROR)
        return Fail(why, QString::fromUtf8(lxw_strerror(closed)));
    return true;
}

}  // namespace

bool WriteXlsx(const SpreadsheetWorkbook& workbook, const QString& path, QString* why)
{
    if (workbook.sheets.empty())
        return Fail(why, QStringLiteral("a workbook needs a sheet"));
    // The temporary file sits beside the target so that the rename is atomic.
    QTemporaryFile temporary(QFileInfo(path).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        return Fail(why, temporary.errorString());
    temporary.close();
    const QByteArray temporaryPath = QFile::encodeName(temporary.fileName());
    if (!WriteBook(workbook, temporaryPath, why))
        return false;
    if (std::rename(temporaryPath.constData(), QFile::encodeName(path).constData()) != 0)
        return Fail(why, QStringLiteral("cannot replace %1").arg(path));
    temporary.setAutoRemove(false);
    return true;
}

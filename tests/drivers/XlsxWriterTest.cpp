#include "drivers/standins/xlsx/XlsxReader.h"
#include "drivers/standins/xlsx/XlsxWriter.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

SpreadsheetWorkbook ResultBook()
{
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    SpreadsheetSheet& first = book.sheets[0];
    first.SetText(1, 1, "里程桩号");
    first.SetText(1, 2, "中桩坐标X");
    first.SetText(2, 1, "K0+000");
    // Texts that look like numbers or formulas stay texts.
    first.SetText(2, 2, "3000.000");
    first.SetText(2, 3, "=1+1");
    first.SetText(2, 8, "90°00′00″");
    first.SetText(9, 9, "直线");
    SpreadsheetSheet second{"结果", {}};
    second.SetText(1048576, 16384, "末");
    book.sheets.push_back(second);
    book.activeSheet = 1;
    return book;
}

TEST(XlsxWriter, WorkbookComesBackAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("表格.xlsx");
    const SpreadsheetWorkbook book = ResultBook();
    QString why;
    ASSERT_TRUE(WriteXlsx(book, path, &why)) << why.toStdString();
    const std::optional<SpreadsheetWorkbook> back = ReadXlsx(path, &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(*back, book);
}

TEST(XlsxWriter, ReplacesTheFileAndLeavesNoTemporaryBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    book.sheets[0].SetText(1, 1, "first");
    ASSERT_TRUE(WriteXlsx(book, path));
    book.sheets[0].SetText(1, 1, "second");
    ASSERT_TRUE(WriteXlsx(book, path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
    EXPECT_EQ(ReadXlsx(path)->sheets[0].Text(1, 1), "second");
}

TEST(XlsxWriter, SheetNameTheFormatRefusesKeepsTheTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    SpreadsheetWorkbook book;
    book.sheets.push_back({"a/b:[c]", {}});
    book.sheets[0].SetText(3, 2, "kept");
    ASSERT_TRUE(WriteXlsx(book, path));
    const std::optional<SpreadsheetWorkbook> back = ReadXlsx(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sheets[0].name, "Sheet1");
    EXPECT_EQ(back->sheets[0].Text(3, 2), "kept");
}

TEST(XlsxWriter, FailureIsReported)
{
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(WriteXlsx(ResultBook(), dir.filePath("missing/book.xlsx"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(WriteXlsx(SpreadsheetWorkbook(), dir.filePath("book.xlsx"), &why));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A real spreadsheet reader sees the same texts. Needs LibreOffice
// (apt-get install libreoffice-calc); skipped where it is not installed.
TEST(XlsxWriter, LibreOfficeReadsTheSameTexts)
{
    QString office = QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (apt-get install libreoffice-calc to run this check)";

    QTemporaryDir dir;
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    const QStringList rows[] = {{"里程桩号", "中桩坐标X", "中桩坐标Y"},
                                {"K0+000", "3000.000", "90°00′00″"},
                                {"K0+020", "3020.125", "直线"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            book.sheets[0].SetText(r + 1, c + 1, rows[r][c]);
    const QString path = dir.filePath("book.xlsx");
    ASSERT_TRUE(WriteXlsx(book, path));

    QProcess process;
    process.start(office, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                           "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir",
                           dir.path(), path});
    ASSERT_TRUE(process.waitForFinished(180000)) << "LibreOffice did not finish";
    QFile csv(dir.filePath("book.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    for (int r = 0; r < 3; ++r) {
        QStringList fields = lines[r].trimmed().split(',');
        for (QString& field : fields)
            field.remove('"');
        EXPECT_EQ(fields, rows[r]) << "row " << r + 1;
    }
}

}  // namespace

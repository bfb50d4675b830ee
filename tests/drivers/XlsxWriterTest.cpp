/*
 * Writes workbooks to temporary directories with WriteXlsx and checks what comes back. The checks
 * cover a round trip through ReadXlsx, replacing an existing file, a refused sheet name, reported
 * failures, the text-to-number rule in PlainNumberCell, file modes under several umasks, column
 * widths read straight from the zipped sheet XML, and a headless LibreOffice conversion to CSV.
 * ResultBook supplies the shared workbook; each test uses its own QTemporaryDir, which is removed
 * when the test ends.
 */
#include "drivers/standins/xlsx/XlsxReader.h"
#include "drivers/standins/xlsx/XlsxWriter.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

namespace {

// Two sheets with the second one active; the texts mix Chinese headers, a number-like text, a
// formula-like text, an angle with degree, minute and second marks, a lone far cell at (9, 9) with
// empty rows and columns before it, and a cell at the largest row and column.
SpreadsheetWorkbook ResultBook()
{
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    SpreadsheetSheet& first = book.sheets[0];
    first.SetText(1, 1, "里程桩号");
    first.SetText(1, 2, "中桩坐标X");
    first.SetText(2, 1, "K0+000");
    // A number keeps its digits; a formula stays a text.
    first.SetText(2, 2, "3000.000");
    first.SetText(2, 3, "=1+1");
    first.SetText(2, 8, "90°00′00″");
    first.SetText(9, 9, "直线");
    SpreadsheetSheet second{"结果", {}};
    // The furthest cell the format holds.
    second.SetText(SpreadsheetMaxRows, SpreadsheetMaxColumns, "末");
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
    // Whole-workbook equality, so "3000.000" must read back with its three decimals and "=1+1" as
    // the text itself, not as a computed value.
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
    // Hidden is included so that a leftover temporary file whose name starts with a dot would also
    // show up in the listing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"});
    EXPECT_EQ(ReadXlsx(path)->sheets[0].Text(1, 1), "second");
}

TEST(XlsxWriter, SheetNameTheFormatRefusesKeepsTheTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    SpreadsheetWorkbook book;
    // Pushed into a default-constructed workbook, not New(), so sheets[0] below is this sheet; the
    // writer is expected to fall back to "Sheet1" while keeping the cell.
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
    // The "missing" folder does not exist in the fresh directory, so the file cannot be created
    // and why must be filled.
    EXPECT_FALSE(WriteXlsx(ResultBook(), dir.filePath("missing/book.xlsx"), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(WriteXlsx(SpreadsheetWorkbook(), dir.filePath("book.xlsx"), &why));
    // Neither refused write may leave a file, temporary or final, in the directory.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A text is accepted only if writing the number back gives the same text: no leading zeros, plus
// sign, exponent, bare point, space or negative zero. Fifteen significant digits pass, the
// sixteen-digit text is refused, yet 1e21 written out in full passes. decimals keeps the digits
// after the point, e.g. "0.070" gives 3.
TEST(XlsxWriter, PlainNumberTextsBecomeNumbersThatShowTheSameDigits)
{
    const struct {
        const char* text;
        std::optional<double> value;
        int decimals;
    } cases[] = {
        {"1000.000", 1000, 3}, {"-12.5", -12.5, 1}, {"0", 0, 0}, {"0.070", 0.07, 3},
        {"123456789012345", 123456789012345.0, 0}, {"1000000000000000000000", 1e21, 0},
        {"K1+20", std::nullopt, 0}, {"007", std::nullopt, 0}, {"1e5", std::nullopt, 0},
        {"+5", std::nullopt, 0}, {"-0", std::nullopt, 0}, {"-0.000", std::nullopt, 0},
        {"5.", std::nullopt, 0}, {".5", std::nullopt, 0}, {" 5", std::nullopt, 0},
        {"1234567890123456", std::nullopt, 0}, {"90°00′00″", std::nullopt, 0}, {"", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<XlsxNumberCell> cell = PlainNumberCell(c.text);
        // Presence is compared first, so a wrong acceptance fails here before *c.value is
        // dereferenced.
        ASSERT_EQ(cell.has_value(), c.value.has_value()) << c.text;
        if (cell) {
            EXPECT_EQ(cell->value, *c.value) << c.text;
            EXPECT_EQ(cell->decimals, c.decimals) << c.text;
        }
    }
}

// A workbook is a document like any other: its permissions follow the umask,
// or stay those of the file it replaces.
TEST(XlsxWriter, PermissionsFollowTheUmask)
{
    QTemporaryDir dir;
    const struct {
        mode_t mask;
        mode_t mode;
    } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString("book%1.xlsx").arg(c.mask));
        const mode_t previous = umask(c.mask);
        const bool written = WriteXlsx(ResultBook(), path) && WriteXlsx(ResultBook(), path);
        // The old umask is restored before any ASSERT can return, so a failure does not leave the
        // process mask changed.
        umask(previous);
        ASSERT_TRUE(written);
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(path).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, c.mode) << c.mask;
    }
}

// A column is as wide as its widest text, a Chinese character counting two.
TEST(XlsxWriter, ColumnsAreWideEnoughForTheirTexts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    // Six Chinese characters counting two each give the width of 12 checked below. Column 2 holds
    // only "3" and is expected to get no <col> element.
    book.sheets[0].SetText(1, 1, "中心点方位角");
    book.sheets[0].SetText(2, 2, "3");
    ASSERT_TRUE(WriteXlsx(book, path));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    zip_file_t* part = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0);
    ASSERT_NE(part, nullptr);
    // A 64 KiB buffer is cut down to the bytes zip_fread actually read.
    QByteArray xml(1 << 16, '\0');
    xml.truncate(zip_fread(part, xml.data(), xml.size()));
    zip_fclose(part);
    zip_discard(archive);
    const QRegularExpressionMatch column =
        QRegularExpression(R"re(<col min="1" max="1" width="([0-9.]+)")re").match(QString::fromUtf8(xml));
    ASSERT_TRUE(column.hasMatch()) << xml.toStdString();
    EXPECT_GE(column.captured(1).toDouble(), 12);
    EXPECT_FALSE(xml.contains(R"(<col min="2")"));
}

// A real spreadsheet reader sees the same texts.
TEST(XlsxWriter, LibreOfficeReadsTheSameTexts)
{
    // A missing soffice fails the test instead of skipping it.
    const QString office = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(office.isEmpty()) << "LibreOffice is not installed (Debian package libreoffice-calc-nogui)";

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
    // A private profile inside the temporary directory keeps the headless run apart from any user
    // profile. The output book.csv lands next to the workbook.
    process.start(office, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                           "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir",
                           dir.path(), path});
    ASSERT_TRUE(process.waitForFinished(180000)) << "LibreOffice did not finish";
    QFile csv(dir.filePath("book.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
    // Split at commas with quotes removed, each line must equal the typed texts, so "3020.125"
    // must show all its decimals in LibreOffice too.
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

/*
 * Builds .xlsx packages part by part with libzip, or takes them from test data and from other
 * writers, and checks what ReadXlsx makes of them. It checks the cell texts, sheets and active
 * sheet that come back, or else the reason given for refusing. Parts maps each part's path inside
 * the zip to its bytes. ValidParts gives a small sound workbook; most tests replace one of its
 * parts before WritePackage writes the file. Beyond plain content, the tests cover escapes, cell
 * order, deep nesting, progress and cancelling, size caps, and reading in a child process whose
 * address space is limited.
 */
#include "drivers/standins/xlsx/XlsxReader.h"
#include "drivers/standins/xlsx/XlsxWriter.h"
#include "support/TestData.h"
#include "support/Sanitizers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace {

using Parts = std::map<std::string, QByteArray>;

// rId1 points at the only worksheet and rId2 at the shared strings.
const QByteArray WorkbookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";

const QByteArray Workbook =
    R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets></workbook>)";

// A single shared string, index 0, which a cell with t="s" and value 0 reads.
const QByteArray Shared =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>甲</t></si></sst>)";

// Wraps rows in a worksheet's sheetData. The optional prolog, such as a DOCTYPE, goes before the
// root element.
QByteArray SheetXml(const QByteArray& sheetData, const QByteArray& prolog = {})
{
    return prolog + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           sheetData + "</sheetData></worksheet>";
}

// A1 is shared string 0, B1 is a number stored as 2.50 that reads back as "2.5", and C1 is an
// inline string.
Parts ValidParts()
{
    return {{"xl/workbook.xml", Workbook},
            {"xl/_rels/workbook.xml.rels", WorkbookRels},
            {"xl/sharedStrings.xml", Shared},
            {"xl/worksheets/sheet1.xml",
             SheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.50</v></c>)"
                      R"(<c r="C1" t="inlineStr"><is><t>乙</t></is></c></row>)")}};
}

// Parts are added from their buffers with freep 0, so libzip neither copies nor frees them. The
// QByteArrays must outlive zip_close, which is when they are read. ZIP_TRUNCATE replaces any
// earlier file at the path.
void WritePackage(const QString& path, const Parts& parts)
{
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), data.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Raw bytes with no package structure; the file is closed when it goes out of scope.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Each test gets a fresh temporary directory. Path() is the one book file most tests write and
// then read.
class XlsxReaderTest : public ::testing::Test {
protected:
    QString Path() const { return dir.filePath("book.xlsx"); }
    QTemporaryDir dir;
};

TEST_F(XlsxReaderTest, ReadsTheWorkbookLibreOfficeWroteFromCsv)
{
    QString why;
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(TestDataPath("xlsx-libreoffice-from-csv.xlsx"), &why);
    ASSERT_TRUE(book) << why.toStdString();
    ASSERT_EQ(book->sheets.size(), 1u);
    // activeSheet counts from 0.
    EXPECT_EQ(book->activeSheet, 0);
    const SpreadsheetSheet& sheet = book->sheets[0];
    EXPECT_EQ(sheet.name, "arbitrary");
    // Expected texts, row by row. Numbers read as stored, a very large one is written out in full
    // rather than with an exponent, and a text keeps its leading and trailing spaces.
    const QStringList rows[] = {
        {"K0+000", "3000", "5000.125", "2990.5", "5000.125", "3009.5", "5000.125", "90°00′00″", "直线"},
        {"K0+020", "3020", "-12.5", "0.1", "0.001", "150000000000000000000", "0.07", "90°00′00″", "直线"},
        {"K0+040", "3040", "  两端空格  "},
    };
    std::size_t count = 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(sheet.Text(r + 1, c + 1), rows[r][c]) << "row " << r + 1 << " column " << c + 1;
        count += rows[r].size();
    }
    // Counting every expected text proves that no other cells were read.
    EXPECT_EQ(sheet.cells.size(), count);
}

TEST_F(XlsxReaderTest, FollowsSheetsTabsAndPositionsAsWritten)
{
    Parts parts = ValidParts();
    // activeTab 2 picks the third sheet. The second sheet names a chartsheet, which reads as an
    // empty sheet.
    parts["xl/workbook.xml"] =
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<bookViews><workbookView activeTab="2"/></bookViews>
<sheets><sheet name="一" r:id="rId1"/><sheet name="图" r:id="rId3"/><sheet name="三" r:id="rId4"/></sheets></workbook>)";
    // rId1 uses another namespace's worksheet type, and rId4 an absolute target from the package
    // root; both must still resolve to worksheets. rId3 is the chartsheet, and no sheet names
    // rId5.
    parts["xl/_rels/workbook.xml.rels"] =
        R"(<Relationships>
<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>
<Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/other.xml"/>
<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>)";
    // No positions: rows and cells follow the previous ones; formula results as they stand.
    parts["xl/worksheets/other.xml"] = SheetXml(
        R"(<row><c><v>1</v></c><c t="str"><f>A1&amp;"x"</f><v>1x</v></c></row>)"
        R"(<row r="4"><c r="C4" t="b"><v>1</v></c><c><v>-0</v></c></row>)");
    WritePackage(Path(), parts);

    QString why;
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(Path(), &why);
    ASSERT_TRUE(book) << why.toStdString();
    ASSERT_EQ(book->sheets.size(), 3u);
    EXPECT_EQ(book->activeSheet, 2);
    EXPECT_EQ(book->sheets[0].Text(1, 2), "2.5");
    EXPECT_TRUE(book->sheets[1].cells.empty());
    const SpreadsheetSheet& third = book->sheets[2];
    EXPECT_EQ(third.name, "三");
    // Unpositioned cells take A1 and B1 in turn. After C4 the unpositioned cell becomes D4, where
    // "-0" reads as "0", and the boolean 1 in C4 reads as "1".
    EXPECT_EQ(third.Text(1, 1), "1");
    EXPECT_EQ(third.Text(1, 2), "1x");
    EXPECT_EQ(third.Text(4, 3), "1");
    EXPECT_EQ(third.Text(4, 4), "0");
    EXPECT_EQ(third.cells.size(), 4u);
}

// Hand-made parts with what the format allows: number formats that round
// (built-in and custom), longer stored numbers than a spreadsheet shows,
// formulas with and without a stored result, typed cells without a value.
Parts HandMadeParts()
{
    // Adds a styles part so that a cell's s attribute picks a number format. s="1" is built-in
    // format 2 (two decimals), s="2" is built-in 1 (no decimals), s="3" is custom 164 (three
    // decimals) and s="4" is custom 165 (two decimals plus a unit).
    Parts parts = ValidParts();
    parts["xl/_rels/workbook.xml.rels"] = QByteArray(WorkbookRels).replace(
        "</Relationships>",
        R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    parts["xl/styles.xml"] =
        R"(<styleSheet><numFmts><numFmt numFmtId="164" formatCode="0.000"/><numFmt numFmtId="165" formatCode="0.00&quot;m&quot;"/></numFmts>)"
        R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="2"/><xf numFmtId="1"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>)";
    // Column A holds the numbers. Column B holds formulas with and without a stored result. Column
    // C holds typed cells with no value or an empty value, plus one shared string.
    parts["xl/worksheets/sheet1.xml"] = SheetXml(
        R"(<row r="1"><c r="A1" s="1"><v>3000.12345</v></c><c r="B1"><f>A4+1</f></c><c r="C1" t="s"/></row>)"
        R"(<row r="2"><c r="A2" s="2"><v>2.5</v></c><c r="B2"><f>A4+2</f><v>1002</v></c><c r="C2" t="s"><v></v></c></row>)"
        R"(<row r="3"><c r="A3" s="3"><v>0.0005</v></c><c r="B3" t="str"><f>""</f><v></v></c><c r="C3" t="s"><v>0</v></c></row>)"
        R"(<row r="4"><c r="A4" s="3"><v>1000</v></c><c r="B4" t="str"><f>C3</f></c><c r="C4" t="n"/></row>)"
        R"(<row r="5"><c r="A5"><v>5009.4150000000009</v></c></row>)"
        R"(<row r="6"><c r="A6"><v>0.30000000000000004</v></c></row>)"
        R"(<row r="7"><c r="A7"><v>123456789012345</v></c></row>)"
        R"(<row r="8"><c r="A8"><v>1234567890.12345</v></c></row>)"
        R"(<row r="9"><c r="A9" s="4"><v>12.5</v></c></row>)"
        R"(<row r="10"><c r="A10"><v>1.23456789012345678E+17</v></c></row>)");
    return parts;
}

// openpyxl's and XlsxWriter's workbooks of the same table, made once.
const QTemporaryDir& OtherWritersBooks()
{
    // Built on the first call and never deleted, so both writers' files stay for every later test
    // in the process. A python failure becomes a test failure rather than a crash, and the
    // directory is returned anyway.
    static QTemporaryDir* dir = [] {
        auto* made = new QTemporaryDir;
        QProcess python;
        python.start("/usr/bin/python3", {TestDataPath("xlsx-other-writers.py"), made->path()});
        // Waits up to 60 seconds for the script.
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            ADD_FAILURE() << "python3-openpyxl and python3-xlsxwriter are needed: "
                          << python.readAllStandardError().toStdString();
        return made;
    }();
    return *dir;
}

// Every cell reads as the value stored in the file, in a spreadsheet's
// general form (at most 15 significant digits); a fixed-decimals format
// only adds the zeros it shows. Formulas without a result read empty and
// are named; a typed cell without a value is empty.
TEST_F(XlsxReaderTest, EveryWritersCellsReadAsTheValuesStored)
{
    WritePackage(Path(), HandMadeParts());
    const QString hand = Path();
    const QString openpyxl = OtherWritersBooks().filePath("openpyxl.xlsx");
    const QString xlsxwriter = OtherWritersBooks().filePath("xlsxwriter.xlsx");
    // Column A as every writer stored it.
    const QStringList numbers = {"3000.12345", "2.5", "0.0005", "1000.000", "5009.415", "0.3",
                                 "123456789012345", "1234567890.12345", "12.5"};
    // Per writer: its A10, its cells outside column A, and its formula cells with no stored
    // result, each as row then column.
    const struct {
        const char* writer;
        QString path;
        QString lastNumber;  // A10
        std::map<std::pair<int, int>, QString> others;
        std::vector<SpreadsheetCellRef> formulasWithoutResult;
    } cases[] = {
        {"hand-made", hand, "123456789012346000", {{{2, 2}, "1002"}, {{3, 3}, "甲"}}, {{1, 2}, {4, 2}}},
        {"openpyxl", openpyxl, "-1234.5", {{{1, 3}, "K0+020"}}, {{1, 2}}},
        // XlsxWriter asks for its formulas to be computed on opening: what it stored stands in for them.
        {"XlsxWriter", xlsxwriter, "-1234.5", {{{1, 3}, "K0+020"}}, {{1, 2}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writer);
        QString why;
        const std::optional<SpreadsheetWorkbook> book = ReadXlsx(c.path, &why);
        ASSERT_TRUE(book) << why.toStdString();
        // The expected map is column A's nine shared values, the writer's own A10 and its other
        // cells. Comparing whole maps also catches any extra cell.
        std::map<std::pair<int, int>, QString> expected = c.others;
        // Examples from the hand-made file: A1's 3000.12345 keeps all its digits under two
        // decimals, and A2's 2.5 keeps its decimal under a no-decimals format. A4's 1000 gains the
        // three zeros of its format. A5 rounds to 15 significant digits as 5009.415, and A9's unit
        // format adds nothing.
        for (int r = 1; r <= numbers.size(); ++r)
            expected[{r, 1}] = numbers[r - 1];
        // The hand-made 1.23456789012345678E+17 keeps 15 significant digits, 123456789012346,
        // written out in full with its trailing zeros.
        expected[{10, 1}] = c.lastNumber;
        const SpreadsheetCells& cells = book->sheets[0].cells;
        EXPECT_EQ((std::map<std::pair<int, int>, QString>(cells.begin(), cells.end())), expected);
        // For the hand-made file these are B1 and B4. B2 has a stored 1002, and B3's empty stored
        // result reads as empty.
        EXPECT_EQ(book->sheets[0].formulasWithoutResult, c.formulasWithoutResult);
    }
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(hand);
    // The notice names each such cell by row and column, in order.
    EXPECT_EQ(FormulasWithoutResultNotice(book->sheets[0]),
              "第1行第2列、第4行第2列是公式，工作簿里没有它们的计算结果，请在表格程序里计算并保存后再读入");
}

// Our own export's numbers, exact at their decimals, come back as written.
TEST_F(XlsxReaderTest, OurOwnNumbersComeBackUnchanged)
{
    // Each text is a number whose written decimals matter: trailing zeros, more than 15 digits, a
    // very small value. After a write and a read, the whole sheet must compare equal.
    SpreadsheetWorkbook ours = SpreadsheetWorkbook::New();
    const QStringList texts = {"1000.000", "50.010", "-12.50", "0.070", "3000", "123456789012345",
                               "1000000000000000000000", "0.000000000000001", "5009.415"};
    for (int r = 1; r <= texts.size(); ++r)
        ours.sheets[0].SetText(r, 1, texts[r - 1]);
    QString why;
    ASSERT_TRUE(WriteXlsx(ours, Path(), &why)) << why.toStdString();
    const std::optional<SpreadsheetWorkbook> back = ReadXlsx(Path(), &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(back->sheets[0], ours.sheets[0]);
}

// Cells in any order read as the same sheet; a repeated cell's last value
// wins, an empty one clearing what came before.
TEST_F(XlsxReaderTest, CellsInAnyOrderReadAsOneSheet)
{
    // B3 appears twice, so 99 replaces 32. C1 is first 13 and later a typed cell with no value,
    // which clears it. Rows arrive in the order 3, 1, 3, 1, 2.
    Parts parts = ValidParts();
    parts["xl/worksheets/sheet1.xml"] =
        SheetXml(R"(<row r="3"><c r="B3"><v>32</v></c><c r="A3"><v>31</v></c></row>)"
                 R"(<row r="1"><c r="C1"><v>13</v></c><c r="A1"><v>11</v></c></row>)"
                 R"(<row r="3"><c r="B3"><v>99</v></c></row><row r="1"><c r="C1" t="s"/></row>)"
                 R"(<row r="2"><c r="A2" t="inlineStr"><is><t>乙</t></is></c></row>)");
    WritePackage(Path(), parts);
    QString why;
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(Path(), &why);
    ASSERT_TRUE(book) << why.toStdString();
    const SpreadsheetCells expected = {{{1, 1}, "11"}, {{2, 1}, "乙"}, {{3, 1}, "31"}, {{3, 2}, "99"}};
    EXPECT_EQ(book->sheets[0].cells, expected);
}

TEST_F(XlsxReaderTest, DeeplyNestedRunsDoNotExhaustTheStack)
{
    // 200000 nested run elements around one text. A reader that recursed once per level would need
    // that many stack frames.
    constexpr int depth = 200000;
    Parts parts = ValidParts();
    parts["xl/sharedStrings.xml"] = "<sst><si>" + QByteArray("<r>").repeated(depth) + "<t>甲</t>" +
                                    QByteArray("</r>").repeated(depth) + "</si></sst>";
    WritePackage(Path(), parts);
    QString why;
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(Path(), &why);
    ASSERT_TRUE(book) << why.toStdString();
    EXPECT_EQ(book->sheets[0].Text(1, 1), "甲");
}

// The format's "_xHHHH_" escapes come back as the characters they stand
// for, wherever a text is stored; our own writer's texts come back as typed,
// an "_xHHHH_" of their own included.
TEST_F(XlsxReaderTest, EscapedTextsComeBackAsTheyWere)
{
    // _x005F_ stands for an underscore, so _x005F_x0041_ reads as a literal _x0041_. In
    // _x0041_x0042_ the first escape uses up the shared underscore, leaving x0042_ as plain text.
    // Lowercase hex is accepted, two surrogate escapes join into one character, and malformed
    // forms stay as written.
    const struct {
        const char* stored;
        QString text;
    } cases[] = {
        {"x_x000D_y", QStringLiteral("x\ry")},
        {"_x0001_ctl", QStringLiteral("\x01" "ctl")},
        {"_x005F_x0041_", QStringLiteral("_x0041_")},
        {"_x0041_x0042_", QStringLiteral("Ax0042_")},
        {"_x004a__xD83D__xDE00_", QStringLiteral("J😀")},
        {"_x00G1_ _x0041 x0041_", QStringLiteral("_x00G1_ _x0041 x0041_")},
    };
    QByteArray shared = "<sst>";
    QByteArray rows;
    // Row r stores the same text three ways: as shared string r-1, as an inline string, and as a
    // formula's stored string result.
    for (int r = 1; r <= int(std::size(cases)); ++r) {
        const QByteArray stored = cases[r - 1].stored;
        shared += "<si><t>" + stored + "</t></si>";
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"s\"><v>" + QByteArray::number(r - 1) +
                "</v></c><c t=\"inlineStr\"><is><t>" + stored + "</t></is></c><c t=\"str\"><f>A1</f><v>" + stored +
                "</v></c></row>";
    }
    Parts parts = ValidParts();
    parts["xl/sharedStrings.xml"] = shared + "</sst>";
    parts["xl/worksheets/sheet1.xml"] = SheetXml(rows);
    WritePackage(Path(), parts);
    QString why;
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(Path(), &why);
    ASSERT_TRUE(book) << why.toStdString();
    // Our workbook stores each decoded text in column 1 and each raw escaped form in column 2.
    // Both must come back unchanged, so a literal _xHHHH_ written by our writer must not read back
    // as an escape.
    SpreadsheetWorkbook ours = SpreadsheetWorkbook::New();
    for (int r = 1; r <= int(std::size(cases)); ++r) {
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(book->sheets[0].Text(r, c), cases[r - 1].text) << cases[r - 1].stored << " column " << c;
        ours.sheets[0].SetText(r, 1, cases[r - 1].text);
        ours.sheets[0].SetText(r, 2, QString::fromLatin1(cases[r - 1].stored));
    }
    ASSERT_TRUE(WriteXlsx(ours, Path(), &why)) << why.toStdString();
    const std::optional<SpreadsheetWorkbook> back = ReadXlsx(Path(), &why);
    ASSERT_TRUE(back) << why.toStdString();
    EXPECT_EQ(back->sheets[0], ours.sheets[0]);
}

// A name for one damaged variant and a function that turns ValidParts into it.
struct DamageCase {
    const char* what;
    std::function<void(Parts&)> damage;
};

TEST_F(XlsxReaderTest, RefusesDamagedAndHostilePackages)
{
    // Makes a damage function that replaces the only worksheet's part with the given XML.
    const auto sheet = [](QByteArray xml) {
        return [xml](Parts& parts) { parts["xl/worksheets/sheet1.xml"] = xml; };
    };
    // Only a missing workbook part makes the file not a workbook at all. Every other case is a
    // workbook that cannot be read as it stands: missing or dangling parts, bad XML, any DTD or
    // entity, out-of-range indexes, numbers or positions, and too much nesting or text.
    const DamageCase cases[] = {
        {"no workbook part", [](Parts& p) { p.erase("xl/workbook.xml"); }},
        {"no relationships", [](Parts& p) { p.erase("xl/_rels/workbook.xml.rels"); }},
        {"no sheet part", [](Parts& p) { p.erase("xl/worksheets/sheet1.xml"); }},
        {"no sheets", [](Parts& p) { p["xl/workbook.xml"] = "<workbook><sheets/></workbook>"; }},
        {"unknown relationship",
         [](Parts& p) { p["xl/workbook.xml"] = R"(<workbook><sheets><sheet name="a" id="rId9"/></sheets></workbook>)"; }},
        {"external sheet",
         [](Parts& p) {
             // A sheet relationship whose external target mode points outside the package.
             p["xl/_rels/workbook.xml.rels"] = R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" )"
                                               R"(Target="file:///etc/passwd" TargetMode="External"/></Relationships>)";
         }},
        {"unclosed element", sheet(R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c>)")},
        {"not XML", sheet("PK\x03\x04 binary")},
        {"internal entity", sheet(SheetXml(R"(<row r="1"><c r="A1" t="str"><v>&a;&a;</v></c></row>)",
                                           R"(<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaa">]>)"))},
        {"external entity", sheet(SheetXml(R"(<row r="1"><c r="A1" t="str"><v>&x;</v></c></row>)",
                                           R"(<!DOCTYPE worksheet [<!ENTITY x SYSTEM "file:///etc/passwd">]>)"))},
        {"undeclared entity", sheet(SheetXml(R"(<row r="1"><c r="A1" t="str"><v>&x;</v></c></row>)"))},
        {"DTD in shared strings",
         [](Parts& p) { p["xl/sharedStrings.xml"] = "<!DOCTYPE sst [<!ENTITY a \"b\">]><sst><si><t>&a;</t></si></sst>"; }},
        {"shared index out of range", sheet(SheetXml(R"(<row r="1"><c r="A1" t="s"><v>1</v></c></row>)"))},
        {"shared index not a number", sheet(SheetXml(R"(<row r="1"><c r="A1" t="s"><v>x</v></c></row>)"))},
        {"number not a number", sheet(SheetXml(R"(<row r="1"><c r="A1"><v>12abc</v></c></row>)"))},
        {"number not finite", sheet(SheetXml(R"(<row r="1"><c r="A1" t="n"><v>inf</v></c></row>)"))},
        {"cell reference row 0", sheet(SheetXml(R"(<row r="1"><c r="A0"><v>1</v></c></row>)"))},
        {"cell reference past the last column", sheet(SheetXml(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)"))},
        {"row number 0", sheet(SheetXml(R"(<row r="0"><c><v>1</v></c></row>)"))},
        {"row number past the last row", sheet(SheetXml(R"(<row r="1048577"><c><v>1</v></c></row>)"))},
        {"cell outside a row", sheet(SheetXml(R"(<c r="A1"><v>1</v></c>)"))},
        {"nesting deeper than a worksheet's",
         sheet(SheetXml(QByteArray("<x>").repeated(40) + QByteArray("</x>").repeated(40)))},
        {"cell text too long",
         sheet(SheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + QByteArray(SpreadsheetMaxTextLength + 1, 'x') +
                        "</t></is></c></row>"))},
    };
    for (const DamageCase& c : cases) {
        // Each case starts from a fresh ValidParts, so one case's damage does not carry into the
        // next.
        Parts parts = ValidParts();
        c.damage(parts);
        WritePackage(Path(), parts);
        QString why;
        EXPECT_FALSE(ReadXlsx(Path(), &why)) << c.what;
        // The user is told the cause alone, in Chinese.
        EXPECT_EQ(why, c.what == std::string("no workbook part") ? "不是工作簿" : "文件已损坏") << c.what;
    }
}

// Far more data than compresses into a small file, stored as it stands, so
// that a part may inflate as far as a large file's parts would.
const std::pair<std::string, QByteArray> Padding = [] {
    // 1.5 MiB from a xorshift sequence. Such bytes do not compress, so any package holding them
    // stays at least that large.
    QByteArray noise(1536 * 1024, Qt::Uninitialized);
    // A fixed seed, so every run builds the same bytes.
    quint32 x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return std::pair<std::string, QByteArray>{"xl/media/noise.bin", noise};
}();

// Rows of cells over the whole width of a sheet, each cell as given.
QByteArray WideRows(const QByteArray& cell, qint64 cells)
{
    // Each row is SpreadsheetMaxColumns cells wide, and the row count is rounded up, so at least
    // `cells` cells are written. With a width of 4 and 9 cells, (9 + 3) / 4 gives 3 rows, 12
    // cells.
    const QByteArray row = "<row>" + cell.repeated(SpreadsheetMaxColumns) + "</row>";
    return row.repeated((cells + SpreadsheetMaxColumns - 1) / SpreadsheetMaxColumns);
}

// A few kilobytes of compressed XML that name millions of strings or cells,
// or inflate to gigabytes, are refused as too big once a count passes its
// cap or the inflated bytes pass their bound, long before the memory they
// would take (3 million empty strings: 20 s and 650 MB uncapped).
TEST_F(XlsxReaderTest, RefusesPackagesThatNameOrInflateToMoreThanASheetHolds)
{
    // Each case goes one past a cap and expects the reason that names that cap. The added padding
    // makes the file large, so the limit on inflated bytes, which grows with the file's size, does
    // not stop the read first.
    const struct {
        const char* what;
        std::function<void(Parts&)> damage;
        const char* why;
    } cases[] = {
        {"more empty shared strings than the cap",
         [](Parts& p) {
             p["xl/sharedStrings.xml"] = "<sst>" + QByteArray("<si/>").repeated(XlsxMaxSharedStrings + 1) + "</sst>";
             p.insert(Padding);
         },
         "太大（多于4000000个共享字符串）"},
        {"more cells with a value than the cap",
         [](Parts& p) {
             p["xl/worksheets/sheet1.xml"] = SheetXml(WideRows(R"(<c t="s"><v>0</v></c>)", XlsxMaxCells + 1));
             p.insert(Padding);
         },
         "太大（多于4000000个单元格）"},
        {"more sheets than the cap",
         [](Parts& p) {
             p["xl/workbook.xml"] = "<workbook><sheets>" +
                                    QByteArray(R"(<sheet name="s" r:id="rId1"/>)").repeated(XlsxMaxSheets + 1) +
                                    "</sheets></workbook>";
         },
         "太大（多于10000个工作表）"},
        {"more relationships than the cap",
         [](Parts& p) {
             p["xl/_rels/workbook.xml.rels"] =
                 "<Relationships>" + QByteArray(R"(<Relationship Id="x" Type="y" Target="z"/>)").repeated(XlsxMaxRelationships + 1) +
                 "</Relationships>";
         },
         "太大（多于40000个关系）"},
        {"a sheet of blanks",
         [](Parts& p) { p["xl/worksheets/sheet1.xml"] = SheetXml(QByteArray(XlsxInflatedFloorBytes + 1, ' ')); },
         "太大（解压后超过文件大小的64倍）"},
    };
    for (const auto& c : cases) {
        Parts parts = ValidParts();
        c.damage(parts);
        WritePackage(Path(), parts);
        // Every package stays under twice the padding's size, small for the counts it names.
        EXPECT_LT(QFileInfo(Path()).size(), 2 * Padding.second.size()) << c.what;
        QString why;
        EXPECT_FALSE(ReadXlsx(Path(), &why)) << c.what;
        EXPECT_EQ(why, QString::fromUtf8(c.why)) << c.what;
    }
}

// What counts is what a cell holds: a stray cell far below a short table,
// and a style drawn over millions of empty cells, bring no more than the
// cells with a value.
TEST_F(XlsxReaderTest, CountsOnlyTheCellsThatHoldAValue)
{
    QByteArray rows;
    for (int r = 1; r <= 6; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c><v>" + QByteArray::number(r) + "</v></c></row>";
    const struct {
        const char* what;
        QByteArray sheet;
        std::size_t cells;
    } cases[] = {
        {"a stray cell at Z400000", SheetXml(rows + R"(<row r="400000"><c r="Z400000"><v>9</v></c></row>)"), 7},
        {"bordered empty cells past the cap", SheetXml(rows + WideRows(R"(<c s="1"/>)", XlsxMaxCells + 1)), 6},
    };
    for (const auto& c : cases) {
        Parts parts = ValidParts();
        parts["xl/worksheets/sheet1.xml"] = c.sheet;
        // The padding keeps the large styled sheet from tripping the inflated-size limit, so only
        // the cell count is tested.
        parts.insert(Padding);
        WritePackage(Path(), parts);
        QString why;
        const std::optional<SpreadsheetWorkbook> book = ReadXlsx(Path(), &why);
        ASSERT_TRUE(book) << c.what << ": " << why.toStdString();
        EXPECT_EQ(book->sheets[0].cells.size(), c.cells) << c.what;
        EXPECT_EQ(book->sheets[0].Text(6, 1), "6") << c.what;
    }
}

// As many rows as the sheet holds come back, however large the sheet part
// grows; the progress callback hears how far the reading has come as it
// moves and can end the reading.
TEST_F(XlsxReaderTest, ReadsEveryRowASheetHoldsAndReportsProgress)
{
    constexpr int lastRow = SheetLimits::MaxRows;
    QByteArray rows;
    for (int r = 1; r < lastRow; r += 7)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"inlineStr\"><is><t>K" + QByteArray::number(r) +
                "</t></is></c></row>";
    rows += "<row r=\"" + QByteArray::number(lastRow) + "\"><c r=\"I" + QByteArray::number(lastRow) +
            "\"><v>7</v></c></row>";
    Parts parts = ValidParts();
    parts["xl/worksheets/sheet1.xml"] = SheetXml(rows);
    WritePackage(Path(), parts);

    std::vector<int> told;
    QString why;
    // Progress arrives in thousandths; returning true lets the reading go on.
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(Path(), &why, [&](int thousandths) {
        told.push_back(thousandths);
        return true;
    });
    ASSERT_TRUE(book) << why.toStdString();
    EXPECT_EQ(book->sheets[0].Text(lastRow, 9), "7");
    EXPECT_EQ(book->sheets[0].Text(299993, 1), "K299993");
    EXPECT_EQ(book->sheets[0].cells.size(), 42858u);
    ASSERT_GT(told.size(), 5u);
    // adjacent_find with greater_equal finds the first pair that does not rise. Finding none means
    // each report is strictly higher than the one before.
    EXPECT_TRUE(std::adjacent_find(told.begin(), told.end(), std::greater_equal<int>()) == told.end());
    // Reports start below 200 and end above 800, and never reach 1000 while reading.
    EXPECT_LT(told.front(), 200);
    EXPECT_GT(told.back(), 800);
    EXPECT_LE(told.back(), 999);

    int calls = 0;
    // The callback allows the first report and refuses the second, so reading stops on exactly the
    // second call and reports the cancelled reason.
    EXPECT_FALSE(ReadXlsx(Path(), &why, [&](int) { return ++calls < 2; }));
    EXPECT_EQ(why, WorkbookReadCancelled());
    EXPECT_EQ(calls, 2);
}

// Reads the file in a child process whose address space is held to what it
// has now and `headroom` more; the reason it was given, "read", or how it ended.
qint64 AddressSpaceSize()
{
    // Reads VmSize from /proc/self/status, which gives it in kB, and returns bytes. For "VmSize:
    // 123456 kB" the text after the 7-character label trims to "123456 kB", and its first word
    // times 1024 is returned. Returns -1 when the file or the line is missing.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmSize:");
    if (at < 0)
        return -1;
    return text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed().split(' ').value(0).toLongLong() * 1024;
}

std::string ReadUnderAddressLimit(const QString& path, qint64 headroom)
{
    // The child sends its answer through the pipe. The parent reads until end of file, which comes
    // once the child's write end closes on exit.
    int ends[2];
    if (pipe(ends) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        ::close(ends[0]);
        // What earlier work left to the allocator goes back first, and large
        // blocks are mapped as they are asked for, so that the headroom is
        // what the read may take, however long this process has run.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        malloc_trim(0);
        // The limit is the current size plus the headroom, set as both soft and hard limit, so the
        // child cannot raise it again.
        const qint64 room = AddressSpaceSize() + headroom;
        const rlimit limit{static_cast<rlim_t>(room), static_cast<rlim_t>(room)};
        setrlimit(RLIMIT_AS, &limit);
        QString why;
        const QByteArray answer = ReadXlsx(path, &why) ? QByteArray("read") : why.toUtf8();
        const ssize_t written = write(ends[1], answer.constData(), static_cast<size_t>(answer.size()));
        // _exit skips the exit handlers and static destructors inherited from the parent; a short
        // write exits with 1.
        _exit(written == answer.size() ? 0 : 1);
    }
    ::close(ends[1]);
    std::string answer;
    char buffer[256];
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int ended = 0;
    waitpid(child, &ended, 0);
    // Any other end (a signal, a crash or a short write) gives a status text that matches none of
    // the expected reasons.
    return WIFEXITED(ended) && WEXITSTATUS(ended) == 0 ? answer : "ended with status " + std::to_string(ended);
}

// A small hostile workbook is refused within a little memory: a listing of
// sheets or a text that would grow without end is stopped as it grows, and
// running out of memory is a refusal like any other.
TEST_F(XlsxReaderTest, HostileWorkbooksAreRefusedWithinALittleMemory)
{
    // Skipped where AddressSpaceCanBeLimited reports that this build cannot run under a limited
    // address space.
    if (!AddressSpaceCanBeLimited)
        GTEST_SKIP() << "the sanitizers cannot run in a limited address space";
    constexpr qint64 MiB = 1024 * 1024;
    // The sheet listing must stop at the sheets cap within 96 MiB. The 64 M text must be refused
    // as damaged. 500000 cells in 16 MiB must run out of memory, and that must be reported as too
    // big.
    const struct {
        const char* what;
        std::function<void(Parts&)> make;
        qint64 headroom;
        const char* why;
    } cases[] = {
        {"a listing of 200,000 sheets",
         [](Parts& p) {
             p["xl/workbook.xml"] = "<workbook><sheets>" +
                                    QByteArray(R"(<sheet name="s" r:id="rId1"/>)").repeated(200000) + "</sheets></workbook>";
         },
         96 * MiB, "太大（多于10000个工作表）"},
        {"one text of 64 M characters",
         [](Parts& p) {
             p["xl/sharedStrings.xml"] = "<sst><si><t>" + QByteArray(64 * MiB, 'x') + "</t></si></sst>";
             p.insert(Padding);
         },
         96 * MiB, "文件已损坏"},
        {"more cells than the memory holds",
         [](Parts& p) { p["xl/worksheets/sheet1.xml"] = SheetXml(WideRows(R"(<c t="s"><v>0</v></c>)", 500000)); },
         16 * MiB, "太大（内存不够）"},
    };
    for (const auto& c : cases) {
        Parts parts = ValidParts();
        c.make(parts);
        WritePackage(Path(), parts);
        // The reading happens in the child, so running out of memory cannot take down the test
        // process.
        EXPECT_EQ(ReadUnderAddressLimit(Path(), c.headroom), c.why) << c.what;
    }
}

TEST_F(XlsxReaderTest, TellsWhatKindOfFileItRefuses)
{
    // A sound package is read first. Its bytes then serve as the base for the sealed, truncated
    // and damaged variants.
    WritePackage(Path(), ValidParts());
    ASSERT_TRUE(ReadXlsx(Path()));
    QFile valid(Path());
    ASSERT_TRUE(valid.open(QIODevice::ReadOnly));
    const QByteArray bytes = valid.readAll();
    valid.close();
    const QString other = dir.filePath("other.zip");
    // A zip with word-processing parts and no workbook part.
    WritePackage(other, {{"word/document.xml", "<document/>"}, {"[Content_Types].xml", "<Types/>"}});
    QFile zip(other);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    const QByteArray otherZip = zip.readAll();

    // The old-format workbook is LibreOffice's from a CSV of result rows;
    // the encrypted one is the container Excel and LibreOffice keep a
    // password-protected workbook in, and the protected old-format one has
    // the FILEPASS record a password to open leaves
    // (tests/data/xlsx-encrypted-container.py). An OpenDocument table names
    // its kind in its first part.
    QFile xls(TestDataPath("xls-libreoffice-from-csv.xls"));
    QFile encrypted(TestDataPath("xlsx-encrypted-container.xlsx"));
    QFile protectedXls(TestDataPath("xls-password-protected.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly) && encrypted.open(QIODevice::ReadOnly) &&
                protectedXls.open(QIODevice::ReadOnly));
    // Writes the parts to the other.zip path and returns its bytes, or empty bytes if the file
    // cannot be reopened.
    const auto zipOf = [&](const Parts& parts) {
        WritePackage(other, parts);
        QFile file(other);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The classic zip cipher marks each sealed entry in its local and central headers.
    QByteArray sealed = bytes;
    // Sets bit 0 of the general-purpose flag in every local header (offset 6 from "PK\3\4") and
    // every central header (offset 8 from "PK\1\2"). The third signature byte tells the two kinds
    // apart, and each search resumes 4 bytes on.
    for (const QByteArray& header : {QByteArray("PK\x03\x04"), QByteArray("PK\x01\x02")})
        for (qsizetype at = sealed.indexOf(header); at >= 0; at = sealed.indexOf(header, at + 4))
            sealed[at + (header[2] == 3 ? 6 : 8)] = static_cast<char>(sealed[at + (header[2] == 3 ? 6 : 8)] | 1);
    // An OpenDocument file is told by its mimetype part. The spreadsheet kind gets a reason of its
    // own, while the text kind is simply not a workbook.
    const QByteArray odsTable = zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                       {"content.xml", "<office:document-content/>"}});
    const QByteArray odsText = zipOf({{"mimetype", "application/vnd.oasis.opendocument.text"},
                                      {"content.xml", "<office:document-content/>"}});
    const struct {
        const char* what;
        QByteArray content;
        const char* why;
    } cases[] = {
        {"empty file", QByteArray(), "不是工作簿"},
        {"text file", "里程桩号,中桩坐标X\n", "不是工作簿"},
        {"zip of another document", otherZip, "不是工作簿"},
        {"old-format workbook", xls.readAll(), "旧格式（.xls）工作簿 — 请另存为 .xlsx"},
        {"password-protected old-format workbook", protectedXls.readAll(),
         "旧格式（.xls）工作簿，有密码保护 — 请去掉密码后另存为 .xlsx"},
        {"encrypted workbook", encrypted.readAll(), "有密码保护"},
        {"zip package with a password", sealed, "有密码保护"},
        {"OpenDocument table", odsTable, "OpenDocument（.ods）表格 — 请另存为 .xlsx"},
        {"OpenDocument text", odsText, "不是工作簿"},
        {"truncated package", bytes.left(bytes.size() / 2), "文件已损坏"},
        {"package with a damaged middle", bytes.left(60) + QByteArray(40, '\xff') + bytes.mid(100), "文件已损坏"},
    };
    // The damaged-middle case overwrites bytes 60 to 99 with 0xff and keeps the length.
    for (const auto& c : cases) {
        WriteBytes(Path(), c.content);
        QString why;
        EXPECT_FALSE(ReadXlsx(Path(), &why)) << c.what;
        EXPECT_EQ(why, QString::fromUtf8(c.why)) << c.what;
    }

    // An oversized file is refused by its size before a byte of it is read.
    WriteBytes(Path(), "PK\x03\x04");
    // QFile::resize extends the four-byte file to one byte past the cap. The rest is a hole, so no
    // large write takes place.
    ASSERT_TRUE(QFile::resize(Path(), XlsxMaxFileBytes + 1));
    QString why;
    EXPECT_FALSE(ReadXlsx(Path(), &why));
    EXPECT_EQ(why, "太大（文件超过512 MB）");
    // So is a sparse file of exabytes, where memory's file system allows one.
    QTemporaryDir memory(QStringLiteral("/dev/shm/xlsx-XXXXXX"));
    const QString huge = memory.filePath("huge.xlsx");
    if (memory.isValid())
        WriteBytes(huge, "PK\x03\x04");
    // 4 << 60 bytes is 4 EiB. The check runs only where the temporary directory exists and the
    // resize succeeds.
    if (memory.isValid() && QFile::resize(huge, 4LL << 60)) {
        EXPECT_FALSE(ReadXlsx(huge, &why));
        EXPECT_EQ(why, "太大（文件超过512 MB）");
    }
    // A missing path gives the reason that the file cannot be opened, with its cause.
    EXPECT_FALSE(ReadXlsx(dir.filePath("missing.xlsx"), &why));
    EXPECT_EQ(why, "文件打不开（文件或文件夹不存在）");
}

}  // namespace

#include "drivers/standins/xlsx/XlsxReader.h"
#include "support/TestData.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>

namespace {

using Parts = std::map<std::string, QByteArray>;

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

const QByteArray Shared =
    R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>甲</t></si></sst>)";

QByteArray SheetXml(const QByteArray& sheetData, const QByteArray& prolog = {})
{
    return prolog + R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           sheetData + "</sheetData></worksheet>";
}

Parts ValidParts()
{
    return {{"xl/workbook.xml", Workbook},
            {"xl/_rels/workbook.xml.rels", WorkbookRels},
            {"xl/sharedStrings.xml", Shared},
            {"xl/worksheets/sheet1.xml",
             SheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.50</v></c>)"
                      R"(<c r="C1" t="inlineStr"><is><t>乙</t></is></c></row>)")}};
}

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

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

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
    EXPECT_EQ(book->activeSheet, 0);
    const SpreadsheetSheet& sheet = book->sheets[0];
    EXPECT_EQ(sheet.name, "arbitrary");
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
    EXPECT_EQ(sheet.cells.size(), count);
}

TEST_F(XlsxReaderTest, FollowsSheetsTabsAndPositionsAsWritten)
{
    Parts parts = ValidParts();
    parts["xl/workbook.xml"] =
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<bookViews><workbookView activeTab="2"/></bookViews>
<sheets><sheet name="一" r:id="rId1"/><sheet name="图" r:id="rId3"/><sheet name="三" r:id="rId4"/></sheets></workbook>)";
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
    EXPECT_EQ(third.Text(1, 1), "1");
    EXPECT_EQ(third.Text(1, 2), "1x");
    EXPECT_EQ(third.Text(4, 3), "1");
    EXPECT_EQ(third.Text(4, 4), "0");
    EXPECT_EQ(third.cells.size(), 4u);
}

TEST_F(XlsxReaderTest, DeeplyNestedRunsDoNotExhaustTheStack)
{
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

struct DamageCase {
    const char* what;
    std::function<void(Parts&)> damage;
};

TEST_F(XlsxReaderTest, RefusesDamagedAndHostilePackages)
{
    const auto sheet = [](QByteArray xml) {
        return [xml](Parts& parts) { parts["xl/worksheets/sheet1.xml"] = xml; };
    };
    const DamageCase cases[] = {
        {"no workbook part", [](Parts& p) { p.erase("xl/workbook.xml"); }},
        {"no relationships", [](Parts& p) { p.erase("xl/_rels/workbook.xml.rels"); }},
        {"no sheet part", [](Parts& p) { p.erase("xl/worksheets/sheet1.xml"); }},
        {"no sheets", [](Parts& p) { p["xl/workbook.xml"] = "<workbook><sheets/></workbook>"; }},
        {"unknown relationship",
         [](Parts& p) { p["xl/workbook.xml"] = R"(<workbook><sheets><sheet name="a" id="rId9"/></sheets></workbook>)"; }},
        {"external sheet",
         [](Parts& p) {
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
        {"cell text too long",
         sheet(SheetXml(R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + QByteArray(SpreadsheetMaxTextLength + 1, 'x') +
                        "</t></is></c></row>"))},
    };
    for (const DamageCase& c : cases) {
        Parts parts = ValidParts();
        c.damage(parts);
        WritePackage(Path(), parts);
        QString why;
        EXPECT_FALSE(ReadXlsx(Path(), &why)) << c.what;
        // The user is told the cause alone, in Chinese.
        EXPECT_EQ(why, c.what == std::string("no workbook part") ? "不是工作簿" : "文件已损坏") << c.what;
    }
}

// A few kilobytes of compressed XML that name millions of strings or cells,
// or inflate to gigabytes, are refused as too big once a count passes its
// cap or the inflated bytes pass their bound, long before the memory they
// would take (3 million empty strings: 20 s and 650 MB uncapped).
TEST_F(XlsxReaderTest, RefusesPackagesThatNameOrInflateToMoreThanASheetHolds)
{
    QByteArray row;
    for (int c = 0; c < SpreadsheetMaxColumns; ++c)
        row += "<c/>";
    QByteArray rows;
    for (qint64 r = 1; r * SpreadsheetMaxColumns <= XlsxMaxCells + SpreadsheetMaxColumns; ++r)
        rows += "<row>" + row + "</row>";
    const std::pair<const char*, std::function<void(Parts&)>> cases[] = {
        {"more empty shared strings than the cap",
         [](Parts& p) { p["xl/sharedStrings.xml"] = "<sst>" + QByteArray("<si/>").repeated(XlsxMaxSharedStrings + 1) + "</sst>"; }},
        {"more cells than the cap", [&](Parts& p) { p["xl/worksheets/sheet1.xml"] = SheetXml(rows); }},
        {"a sheet of blanks", [](Parts& p) { p["xl/worksheets/sheet1.xml"] = SheetXml(QByteArray(XlsxInflatedFloorBytes + 1, ' ')); }},
        {"a cell below the sheet's last row",
         [](Parts& p) {
             p["xl/worksheets/sheet1.xml"] =
                 SheetXml("<row r=\"" + QByteArray::number(XlsxMaxRows + 1) + "\"><c><v>1</v></c></row>");
         }},
    };
    for (const auto& [what, damage] : cases) {
        Parts parts = ValidParts();
        damage(parts);
        WritePackage(Path(), parts);
        EXPECT_LT(QFileInfo(Path()).size(), 100'000) << what;
        QString why;
        EXPECT_FALSE(ReadXlsx(Path(), &why)) << what;
        EXPECT_TRUE(why.startsWith("太大（")) << what << ": " << why.toStdString();
    }
    QString why;
    EXPECT_FALSE(ReadXlsx(Path(), &why));
    EXPECT_EQ(why, "太大（多于300000行）");
}

// As many rows as the sheet holds come back, however large the sheet part
// grows; the progress callback hears of them as they are read and can end
// the reading.
TEST_F(XlsxReaderTest, ReadsEveryRowASheetHoldsAndReportsProgress)
{
    QByteArray rows;
    for (int r = 1; r < XlsxMaxRows; r += 7)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c t=\"inlineStr\"><is><t>K" + QByteArray::number(r) +
                "</t></is></c></row>";
    rows += "<row r=\"" + QByteArray::number(XlsxMaxRows) + "\"><c r=\"I" + QByteArray::number(XlsxMaxRows) +
            "\"><v>7</v></c></row>";
    Parts parts = ValidParts();
    parts["xl/worksheets/sheet1.xml"] = SheetXml(rows);
    WritePackage(Path(), parts);

    std::vector<qint64> told;
    QString why;
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(Path(), &why, [&](qint64 read) {
        told.push_back(read);
        return true;
    });
    ASSERT_TRUE(book) << why.toStdString();
    EXPECT_EQ(book->sheets[0].Text(XlsxMaxRows, 9), "7");
    EXPECT_EQ(book->sheets[0].Text(299993, 1), "K299993");
    EXPECT_EQ(book->sheets[0].cells.size(), 42858u);
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_LE(told.back(), 42858);

    int calls = 0;
    EXPECT_FALSE(ReadXlsx(Path(), &why, [&](qint64) { return ++calls < 2; }));
    EXPECT_EQ(why, WorkbookReadCancelled());
    EXPECT_EQ(calls, 2);
}

TEST_F(XlsxReaderTest, TellsWhatKindOfFileItRefuses)
{
    WritePackage(Path(), ValidParts());
    ASSERT_TRUE(ReadXlsx(Path()));
    QFile valid(Path());
    ASSERT_TRUE(valid.open(QIODevice::ReadOnly));
    const QByteArray bytes = valid.readAll();
    valid.close();
    const QString other = dir.filePath("other.zip");
    WritePackage(other, {{"word/document.xml", "<document/>"}, {"[Content_Types].xml", "<Types/>"}});
    QFile zip(other);
    ASSERT_TRUE(zip.open(QIODevice::ReadOnly));
    const QByteArray otherZip = zip.readAll();

    // The old-format workbook is LibreOffice's from a CSV of result rows;
    // the encrypted one is the container Excel and LibreOffice keep a
    // password-protected workbook in (tests/data/xlsx-encrypted-container.py).
    QFile xls(TestDataPath("xls-libreoffice-from-csv.xls"));
    QFile encrypted(TestDataPath("xlsx-encrypted-container.xlsx"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly) && encrypted.open(QIODevice::ReadOnly));
    const struct {
        const char* what;
        QByteArray content;
        const char* why;
    } cases[] = {
        {"empty file", QByteArray(), "不是工作簿"},
        {"text file", "里程桩号,中桩坐标X\n", "不是工作簿"},
        {"zip of another document", otherZip, "不是工作簿"},
        {"old-format workbook", xls.readAll(), "旧格式（.xls）工作簿 — 请另存为 .xlsx"},
        {"encrypted workbook", encrypted.readAll(), "有密码保护"},
        {"truncated package", bytes.left(bytes.size() / 2), "文件已损坏"},
        {"package with a damaged middle", bytes.left(60) + QByteArray(40, '\xff') + bytes.mid(100), "文件已损坏"},
    };
    for (const auto& c : cases) {
        WriteBytes(Path(), c.content);
        QString why;
        EXPECT_FALSE(ReadXlsx(Path(), &why)) << c.what;
        EXPECT_EQ(why, QString::fromUtf8(c.why)) << c.what;
    }

    // An oversized file is refused by its size before a byte of it is read.
    WriteBytes(Path(), "PK\x03\x04");
    ASSERT_TRUE(QFile::resize(Path(), XlsxMaxFileBytes + 1));
    QString why;
    EXPECT_FALSE(ReadXlsx(Path(), &why));
    EXPECT_EQ(why, "太大（文件超过512 MB）");
    EXPECT_FALSE(ReadXlsx(dir.filePath("missing.xlsx"), &why));
    EXPECT_EQ(why, "文件打不开（文件或文件夹不存在）");
}

}  // namespace

#include "FigureImage.h"
#include "drivers/standins/DrawingProgram.h"
#include "drivers/standins/xlsx/XlsxReader.h"
#include "support/DxfTestReader.h"
#include "support/ScriptSession.h"
#include "support/TestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <zip.h>

namespace {

using Cells = std::map<std::pair<int, int>, QString>;

const char* const StraightSection = R"(open StraightSectionWindow
set 3 2 1000
set 3 3 2000
set 3 4 90°0′0″
set 3 5 1000
set 3 6 20
set 3 7 3
set 3 8 5
set 3 9 6
click 点此计算
)";

// One run of four stakes due east in rows 7-10, row 11 blank; the radii are
// typed so that column a of every exported row holds a text.
const char* const ArbitraryCurve = R"(open ArbitraryCurveWindow
set 3 1 0
set 3 2 60
set 3 3 3000
set 3 4 5000
set 5 1 0
set 5 2 0
set 5 3 20
set 5 4 90°0′0″
click 点此计算
)";

const QString Export = QStringLiteral("menu 输出到Execl/结果输出到Execl\n");
const QString Import = QStringLiteral("menu 输出到Execl/从Execl输入数据\n");
const QString Quit = QStringLiteral("menu 输出到Execl/退出Execl\n");

const QStringList ImportHeaders = {"里程桩号",    "中桩坐标X",    "中桩坐标Y",   "左边桩坐标X", "左边桩坐标Y",
                                   "右边桩坐标X", "右边桩坐标Y", "中心点方位角", "线  型"};

// Cells of one dump of the transcript, by (row, column).
Cells Dump(const ScriptResult& r, int index)
{
    Cells cells;
    for (const QJsonValue& v : r.transcript["dumps"].toArray()[index].toObject()["cells"].toArray()) {
        const QJsonArray cell = v.toArray();
        cells[{cell[0].toInt(), cell[1].toInt()}] = cell[2].toString();
    }
    return cells;
}

// Grid rows first … last, columns 1-9, moved up so that `first` is row `to`.
Cells Rows(const Cells& grid, int first, int last, int to)
{
    Cells moved;
    for (const auto& [at, text] : grid)
        if (at.first >= first && at.first <= last && at.second <= 9)
            moved[{at.first - first + to, at.second}] = text;
    return moved;
}

QStringList Row(const Cells& grid, int row)
{
    QStringList texts;
    for (int c = 1; c <= 9; ++c)
        texts << (grid.count({row, c}) ? grid.at({row, c}) : QString());
    return texts;
}

QStringList MessageTexts(const ScriptResult& r)
{
    QStringList texts;
    for (const QJsonValue& m : r.Messages())
        texts << m.toObject()["text"].toString();
    return texts;
}

Cells WrittenSheet(const ScriptResult& r)
{
    // The last workbook of the files the session wrote (drawings among them).
    QString last;
    for (const QJsonValue& file : r.transcript["files"].toArray())
        if (file.toString().endsWith(QStringLiteral(".xlsx")))
            last = file.toString();
    if (last.isEmpty())
        return {};
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(last);
    return book ? Cells(book->sheets[book->activeSheet].cells.begin(), book->sheets[book->activeSheet].cells.end())
                : Cells();
}

ScriptResult RunIn(const QTemporaryDir& dir, const QString& script)
{
    ScriptResult r = RunScript(script, dir.path());
    EXPECT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    return r;
}

}  // namespace

TEST(SpreadsheetE2E, StraightSectionOfFourStakesFillsSheetRowsOneToSeven)
{
    QTemporaryDir dir;
    const ScriptResult r =
        RunIn(dir, QString::fromUtf8(StraightSection) + QStringLiteral("menu 输出到Execl/输出Execl\ndump\n"));
    EXPECT_TRUE(r.Messages().isEmpty());
    const Cells sheet = WrittenSheet(r);
    EXPECT_EQ(sheet, Rows(Dump(r, 0), 2, 8, 1));
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet.rbegin()->first, std::make_pair(7, 9));
}

TEST(SpreadsheetE2E, ArbitraryAlignmentExportThenImportBringsTheRowsBackFromRowSeven)
{
    QTemporaryDir dir;
    const ScriptResult r = RunIn(dir, QString::fromUtf8(ArbitraryCurve) + Export + "dump\n" +
                                          "answer file " + dir.filePath("岚禾表格/工作簿1.xlsx") + "\n" + Import +
                                          "dump\n");
    EXPECT_TRUE(r.Messages().isEmpty());
    const Cells exported = Dump(r, 0);
    const Cells sheet = WrittenSheet(r);
    EXPECT_EQ(sheet, Rows(exported, 2, 10, 1));
    ASSERT_FALSE(sheet.empty());
    EXPECT_EQ(sheet.rbegin()->first.first, 9);

    const Cells imported = Dump(r, 1);
    EXPECT_EQ(Row(imported, 6), ImportHeaders);
    EXPECT_EQ(Rows(imported, 7, 15, 1), Rows(exported, 2, 10, 1));
    EXPECT_EQ(Row(imported, 16).join(QString()), "");
}

TEST(SpreadsheetE2E, QuitDoesNothingBeforeAnExportAndEndsTheSpreadsheetProgramAfterOne)
{
    QTemporaryDir dir;
    const ScriptResult before = RunIn(dir, QString::fromUtf8(ArbitraryCurve) + Quit + "dump\n");
    EXPECT_TRUE(before.Messages().isEmpty());
    EXPECT_TRUE(before.transcript["files"].toArray().isEmpty());

    // Export, quit, quit again, import with the choice of workbook cancelled:
    // nothing changes.
    const ScriptResult after =
        RunIn(dir, QString::fromUtf8(ArbitraryCurve) + "dump\n" + Export + Quit + Quit + Import + "dump\n");
    EXPECT_TRUE(MessageTexts(after).isEmpty());
    const Cells computed = Dump(after, 0);
    EXPECT_EQ(Dump(after, 1), computed);
    // The workbook written before the quit stays as it was.
    EXPECT_EQ(WrittenSheet(after), Rows(computed, 2, 10, 1));
}

// A script cancels the copy at a step of its progress: no workbook is
// written until a later copy runs to its end.
TEST(SpreadsheetE2E, ACopyCancelledAtAStepWritesNoWorkbook)
{
    QTemporaryDir dir;
    const QString longer = QString::fromUtf8(StraightSection).replace("set 3 7 3\n", "set 3 7 300\n");
    const QString copy = QStringLiteral("menu 输出到Execl/输出Execl\n");
    const ScriptResult cancelled = RunIn(dir, longer + "answer progress 2\n" + copy);
    EXPECT_TRUE(cancelled.transcript["files"].toArray().isEmpty());
    EXPECT_TRUE(cancelled.transcript["events"].toArray().contains(
        QStringLiteral("progress cancelled: 正在输出到Execl… | 200 of 608")));
    EXPECT_TRUE(QDir(dir.filePath("岚禾表格")).entryList(QDir::Files).isEmpty());

    const ScriptResult r = RunIn(dir, longer + "answer progress 9\n" + copy + "dump\n");
    EXPECT_EQ(WrittenSheet(r), Rows(Dump(r, 0), 2, 305, 1));
}

// A workbook the import cannot read is named with its cause in the user's
// words, and the grid is left as it was.
TEST(SpreadsheetE2E, ImportRefusalsNameTheCauseAndLeaveTheGrid)
{
    QTemporaryDir dir;
    const QString exported = dir.filePath("岚禾表格/工作簿1.xlsx");
    ASSERT_TRUE(RunIn(dir, QString::fromUtf8(ArbitraryCurve) + Export).Messages().isEmpty());
    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    const QString truncated = dir.filePath("截断.xlsx");
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();
    const QString document = dir.filePath("文档.xlsx");
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(document).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    zip_file_add(zip, "word/document.xml", zip_source_buffer(zip, "<document/>", 11, 0), 0);
    ASSERT_EQ(zip_close(zip), 0);

    const struct {
        QString path;
        const char* cause;
    } cases[] = {
        {TestDataPath("xls-libreoffice-from-csv.xls"), "旧格式（.xls）工作簿 — 请另存为 .xlsx"},
        {TestDataPath("xlsx-encrypted-container.xlsx"), "有密码保护"},
        {truncated, "文件已损坏"},
        {document, "不是工作簿"},
    };
    QString script = QString::fromUtf8(ArbitraryCurve) + "dump\n";
    QStringList expected;
    for (const auto& c : cases) {
        script += "answer file " + c.path + "\n" + Import;
        expected << "工作簿不能读入：" + c.path + "\n" + QString::fromUtf8(c.cause);
    }
    const ScriptResult r = RunIn(dir, script + "dump\n");
    EXPECT_EQ(MessageTexts(r), expected);
    EXPECT_EQ(Dump(r, 1), Dump(r, 0));
}

// After an import the drawing takes the stake rows only, not the template
// rows the sheet brought along (their labels and input numbers).
TEST(SpreadsheetE2E, DrawingAfterAnImportDrawsTheStakesOnly)
{
    QTemporaryDir dir;
    DrawingProgram::EndRunningInstance();
    const ScriptResult r = RunIn(dir, QString::fromUtf8(ArbitraryCurve) + Export + "answer file " +
                                          dir.filePath("岚禾表格/工作簿1.xlsx") + "\n" + Import +
                                          "menu 画CAD图/用外部CAD画图显示\n");
    EXPECT_TRUE(r.Messages().isEmpty());
    const std::optional<DxfReadFile> drawing = ReadDxfFile(dir.filePath("岚禾图形/Drawing1.dxf"));
    ASSERT_TRUE(drawing);
    std::vector<std::pair<double, double>> polyline;
    for (const DxfReadEntity& e : drawing->entities)
        if (e.type == "POLYLINE" && polyline.empty())
            for (const DxfReadPoint& p : e.vertices)
                polyline.emplace_back(p.x, p.y);
    const std::vector<std::pair<double, double>> stakes = {{5000, 3000}, {5020, 3000}, {5040, 3000}, {5060, 3000}};
    EXPECT_EQ(polyline, stakes);
    // The view opens on the stakes, not on kilometres around the origin.
    EXPECT_LT(drawing->header.at("$EXTMAX").x - drawing->header.at("$EXTMIN").x, 200);
    DrawingProgram::EndRunningInstance();
}

namespace {

// A straight due east from (3000, y0) every 20 m; radii typed as 0 unless
// left empty.
QString StraightRun(int start, int end, int y0, bool radiiTyped)
{
    QString run = QStringLiteral("set 3 1 %1\nset 3 2 %2\nset 3 3 3000\nset 3 4 %3\n").arg(start).arg(end).arg(y0);
    if (radiiTyped)
        run += "set 5 1 0\nset 5 2 0\n";
    return run + "set 5 3 20\nset 5 4 90°0′0″\nclick 点此计算\n";
}

}  // namespace

// A table of two runs, and a straight whose radii are left empty (column a
// of its input row empty), exported, then imported into the window of a new
// program run: every sheet row comes back, the blank ones blank; exported
// again it gives the same cells below the new window's template rows; and
// both drawings take every stake.
TEST(SpreadsheetE2E, ATableComesBackWholeIntoAFreshWindowWithEveryStakeDrawn)
{
    const struct {
        const char* name;
        QString runs;
        std::vector<double> stakeEastings;  // all at X 3000
    } cases[] = {
        {"two runs", StraightRun(0, 50, 5000, true) + StraightRun(50, 80, 5050, true),
         {5000, 5020, 5040, 5050, 5060, 5080}},
        {"radii empty", StraightRun(0, 100, 5000, false), {5000, 5020, 5040, 5060, 5080, 5100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const ScriptResult computed = RunIn(dir, "open ArbitraryCurveWindow\n" + c.runs + Export);
        const Cells sheet = WrittenSheet(computed);
        ASSERT_FALSE(sheet.empty());
        const int sheetRows = sheet.rbegin()->first.first;

        DrawingProgram::EndRunningInstance();
        const QString png = dir.filePath("figure.png");
        const ScriptResult fresh = RunIn(dir, "open ArbitraryCurveWindow\nanswer file " +
                                                  dir.filePath("岚禾表格/工作簿1.xlsx") + "\n" + Import + "dump\n" +
                                                  Export + "click 画图按钮\npicture " + png +
                                                  "\nmenu 画CAD图/用外部CAD画图显示\n");
        EXPECT_TRUE(fresh.Messages().isEmpty());
        const Cells imported = Dump(fresh, 0);
        EXPECT_EQ(Rows(imported, 7, 6 + sheetRows, 1), sheet);
        const Cells again = WrittenSheet(fresh);
        EXPECT_EQ(again, Rows(imported, 2, 6 + sheetRows, 1));
        EXPECT_EQ(Rows(again, 6, 5 + sheetRows, 1), sheet);

        const std::optional<DxfReadFile> drawing = ReadDxfFile(dir.filePath("岚禾图形/Drawing1.dxf"));
        ASSERT_TRUE(drawing);
        std::vector<std::pair<double, double>> stakes, polyline;
        for (const double east : c.stakeEastings)
            stakes.emplace_back(east, 3000);
        ASSERT_FALSE(drawing->entities.empty());
        for (const DxfReadPoint& p : drawing->entities[0].vertices)
            polyline.emplace_back(p.x, p.y);
        EXPECT_EQ(polyline, stakes);
        DrawingProgram::EndRunningInstance();

        const QImage image(png);
        ASSERT_FALSE(image.isNull());
        const auto points = FittedPositions(stakes, image.width(), image.height());
        for (size_t i = 0; i < points.size(); ++i)
            EXPECT_TRUE(CircleAt(image, points[i])) << "stake " << i;
    }
}

// A cell too long for a sheet stops the copy with a message naming it.
TEST(SpreadsheetE2E, ACellTooLongForASheetIsNamedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const ScriptResult r = RunIn(dir, QString::fromUtf8(StraightSection) + "set 6 4 " + QString(32768, u'长') +
                                          "\nmenu 输出到Execl/输出Execl\n");
    EXPECT_EQ(MessageTexts(r),
              QStringList{"第6行第4列的文字有32768个字符，Execl的单元格最多只能放32767个字符，表格没有输出！"});
    EXPECT_TRUE(r.transcript["files"].toArray().isEmpty());
}

// Where the workbooks' folder cannot be made the user is told so, and no
// file is reported as written.
TEST(SpreadsheetE2E, AFolderThatCannotBeMadeIsNamedInAMessage)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("岚禾表格"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const ScriptResult r = RunIn(dir, QString::fromUtf8(StraightSection) + "menu 输出到Execl/输出Execl\n");
    const QStringList texts = MessageTexts(r);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith("工作簿文件写入失败！")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains(blocker.fileName())) << texts[0].toStdString();
    EXPECT_TRUE(r.transcript["files"].toArray().isEmpty());
}

namespace {

// A copy of the workbook with one more cell below the table: a formula that
// sums a column over the given sheet rows, for the spreadsheet program to compute.
QString WithColumnSum(const QString& xlsx, const QString& copy, char column, int first, int last)
{
    QFile::copy(xlsx, copy);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(copy).constData(), 0, &error);
    if (!archive)
        return {};
    const char* part = "xl/worksheets/sheet1.xml";
    zip_stat_t stat;
    if (zip_stat(archive, part, 0, &stat) != 0) {
        zip_discard(archive);
        return {};
    }
    QByteArray xml(static_cast<qsizetype>(stat.size), '\0');
    zip_file_t* file = zip_fopen(archive, part, 0);
    zip_fread(file, xml.data(), stat.size);
    zip_fclose(file);
    const int row = last + 2;
    xml.replace("</sheetData>", QString("<row r=\"%1\"><c r=\"%2%1\"><f>SUM(%2%3:%2%4)</f></c></row></sheetData>")
                                    .arg(QString::number(row), QString(QChar(column)), QString::number(first),
                                         QString::number(last))
                                    .toUtf8());
    zip_source_t* source = zip_source_buffer(archive, xml.constData(), xml.size(), 0);
    zip_file_add(archive, part, source, ZIP_FL_OVERWRITE);
    return zip_close(archive) == 0 ? copy : QString();
}

}  // namespace

// A real spreadsheet program reads both exports: every displayed text as the
// grid shows it, and the X column as numbers it sums.
TEST(SpreadsheetE2E, LibreOfficeReadsTheExportedTablesAndSumsTheirXColumn)
{
    QString office = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(office.isEmpty()) << "LibreOffice is not installed (Debian package libreoffice-calc-nogui)";
    QTemporaryDir dir;
    const struct {
        const char* name;
        QString script;
        int gridRows;      // grid rows 2 … gridRows + 1 are exported
        int firstStake;    // sheet row of the first result row
    } cases[] = {
        {"straight", QString::fromUtf8(StraightSection) + "menu 输出到Execl/输出Execl\ndump\n", 7, 4},
        {"alignment", QString::fromUtf8(ArbitraryCurve) + Export + "dump\n", 9, 6},
    };
    QStringList copies;
    std::vector<Cells> grids;
    for (const auto& c : cases) {
        const QString folder = dir.filePath(c.name);
        QDir().mkpath(folder);
        QTemporaryDir run;
        const ScriptResult r = RunScript(c.script, run.path());
        ASSERT_TRUE(r.ok);
        QStringList files;
        for (const QJsonValue& f : r.transcript["files"].toArray())
            if (f.toString().startsWith(run.path()))
                files << f.toString();
        ASSERT_EQ(files.size(), 1);
        copies << WithColumnSum(files[0], QDir(folder).filePath(QString(c.name) + ".xlsx"), 'B', c.firstStake,
                                c.gridRows);
        ASSERT_FALSE(copies.last().isEmpty());
        grids.push_back(Dump(r, 0));
    }

    QProcess process;
    process.start(office, QStringList{"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                                      "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1",
                                      "--outdir", dir.path()} +
                              copies);
    ASSERT_TRUE(process.waitForFinished(300000)) << "LibreOffice did not finish";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        QFile csv(dir.filePath(QString(c.name) + ".csv"));
        ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
        const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n');
        ASSERT_GE(lines.size(), c.gridRows + 2) << lines.join("\n").toStdString();
        double expected = 0;
        for (int k = 1; k <= c.gridRows; ++k) {
            QStringList fields = lines[k - 1].trimmed().split(',');
            for (QString& field : fields)
                field.remove('"');
            while (fields.size() < 9)
                fields << QString();
            EXPECT_EQ(fields.mid(0, 9), Row(grids[i], k + 1)) << "sheet row " << k;
            if (k >= c.firstStake)
                expected += Row(grids[i], k + 1)[1].toDouble();
        }
        EXPECT_NEAR(lines[c.gridRows + 1].split(',')[1].remove('"').toDouble(), expected, 1e-6);
        EXPECT_GT(expected, 0);
    }
}

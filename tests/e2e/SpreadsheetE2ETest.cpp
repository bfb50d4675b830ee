#include "drivers/standins/xlsx/XlsxReader.h"
#include "support/ScriptSession.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>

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
    const QJsonArray files = r.transcript["files"].toArray();
    if (files.isEmpty())
        return {};
    const std::optional<SpreadsheetWorkbook> book = ReadXlsx(files.last().toString());
    return book ? book->sheets[book->activeSheet].cells : Cells();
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
    const ScriptResult r = RunIn(dir, QString::fromUtf8(ArbitraryCurve) + Export + "dump\n" + Import + "dump\n");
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

    // Export, quit, quit again, import: the import finds no cells, once.
    const ScriptResult after =
        RunIn(dir, QString::fromUtf8(ArbitraryCurve) + "dump\n" + Export + Quit + Quit + Import + "dump\n");
    EXPECT_EQ(MessageTexts(after), QStringList{"单元格对象没有取出！"});
    const Cells computed = Dump(after, 0);
    const Cells imported = Dump(after, 1);
    EXPECT_EQ(Row(imported, 6), ImportHeaders);
    Cells rest = imported, computedRest = computed;
    for (int c = 1; c <= 9; ++c) {
        rest.erase({6, c});
        computedRest.erase({6, c});
    }
    EXPECT_EQ(rest, computedRest);
    // The workbook written before the quit stays as it was.
    EXPECT_EQ(WrittenSheet(after), Rows(computed, 2, 10, 1));
}

// A real spreadsheet reader sees the exported texts. Needs LibreOffice
// (apt-get install libreoffice-calc); skipped where it is not installed.
TEST(SpreadsheetE2E, LibreOfficeReadsTheExportedTable)
{
    QString office = QStandardPaths::findExecutable("libreoffice");
    if (office.isEmpty())
        office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (apt-get install libreoffice-calc to run this check)";

    QTemporaryDir dir;
    const ScriptResult r =
        RunIn(dir, QString::fromUtf8(StraightSection) + QStringLiteral("menu 输出到Execl/输出Execl\ndump\n"));
    const QJsonArray files = r.transcript["files"].toArray();
    ASSERT_EQ(files.size(), 1);
    const QString xlsx = files[0].toString();

    QProcess process;
    process.start(office, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                           "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir",
                           dir.path(), xlsx});
    ASSERT_TRUE(process.waitForFinished(180000)) << "LibreOffice did not finish";
    QFile csv(dir.filePath(QFileInfo(xlsx).completeBaseName() + ".csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    const Cells grid = Dump(r, 0);
    ASSERT_EQ(lines.size(), 7);
    for (int k = 1; k <= 7; ++k) {
        QStringList fields = lines[k - 1].trimmed().split(',');
        for (QString& field : fields)
            field.remove('"');
        EXPECT_EQ(fields, Row(grid, k + 1)) << "sheet row " << k;
    }
}

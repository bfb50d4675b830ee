#include "drivers/standins/Standins.h"
#include "drivers/standins/xlsx/XlsxWriter.h"
#include "route/ArbitraryCurveWindow.h"
#include "support/TestData.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"
#include "SheetSnapshot.h"
#include "SpreadsheetFixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <array>
#include <gtest/gtest.h>

namespace {

const QStringList ImportHeaders = {"里程桩号",    "中桩坐标X",    "中桩坐标Y",   "左边桩坐标X", "左边桩坐标Y",
                                   "右边桩坐标X", "右边桩坐标Y", "中心点方位角", "线  型"};

struct ArbitraryCurveExcel : ::testing::Test {
    SpreadsheetFixture spreadsheet;
    WindowFixture<ArbitraryCurveWindow> f;

    ArbitraryCurveExcel() { SetStandinMessages(&f.ui); }
    ~ArbitraryCurveExcel() override { SetStandinMessages(nullptr); }

    // The import asks which workbook to read; the user picks this one.
    void ImportFrom(const QString& path)
    {
        f.ui.AnswerNextFileDialog(path);
        f.Run("OnImportFromExcelSelected");
    }

    // One run of four stakes due east, K0+0 … K0+60 in rows 7-10, row 11
    // blank. The radii are typed as 0 so that column a of every sheet row
    // an export writes holds a text.
    void ComputeOneRun()
    {
        ComputeDueEast("60");
        ASSERT_EQ(f.Text(10, 1), "K0+60");
        ASSERT_TRUE(f.Text(11, 1).isEmpty());
        ASSERT_EQ(f.state.arbitraryCurveResults.nextRow, 5);
        f.ui.sounds.clear();
    }
    // From K0+0 to the end chainage, every 20 m.
    void ComputeDueEast(const char* end) { ComputeStraight(f, "0", end, "5000", "0"); }
    // A straight due east from (3000, y0), every 20 m, its radii as given.
    static void ComputeStraight(WindowFixture<ArbitraryCurveWindow>& w, const char* start, const char* end,
                                const char* y0, const char* radii)
    {
        const struct {
            int row, col;
            const char* text;
        } inputs[] = {{3, 1, start}, {3, 2, end}, {3, 3, "3000"}, {3, 4, y0},
                      {5, 1, radii}, {5, 2, radii}, {5, 3, "20"}, {5, 4, "90°0′0″"}};
        for (const auto& in : inputs)
            w.Set(in.row, in.col, QString::fromUtf8(in.text));
        w.Run("OnComputeClicked");
    }
    QStringList Row(int row)
    {
        QStringList texts;
        for (int c = 1; c <= 9; ++c)
            texts << f.Text(row, c);
        return texts;
    }
};

TEST_F(ArbitraryCurveExcel, OneRunOfFourStakesFillsSheetRowsOneToNine)
{
    ComputeOneRun();
    f.Run("OnExportToExcelSelected");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    const auto cells = SpreadsheetFixture::WrittenCells();
    EXPECT_EQ(cells, GridAsSheet(f.grid(), 2, 10));
    EXPECT_EQ(cells.rbegin()->first.first, 9);
    EXPECT_EQ(cells.at({9, 1}), "K0+60");
}

TEST_F(ArbitraryCurveExcel, ImportAfterExportBringsTheSheetRowsFromRowSeven)
{
    ComputeOneRun();
    f.Run("OnExportToExcelSelected");
    std::vector<QStringList> exported;
    for (int r = 2; r <= 10; ++r)
        exported.push_back(Row(r));
    f.ui.sounds.clear();

    ImportFrom(SpreadsheetFixture::LastFile());
    ASSERT_EQ(f.ui.fileDialogs.size(), 1u);
    EXPECT_EQ(f.ui.fileDialogs[0].fileName, SpreadsheetFixture::LastFile());
    EXPECT_EQ(f.ui.fileDialogs[0].kind, 0);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_EQ(Row(6), ImportHeaders);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(Row(7 + k), exported[k]) << "grid row " << 7 + k;
    EXPECT_TRUE(Row(16).join(QString()).isEmpty());
    EXPECT_EQ(f.grid().Style(15, 9).textColour, 0xFF0000);
    EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, 5);
}

// A table of several runs, or a run whose cells in column a are empty (a
// straight's radii), comes back whole into a fresh window: every sheet row
// down to the last, the blank ones blank. Exported again from there, it
// gives the same cells below the fresh window's own template rows, and its
// drawing takes every stake.
TEST_F(ArbitraryCurveExcel, ATableComesBackWholeIntoAFreshWindowAndGoesOutAgain)
{
    const struct {
        const char* name;
        std::vector<std::array<const char*, 4>> runs;  // start, end, y0, radii
        QStringList stakes;
    } cases[] = {
        {"two runs", {{"0", "50", "5000", "0"}, {"50", "80", "5050", "0"}},
         {"K0+0", "K0+20", "K0+40", "K0+50", "K0+60", "K0+80"}},
        {"a straight with its radii empty", {{"0", "100", "5000", ""}},
         {"K0+0", "K0+20", "K0+40", "K0+60", "K0+80", "K0+100"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture<ArbitraryCurveWindow> computed;
        for (const auto& run : c.runs)
            ComputeStraight(computed, run[0], run[1], run[2], run[3]);
        computed.Run("OnExportToExcelSelected");
        const QString exported = SpreadsheetFixture::LastFile();
        const auto sheet = SpreadsheetFixture::WrittenCells();
        const int sheetRows = sheet.rbegin()->first.first;

        // What the grid held is replaced over the whole table, empty cells
        // included, and kept below it.
        WindowFixture<ArbitraryCurveWindow> fresh;
        for (int r = 7; r <= 6 + sheetRows; ++r)
            fresh.Set(r, 9, "old");
        fresh.Set(7 + sheetRows, 1, "kept");
        fresh.ui.AnswerNextFileDialog(exported);
        fresh.Run("OnImportFromExcelSelected");
        EXPECT_TRUE(fresh.ui.messages.empty());
        EXPECT_EQ(GridAsSheet(fresh.grid(), 7, 6 + sheetRows), sheet);
        EXPECT_EQ(fresh.Text(7 + sheetRows, 1), "kept");

        fresh.Run("OnExportToExcelSelected");
        const auto again = SpreadsheetFixture::WrittenCells();
        ASSERT_NE(SpreadsheetFixture::LastFile(), exported);
        EXPECT_EQ(again, GridAsSheet(fresh.grid(), 2, 6 + sheetRows));
        std::map<std::pair<int, int>, QString> below;
        for (const auto& [at, text] : again)
            if (at.first > 5)
                below[{at.first - 5, at.second}] = text;
        EXPECT_EQ(below, sheet);

        fresh.Run("OnDrawClicked");
        EXPECT_EQ(fresh.state.arbitraryCurveResults.chainageTexts, c.stakes);
    }
}

// A cell beyond column i widens the used range but brings no row: the rows
// after the last one with a value in a … i are not written.
TEST_F(ArbitraryCurveExcel, RowsWithValuesOnlyBeyondColumnIAreNotWrittenAtTheEnd)
{
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    const struct {
        int row, column;
        const char* text;
    } cells[] = {{1, 1, "K0+0"}, {3, 3, "5040"}, {5, 26, "a note"}, {30, 10, "beyond i"}};
    for (const auto& cell : cells)
        book.sheets[0].SetText(cell.row, cell.column, cell.text);
    const QString path = spreadsheet.dir.filePath("notes.xlsx");
    ASSERT_TRUE(WriteXlsx(book, path));
    for (int r = 7; r <= 40; ++r)
        f.Set(r, 2, "old");
    ImportFrom(path);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(Row(7), (QStringList{"K0+0", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Row(8).join(QString()), "");
    EXPECT_EQ(Row(9), (QStringList{"", "", "5040", "", "", "", "", "", ""}));
    for (int r = 10; r <= 40; ++r)
        EXPECT_EQ(f.Text(r, 2), "old") << "grid row " << r;
}

// openpyxl stores no result for a formula: the import reads the rest and
// names the cells that came in empty, under "提示".
TEST_F(ArbitraryCurveExcel, AFormulaWithoutItsResultIsNamedAndTheRestRead)
{
    const QString path = spreadsheet.dir.filePath("formulas.xlsx");
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, openpyxl\n"
                  "book = openpyxl.Workbook()\n"
                  "for row in [('K0+000', 3000, 5000), ('K0+020', '=B1+20', 5020), ('K0+040', 3040, '=C2+20')]:\n"
                  "    book.active.append(row)\n"
                  "book.save(sys.argv[1])\n",
                  path});
    ASSERT_TRUE(python.waitForFinished(60000) && python.exitCode() == 0)
        << "python3-openpyxl is needed: " << python.readAllStandardError().toStdString();
    ImportFrom(path);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "第2行第2列、第3行第3列是公式，工作簿里没有它们的计算结果，请在表格程序里计算并保存后再读入");
    EXPECT_EQ(f.ui.messages[0].caption, "提示");
    EXPECT_EQ(Row(7).mid(0, 3), (QStringList{"K0+000", "3000", "5000"}));
    EXPECT_EQ(Row(8).mid(0, 3), (QStringList{"K0+020", "", "5020"}));
    EXPECT_EQ(Row(9).mid(0, 3), (QStringList{"K0+040", "3040", ""}));
}

// A cancelled import leaves the grid as it was, and a cancelled export
// leaves the import offering the workbook of the last complete one.
TEST_F(ArbitraryCurveExcel, CancelledImportsAndExportsChangeNothing)
{
    // 201 stakes: 206 sheet rows, two steps and a part.
    ComputeDueEast("4000");
    ASSERT_EQ(f.Text(207, 1), "K4+0");
    f.Run("OnExportToExcelSelected");
    const QString exported = SpreadsheetFixture::LastFile();
    f.ui.CancelNextProgressAt(1);
    f.Run("OnExportToExcelSelected");
    EXPECT_EQ(SpreadsheetFixture::LastFile(), exported);

    // Two steps while the sheet's rows are read, one while they are written.
    f.Set(8, 1, "typed");
    for (const int step : {1, 2, 3}) {
        const SheetSnapshot before(f.grid());
        f.ui.CancelNextProgressAt(step);
        ImportFrom(exported);
        EXPECT_EQ(f.ui.fileDialogs.back().fileName, exported);
        EXPECT_TRUE(f.ui.progresses.back().cancelled) << step;
        EXPECT_TRUE(before.Unchanged(f.grid())) << step;
    }
    EXPECT_TRUE(f.ui.messages.empty());
    ImportFrom(exported);
    EXPECT_EQ(f.Text(8, 1), f.Text(3, 1));
    EXPECT_EQ(f.Text(212, 1), "K4+0");
}

// Reading a large workbook shows the program's progress; cancelled, the
// import reads nothing, says nothing and leaves the grid as it was.
TEST_F(ArbitraryCurveExcel, OneProgressCoversTheImportAndACancelInItsReadLeavesTheGrid)
{
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    for (int r = 1; r <= 5000; ++r)
        book.sheets[0].SetText(r, 1, QString::number(r));
    const QString path = spreadsheet.dir.filePath("large.xlsx");
    ASSERT_TRUE(WriteXlsx(book, path));
    const SheetSnapshot before(f.grid());
    f.ui.CancelNextProgressAt(1);
    ImportFrom(path);
    ASSERT_EQ(f.ui.progresses.size(), 1u);
    EXPECT_EQ(f.ui.progresses.front().text, "正在从Execl输入数据…");
    EXPECT_TRUE(f.ui.progresses.front().cancelled);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(before.Unchanged(f.grid()));

    // Uncancelled, the one progress goes through the file's reading, the
    // rows' reading and their writing to its end.
    ImportFrom(path);
    ASSERT_EQ(f.ui.progresses.size(), 2u);
    const ShownProgress& whole = f.ui.progresses.back();
    EXPECT_EQ(whole.text, "正在从Execl输入数据…");
    EXPECT_FALSE(whole.cancelled);
    EXPECT_GT(whole.steps, 3);
    EXPECT_EQ(whole.lastDone, whole.total);
    EXPECT_EQ(f.Text(7 + 4999, 1), "5000");
}

// What the user saved over the shown workbook comes back; a file that cannot
// be read is named with the reason and the grid stays as it was.
TEST_F(ArbitraryCurveExcel, ImportReadsWhatTheUserSavedOrRefusesIt)
{
    QFile office(TestDataPath("xlsx-libreoffice-from-csv.xlsx"));
    ASSERT_TRUE(office.open(QIODevice::ReadOnly));
    const QByteArray officeBytes = office.readAll();

    ComputeOneRun();
    const QStringList computedRow8 = Row(8);
    f.Run("OnExportToExcelSelected");
    const QString shown = SpreadsheetFixture::LastFile();
    ASSERT_FALSE(shown.isEmpty());

    QByteArray damaged = officeBytes;
    damaged.truncate(damaged.size() / 2);
    SpreadsheetFixture::SaveOverAsUser(shown, damaged);
    const QStringList computedRow6 = Row(6);
    f.ui.sounds.clear();
    ImportFrom(shown);
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "工作簿不能读入：" + shown + "\n文件已损坏");
    EXPECT_EQ(f.ui.sounds, (QStringList{"ClickSound", "AlertSound"}));
    EXPECT_EQ(Row(6), computedRow6);
    EXPECT_EQ(Row(8), computedRow8);

    f.ui.messages.clear();
    SpreadsheetFixture::SaveOverAsUser(shown, officeBytes);
    ImportFrom(shown);
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(Row(7), (QStringList{"K0+000", "3000", "5000.125", "2990.5", "5000.125", "3009.5", "5000.125",
                                   "90°00′00″", "直线"}));
    EXPECT_EQ(Row(8), (QStringList{"K0+020", "3020", "-12.5", "0.1", "0.001", "150000000000000000000", "0.07",
                                   "90°00′00″", "直线"}));
    EXPECT_EQ(Row(9), (QStringList{"K0+040", "3040", "  两端空格  ", "", "", "", "", "", ""}));
    EXPECT_EQ(f.Text(10, 1), "K0+60");

    // The import leaves the run counter alone: the next run appends below.
    EXPECT_EQ(f.state.arbitraryCurveResults.nextRow, 5);
    f.Run("OnComputeClicked");
    EXPECT_EQ(f.Text(12, 1), "K0+0");
    EXPECT_EQ(f.Text(9, 1), "K0+040");
}

// After a quit the import starts the spreadsheet program again to read the
// chosen workbook; a cancelled choice changes nothing.
TEST_F(ArbitraryCurveExcel, QuitEndsTheExportedInstanceOnceAndTheImportStartsAnother)
{
    f.Run("OnQuitExcelSelected");
    EXPECT_EQ(f.state.excelState.started, 0);
    EXPECT_TRUE(f.ui.messages.empty());

    ComputeOneRun();
    f.Run("OnExportToExcelSelected");
    const AutomationObject application = f.state.excelState.Slot(ExcelSlot::Application);
    ASSERT_TRUE(application.Get("Visible").ToBool());
    f.Run("OnQuitExcelSelected");
    EXPECT_FALSE(application.Get("Visible").ToBool());
    EXPECT_EQ(f.state.excelState.started, 0);
    for (const AutomationObject& slot : f.state.excelState.holders)
        EXPECT_TRUE(slot.IsEmpty());
    f.Run("OnQuitExcelSelected");
    EXPECT_TRUE(f.ui.messages.empty());
    // What was written before the quit stays in the file.
    EXPECT_EQ(SpreadsheetFixture::WrittenCells().at({9, 1}), "K0+60");

    const QStringList computedRow7 = Row(7);
    f.ui.sounds.clear();
    f.ui.CancelNextFileDialog();
    f.Run("OnImportFromExcelSelected");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_EQ(Row(7), computedRow7);
    EXPECT_EQ(f.state.excelState.started, 0);

    ImportFrom(SpreadsheetFixture::LastFile());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.state.excelState.started, 1);
    EXPECT_EQ(Row(6), ImportHeaders);
    EXPECT_EQ(Row(7), Row(2));
    EXPECT_EQ(f.Text(15, 1), "K0+60");
}

}  // namespace

// A workbook LibreOffice Calc made from a CSV of result rows, saved over the
// shown file, is read back with its numbers in the general form.
TEST_F(ArbitraryCurveExcel, ImportReadsAWorkbookLibreOfficeMadeFromCsv)
{
    const QString office = QStandardPaths::findExecutable("soffice");
    ASSERT_FALSE(office.isEmpty()) << "LibreOffice is not installed (Debian package libreoffice-calc-nogui)";

    QTemporaryDir work;
    QFile csv(work.filePath("rows.csv"));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("K0+000,3000.000,5000.125,,,,,90°0′0″,直线段\n"
              "K0+020,3020.500,-12.50,,,,,90°0′0″,直线段\n");
    csv.close();
    QProcess process;
    process.start(office, {"-env:UserInstallation=" + QUrl::fromLocalFile(work.filePath("profile")).toString(),
                           "--headless", "--infilter=CSV:44,34,76,1", "--convert-to", "xlsx", "--outdir",
                           work.path(), csv.fileName()});
    ASSERT_TRUE(process.waitForFinished(180000)) << "LibreOffice did not finish";
    QFile made(work.filePath("rows.xlsx"));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly)) << process.readAllStandardError().toStdString();

    ComputeOneRun();
    f.Run("OnExportToExcelSelected");
    SpreadsheetFixture::SaveOverAsUser(SpreadsheetFixture::LastFile(), made.readAll());
    ImportFrom(SpreadsheetFixture::LastFile());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(Row(7), (QStringList{"K0+000", "3000", "5000.125", "", "", "", "", "90°0′0″", "直线段"}));
    EXPECT_EQ(Row(8), (QStringList{"K0+020", "3020.5", "-12.5", "", "", "", "", "90°0′0″", "直线段"}));
    EXPECT_EQ(f.Text(9, 1), "K0+40");
}

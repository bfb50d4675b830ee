#include "drivers/standins/Standins.h"
#include "route/ExcelRowCopy.h"
#include "route/StraightSectionWindow.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"
#include "SpreadsheetFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct StraightSectionExcel : ::testing::Test {
    SpreadsheetFixture spreadsheet;
    WindowFixture<StraightSectionWindow> f;

    // A table of four stake rows (grid rows 5-8).
    void ComputeFourStakes()
    {
        const char* inputs[] = {"起始点A", "1000", "2000", "90°0′0″", "1000", "20", "3", "5", "6"};
        for (int c = 1; c <= 9; ++c)
            f.Set(3, c, QString::fromUtf8(inputs[c - 1]));
        f.Run("OnComputeClicked");
        ASSERT_EQ(f.Text(8, 1), "K1+60");
        ASSERT_TRUE(f.Text(9, 1).isEmpty());
        f.ui.sounds.clear();
    }
};

TEST_F(StraightSectionExcel, FourStakeRowsFillSheetRowsOneToSeven)
{
    ComputeFourStakes();
    ASSERT_TRUE(f.Run("OnExportToExcelSelected"));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    const auto cells = SpreadsheetFixture::WrittenCells();
    EXPECT_EQ(cells, GridAsSheet(f.grid(), 2, 8));
    EXPECT_EQ(cells.rbegin()->first, std::make_pair(7, 9));
    EXPECT_EQ(cells.at({4, 1}), "K1+000");
    EXPECT_EQ(cells.at({7, 3}), "2060.000");
}

// However far it went, a cancelled copy leaves no workbook file: while the
// rows are copied, while the file is written and once it is complete but not
// yet named. The next copy writes the whole table, its progress moving on
// through the writing to the end.
TEST_F(StraightSectionExcel, ACancelledCopyLeavesNoWorkbook)
{
    // 2,501 stakes: 2,504 sheet rows, 25 steps of copying and then the writing.
    const char* inputs[] = {"起始点A", "1000", "2000", "90°0′0″", "1000", "20", "2500", "5", "6"};
    for (int c = 1; c <= 9; ++c)
        f.Set(3, c, QString::fromUtf8(inputs[c - 1]));
    f.Run("OnComputeClicked");
    const int rows = 2504;
    const int copySteps = rows / ExcelRowsPerStep;

    QTemporaryDir elsewhere;
    SpreadsheetProgram::SetOutputFolder(elsewhere.path());
    f.Run("OnExportToExcelSelected");
    SpreadsheetProgram::SetOutputFolder(spreadsheet.dir.path());
    const ShownProgress whole = f.ui.progresses.back();
    EXPECT_FALSE(whole.cancelled);
    EXPECT_GT(whole.steps, copySteps + 1);
    EXPECT_EQ(whole.lastDone, whole.total);
    EXPECT_EQ(SpreadsheetFixture::WrittenCells(), GridAsSheet(f.grid(), 2, rows + 1));
    ForgetWrittenStandinFiles();

    const struct {
        const char* phase;
        int step;
    } phases[] = {
        {"copying the first rows", 1},
        {"copying the last rows", copySteps},
        {"writing the first rows", copySteps + 1},
        {"the file complete, not yet named", whole.steps},
    };
    for (const auto& p : phases) {
        f.ui.CancelNextProgressAt(p.step);
        f.Run("OnExportToExcelSelected");
        ASSERT_TRUE(f.ui.progresses.back().cancelled) << p.phase;
        QCoreApplication::processEvents();
        EXPECT_TRUE(SpreadsheetFixture::LastFile().isEmpty()) << p.phase;
        EXPECT_EQ(QDir(spreadsheet.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << p.phase;
    }
    EXPECT_TRUE(f.ui.messages.empty());
}

// A text longer than a spreadsheet cell holds is not cut or left out: the
// table is not copied, and the message names the cell.
TEST_F(StraightSectionExcel, ACellTooLongForTheSheetStopsTheCopy)
{
    ComputeFourStakes();
    f.Set(6, 4, QString(32768, u'长'));
    f.Run("OnExportToExcelSelected");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, "第6行第4列的文字有32768个字符，Execl的单元格最多只能放32767个字符，表格没有输出！");
    EXPECT_EQ(f.ui.messages[0].caption, "错误");
    EXPECT_EQ(f.ui.sounds, (QStringList{"ClickSound", "AlertSound"}));
    EXPECT_EQ(f.state.excelState.started, 0);
    SpreadsheetProgram::WritePendingWorkbooks();
    EXPECT_TRUE(WrittenStandinFiles().isEmpty());

    f.ui.messages.clear();
    f.Set(6, 4, QString(32767, u'长'));
    f.Run("OnExportToExcelSelected");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(SpreadsheetFixture::WrittenCells().at({5, 4}), QString(32767, u'长'));
}

TEST_F(StraightSectionExcel, WithoutTheSpreadsheetProgramEveryStepSaysSoAndNothingIsWritten)
{
    ComputeFourStakes();
    SpreadsheetProgram::Unregister();
    f.Run("OnExportToExcelSelected");
    const QStringList start = {"你的计算机上没有 EXCEL 程序", "工作簿集对象没有取出！", "工作簿对象没有取出！",
                               "表格集对象没有取出！",       "表格对象没有取出！",     "单元格对象没有取出！"};
    const QStringList shown = MessageTexts(f.ui);
    ASSERT_EQ(shown.size(), start.size() + 7 * 9);
    EXPECT_EQ(shown.mid(0, start.size()), start);
    // Every one of the 63 cell writes finds no cells of its own.
    EXPECT_EQ(shown.mid(start.size()).count("单元格对象没有取出！"), 7 * 9);
    for (const ShownMessage& m : f.ui.messages) {
        EXPECT_EQ(m.code, 0);
        EXPECT_TRUE(m.caption.isEmpty());
    }
    EXPECT_TRUE(SpreadsheetFixture::LastFile().isEmpty());
    EXPECT_EQ(f.state.excelState.started, 1);
}

}  // namespace

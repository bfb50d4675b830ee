// The shared window commands driven through lanhe-script.
#include "support/PdfPages.h"
#include "support/ScriptSession.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A failed run is recorded as a non-fatal failure with the runner's error, and the result is still
// returned so later checks run on it.
ScriptResult RunChecked(const char* script, const QString& programDirectory = {})
{
    ScriptResult r = RunScript(QString::fromUtf8(script), {}, programDirectory);
    EXPECT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    return r;
}

// Dumps are counted from 0 in script order; the caller passes the index of a dump the script made.
QJsonObject Dump(const ScriptResult& r, int i)
{
    return r.transcript["dumps"].toArray()[i].toObject();
}

QStringList MessageTexts(const ScriptResult& r)
{
    QStringList texts;
    for (const QJsonValue& m : r.Messages())
        texts << m.toObject()["text"].toString();
    return texts;
}
}  // namespace

TEST(SharedCommandsE2E, ClearDataInTheForwardWindowKeepsTheInputs)
{
    const ScriptResult r = RunChecked(R"(open ForwardCalcWindow
set 3 1 1000
set 3 2 2000
set 3 3 100
set 3 4 30°0′0″
click 点此计算
click 清数
dump
)");
    // Row 3 holds the typed inputs and row 2 the headers; 清数 must empty columns 5 to 10 of both
    // rows while columns 1 to 4 stay.
    EXPECT_EQ(r.Cell(3, 1), "1000");
    EXPECT_EQ(r.Cell(3, 4), "30°0′0″");
    EXPECT_EQ(r.Cell(2, 1), "已知点A坐标X");
    for (int c = 5; c <= 10; ++c) {
        EXPECT_EQ(r.Cell(2, c), "") << c;
        EXPECT_EQ(r.Cell(3, c), "") << c;
    }
}

TEST(SharedCommandsE2E, FillDmsInTheTraverseWindowOverwritesRows8To50)
{
    const ScriptResult r = RunChecked(R"(open TraverseAdjustmentWindow
set 8 2 100°10′20″
set 30 2 5°0′0″
set 51 2 keep
menu 补度分秒单位/补度分秒
dump
)");
    // Rows 8 and 30 held angles and the others were empty; each row 8 to 50 ends with only the
    // units, and row 51 keeps its text.
    for (int row = 8; row <= 50; ++row)
        EXPECT_EQ(r.Cell(row, 2), "°′″") << row;
    EXPECT_EQ(r.Cell(51, 2), "keep");
}

TEST(SharedCommandsE2E, AddRowsWithFiveAddsFiveRows)
{
    const ScriptResult r = RunChecked(R"(open ArbitraryCurveWindow
dump
answer dialog 5
menu 增加表格行数/增加行数
dump
)");
    // The first dump comes before the menu command, so the difference in row counts is what 增加行数
    // added.
    const int before = Dump(r, 0)["rows"].toInt();
    EXPECT_EQ(Dump(r, 1)["rows"].toInt(), before + 5);
    EXPECT_EQ(r.transcript["state"].toObject()["AddRowsCount"].toInt(), 5);
    EXPECT_TRUE(r.transcript["events"].toArray().contains("dialog: 增加表格的行数 | "));
}

TEST(SharedCommandsE2E, TextSizeChangesTheHeightAndShowsTwoAgain)
{
    const ScriptResult r = RunChecked(R"(open ForwardCalcWindow
answer dialog 3.5
menu 图形中文字大小/文字大小
answer close
menu 图形中文字大小/文字大小
)");
    EXPECT_DOUBLE_EQ(r.transcript["state"].toObject()["DrawingTextHeight"].toDouble(), 3.5);
    // The first showing is answered 3.5 and the second closed; both events show 2.
    int shown = 0;
    for (const QJsonValue& e : r.transcript["events"].toArray())
        shown += e.toString() == "dialog: 文字大小修改 | 2" ? 1 : 0;
    EXPECT_EQ(shown, 2);
}

TEST(SharedCommandsE2E, TheDemonstrationWithoutAVideoSaysSo)
{
    // An empty folder as the program directory leaves no demonstration file to find.
    QTemporaryDir empty;
    const ScriptResult r = RunChecked(R"(open ForwardCalcWindow
menu 演示/操作演示
)", empty.path());
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "没有安装演示文件");
    EXPECT_EQ(r.Messages()[0].toObject()["caption"].toString(), "提示：");
}

TEST(SharedCommandsE2E, PrintingWritesThePageWithTheTitleAndValues)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("print.pdf");
    // With A at (1000, 2000), distance 100 and bearing 30°, X is 1000 + 100·cos 30° ≈ 1086.603,
    // the value sought on the printed page.
    const QString script = QStringLiteral(R"(open ForwardCalcWindow
set 3 1 1000
set 3 2 2000
set 3 3 100
set 3 4 30°0′0″
click 点此计算
answer print %1
menu 文件/打印
)").arg(pdf);
    const ScriptResult r = RunScript(script);
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    const QString text = WithoutBlanks(PdfText(pdf));
    EXPECT_TRUE(text.contains("坐标正算"));
    EXPECT_TRUE(text.contains("1086.603"));
}

TEST(SharedCommandsE2E, AWindowWithUnsavedChangesAsksAndCancelKeepsIt)
{
    // The answer 2 queued before the click replies to the save question; the dump then shows the
    // window still open with its typed value.
    const ScriptResult r = RunChecked(R"(open ForwardCalcWindow
set 3 1 1000
answer 2
click 退出窗口
dump
)");
    EXPECT_EQ(MessageTexts(r), QStringList{"文件已经被修改，是否保存？"});
    EXPECT_EQ(Dump(r, 0)["window"].toString(), "ForwardCalcWindow");
    EXPECT_EQ(r.Cell(3, 1), "1000");
}

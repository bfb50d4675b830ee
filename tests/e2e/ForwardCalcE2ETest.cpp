/*
 * Runs tool-window scripts through the in-process runner and through the script binary, then
 * checks the transcript's cells, messages and sounds. Scripts are text with one command per line,
 * such as open, set row col value, click, menu, answer and dump. Answers are queued before the
 * command whose question they answer.
 */
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <QProcess>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
QString ForwardExample()
{
    return WorkedExampleScript(QStringLiteral("ForwardCalcWindow")) + QStringLiteral("dump\n");
}
}

TEST(ForwardCalcE2E, WorkedExampleThroughTheScriptRunner)
{
    const ScriptResult r = RunScript(ForwardExample());
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_EQ(r.Cell(3, 5), "1086.603");
    EXPECT_EQ(r.Cell(3, 6), "2050.000");
    EXPECT_EQ(r.transcript["sounds"].toArray(), (QJsonArray{"LaunchSoundShort", "ClickSound"}));
}

// The binary reads its script from standard input, so the write channel must be closed before
// waiting. Its standard output is one JSON transcript.
TEST(ForwardCalcE2E, TheScriptBinaryPrintsTheTranscript)
{
    QProcess process;
    process.start(QStringLiteral(LANHE_SCRIPT_BINARY), QStringList{});
    ASSERT_TRUE(process.waitForStarted());
    process.write(ForwardExample().toUtf8());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    const QJsonObject transcript = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // Each dumped cell is a [row, column, text] triple, so whole triples are looked for.
    const QJsonArray cells = transcript["dumps"].toArray().last().toObject()["cells"].toArray();
    EXPECT_TRUE(cells.contains(QJsonArray{3, 5, "1086.603"}));
    EXPECT_TRUE(cells.contains(QJsonArray{3, 6, "2050.000"}));
}

TEST(ScriptRunner, UnknownActionsAndControlsAreErrorsWithTheLine)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"open ForwardCalcWindow\nfly away\n", "line 2: unknown action: fly"},
        {"open ForwardCalcWindow\n\nclick 没有这个\n", "line 3: unknown control: 没有这个"},
        {"open NoSuchWindow\n", "line 1: unknown window: NoSuchWindow"},
        {"open ForwardCalcWindow\nmenu 文件/不存在\n", "line 2: unknown menu item: 文件/不存在"},
        {"set 1 1 x\n", "line 1: no tool window is open"},
    };
    for (const auto& c : cases) {
        const ScriptResult r = RunScript(QString::fromUtf8(c.script));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.transcript["error"].toString(), QString::fromUtf8(c.error));
    }
}

TEST(FileCommandsE2E, SaveFailureThenOpenStillAsks)
{
    // The failed save leaves the grid modified, so opening afterwards still asks whether to save.
    // Exactly these two messages appear.
    const ScriptResult r = RunScript(QString::fromUtf8(R"(open ForwardCalcWindow
set 3 1 1000
answer file /nonexistent-folder/x.grd
menu 文件/保存
answer 2
menu 文件/打开
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    const QJsonArray messages = r.Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject()["text"].toString(), "保存文件失败！\n文件或文件夹不存在");
    EXPECT_EQ(messages[1].toObject()["text"].toString(), "文件已经被修改，是否保存？");
}

// A due-north leg and a zero distance are data; the keyboard's marks are the
// angle marks; an angle that is refused stops the run at its row and leaves
// every typed cell as it was. The worked example stays in row 3 throughout.
TEST(ForwardCalcE2E, ZeroValuesKeyboardMarksAndRefusedAngles)
{
    const ScriptResult r = RunScript(QString::fromUtf8(R"(open ForwardCalcWindow
set 3 1 1000
set 3 2 2000
set 3 3 100
set 3 4 30°0′0″
set 4 1 1000
set 4 2 2000
set 4 3 100
set 4 4 0°0′0″
set 5 1 0
set 5 2 0
set 5 3 100
set 5 4 30°45'30"
set 6 1 1000
set 6 2 2000
set 6 3 0
set 6 4 30°0′0″
click 点此计算
dump
set 5 4 400°0′0″
click 点此计算
dump
set 5 4 30°45′x″
click 点此计算
dump
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // Traced on the typed rows: row 4 at 0° gives 1000 + 100 = 1100 and leaves 2000 as it was. Row
    // 5 at 30°45′30″ (30.7583°) gives 100·cos = 85.933 and 100·sin = 51.142. Row 6 with distance 0
    // keeps its start point.
    const struct {
        int row;
        const char* xb;
        const char* yb;
    } first[] = {{3, "1086.603", "2050.000"}, {4, "1100.000", "2000.000"}, {5, "85.933", "51.142"},
                 {6, "1000.000", "2000.000"}};
    for (const auto& c : first) {
        EXPECT_EQ(r.DumpCell(0, c.row, 5), c.xb) << c.row;
        EXPECT_EQ(r.DumpCell(0, c.row, 6), c.yb) << c.row;
    }
    // Dump 1 follows the angle above 360 and dump 2 the unreadable one. Both keep rows 3 and 4
    // from the first run, while rows 5 and 6 gain no results.
    for (int dump : {1, 2}) {
        EXPECT_EQ(r.DumpCell(dump, 3, 5), "1086.603");
        EXPECT_EQ(r.DumpCell(dump, 4, 5), "1100.000");
        EXPECT_EQ(r.DumpCell(dump, 5, 5), "") << "nothing from the refused angle";
        EXPECT_EQ(r.DumpCell(dump, 6, 5), "") << "the run stops at its row";
        EXPECT_EQ(r.DumpCell(dump, 3, 4), "30°0′0″") << "no template over row 3";
    }
    // The refused text stays in its cell as typed.
    EXPECT_EQ(r.DumpCell(1, 5, 4), "400°0′0″");
    EXPECT_EQ(r.DumpCell(2, 5, 4), "30°45′x″");
    const QJsonArray messages = r.Messages();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0].toObject()["text"].toString(), "度填写得太给力了，大于360啊 写错了！！！");
    EXPECT_EQ(messages[1].toObject()["text"].toString(),
              "第5行第4列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！");
}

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
    EXPECT_EQ(messages[0].toObject()["text"].toString(), "保存文件失败！");
    EXPECT_EQ(messages[1].toObject()["text"].toString(), "文件已经被修改，是否保存？");
}

// A save written into the file itself that did not finish (the program
// killed, the power cut) leaves the complete copy where the user can find
// it; opening the file says so and offers the copy.
#include "platform/GridFile.h"
#include "platform/SafeFiles.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "support/FileTraps.h"
#include "support/KillSeed.h"
#include "toolframe/GridFileCommands.h"
#include "toolframe/ProgramState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int Rows = 40000;
constexpr int Columns = 8;

// A grid whose every cell tells which version it is.
void Fill(Sheet& sheet, const QString& version)
{
    const Sheet::UpdateBatch batch(sheet);
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Columns; ++c)
            sheet.SetText(r, c, QStringLiteral("%1 %2.%3").arg(version).arg(r).arg(c));
}

QString CopyBeside(const QString& path)
{
    return path + QStringLiteral(".保存前的副本");
}

const char OfferStart[] = "文件 %1 上次没有保存完，可能已经损坏。\n保存前的完整副本在 %2。";

}  // namespace

// Opening a file whose in-place save did not finish: the user is told and
// may open the complete copy, which the next save writes back over the
// damaged file before the copy goes; or keep the damaged file.
TEST(UnfinishedSave, OpeningTheFileOffersTheCompleteCopy)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    Sheet old(60, 10);
    old.SetText(3, 1, "the old grid");
    ASSERT_TRUE(SaveGridFile(old, CopyBeside(path)));
    PutBytes(path, "{\"format\": \"lanhe-grid\", \"vers");
    for (const int answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "open the copy" : "keep the damaged file");
        ScriptedUi ui;
        WindowFileState file;
        Sheet sheet(60, 10);
        ui.AnswerNextMessage(answer);
        LoadGridFileCommand(file, sheet, ui, nullptr, path, false);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.front().code, MessageCode::OpenCopyKeepDamaged);
        EXPECT_TRUE(ui.messages.front().text.startsWith(QString(OfferStart).arg(path, CopyBeside(path))));
        if (answer == MessageAnswer::No) {
            EXPECT_EQ(ui.messages.back().text, "打开文件失败！");
            EXPECT_EQ(file.currentFileName, "");
            EXPECT_TRUE(QFile::exists(CopyBeside(path)));
            continue;
        }
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(sheet.Text(3, 1), "the old grid");
        EXPECT_EQ(file.currentFileName, path);
        EXPECT_EQ(file.modified, 1);
        FileDialogSettings dialog;
        EXPECT_EQ(SaveGridFileCommand(file, sheet, ui, dialog, nullptr), 0);
        EXPECT_EQ(ui.messages.size(), 1u);  // no question: the damaged file is the window's
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"t.grd"});
        Sheet reopened(1, 1);
        EXPECT_TRUE(LoadGridFile(reopened, path));
        EXPECT_EQ(reopened.Text(3, 1), "the old grid");
    }
}

// The program killed at random moments of an in-place save (the file has a
// second link): opening the file then gives the old grid, the new one, or
// the offer of the complete copy, which holds the old grid. The moments
// come from a seed printed with every run; LANHE_KILL_SEED replays one.
TEST(UnfinishedSave, AKillAtAnyMomentOfAnInPlaceSaveLosesNoGrid)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.grd");
    Sheet old(Rows, Columns), next(Rows, Columns);
    Fill(old, "old");
    Fill(next, "new");

    ASSERT_TRUE(SaveGridFile(old, path));
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + "-link").constData()), 0);
    // How long one save takes here, to spread the kills over it and as
    // long again (the forked copy starts slower).
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(SaveGridFile(next, path));
    const qint64 length = std::max<qint64>(clock.elapsed(), 1);

    const quint32 used = KillSeed();
    QRandomGenerator moments(used);
    for (int k = 0; k < 6; ++k) {
        ASSERT_TRUE(SaveGridFile(old, path));
        const int at = static_cast<int>(moments.bounded(static_cast<int>(2 * length) + 1));
        SCOPED_TRACE("killed after " + std::to_string(at) + " ms of " + std::to_string(length) +
                     " (LANHE_KILL_SEED=" + std::to_string(used) + ")");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveGridFile(next, path);
            ::_exit(0);
        }
        QThread::msleep(static_cast<unsigned long>(at));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        ScriptedUi ui;
        WindowFileState file;
        Sheet sheet(60, 10);
        ui.AnswerNextMessage(MessageAnswer::Yes);
        LoadGridFileCommand(file, sheet, ui, nullptr, path, false);
        if (!ui.messages.empty()) {
            EXPECT_EQ(ui.messages.front().code, MessageCode::OpenCopyKeepDamaged);
            EXPECT_EQ(ui.messages.size(), 1u) << ui.messages.back().text.toStdString();
            EXPECT_EQ(sheet.Text(Rows, Columns), QStringLiteral("old %1.%2").arg(Rows).arg(Columns));
        } else {
            EXPECT_TRUE(sheet.Text(Rows, Columns).endsWith(QStringLiteral(" %1.%2").arg(Rows).arg(Columns)));
        }
        EXPECT_EQ(sheet.RowCount(), Rows);
        QFile::remove(CopyBeside(path));
    }
}

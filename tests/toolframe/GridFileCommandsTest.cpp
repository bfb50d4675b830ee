/*
 * Tests the grid file commands of the forward-calculation window through WindowFixture and
 * ScriptedUi. The ui's queued answers are taken by each message box, file dialog and progress a
 * command raises, in the order they are raised. Each test queues its answers, runs a command, then
 * checks the window's WindowFileState (modified flag and current file name), the grid and the
 * bytes on disk. Saves ask for a name only when none is held, opens first ask about unsaved
 * changes, and a failed, cancelled or refused step leaves file, grid and state as they were. The
 * root-only tests switch users with AsUser, and the last test injects another program's write
 * while a save runs.
 */
#include "control/ForwardCalcWindow.h"
#include "platform/GridFile.h"
#include "platform/ScriptedUi.h"
#include "toolframe/GridFileCommands.h"
#include "support/FileTraps.h"
#include "support/SettingsFolder.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {
// Text, code and caption, the three fields the scripted ui records for each message; the codes are
// compared as given.
const ShownMessage AskToSave{"文件已经被修改，是否保存？", 35, "询问"};
// A missing folder, in the user's words after the message.
const ShownMessage SaveFailed{"保存文件失败！\n文件或文件夹不存在", 16, "错误"};
const ShownMessage OpenFailed{"打开文件失败！", 16, "错误"};

// A fresh temporary folder and window for each test. file() is the forward-calculation entry of
// the state that holds the window's flag and name.
struct FileCommands : ::testing::Test {
    QTemporaryDir dir;
    WindowFixture<ForwardCalcWindow> f;
    WindowFileState& file() { return f.state.FileState(WindowKind::ForwardCalc); }
    QString path(const char* name) { return dir.filePath(QString::fromUtf8(name)); }
    // Start point 1000, 2000, distance 100 and a 30° bearing in row 3; typing these is what marks
    // the grid modified.
    void TypeExample()
    {
        f.Set(3, 1, "1000");
        f.Set(3, 2, "2000");
        f.Set(3, 3, "100");
        f.Set(3, 4, "30°0′0″");
    }
};
}  // namespace

TEST_F(FileCommands, TheTemplateIsNoChangeButTypingIs)
{
    // The window's template content alone leaves the flag at 0.
    EXPECT_EQ(file().modified, 0);
    TypeExample();
    EXPECT_EQ(file().modified, 1);
}

TEST_F(FileCommands, FirstSaveAsksForANameAndLaterSavesDoNot)
{
    TypeExample();
    // A cancelled name dialog saves nothing: no name is kept and the changes stay flagged.
    f.ui.CancelNextFileDialog();
    f.window->RunCommand("OnSaveSelected");
    EXPECT_EQ(file().currentFileName, "");
    EXPECT_EQ(file().modified, 1);

    f.ui.AnswerNextFileDialog(path("a.grd"));
    f.window->RunCommand("OnSaveSelected");
    EXPECT_EQ(f.ui.fileDialogs.back().title, "请输入欲保存到的文件名：");
    EXPECT_EQ(f.ui.fileDialogs.back().kind, 1);
    EXPECT_EQ(file().currentFileName, path("a.grd"));
    EXPECT_EQ(file().modified, 0);

    // With a name held, a later save writes straight to it and the dialog count stays at two.
    f.Set(4, 1, "5");
    f.window->RunCommand("OnSaveSelected");
    EXPECT_EQ(f.ui.fileDialogs.size(), 2u);
    EXPECT_EQ(file().modified, 0);
    EXPECT_TRUE(f.ui.sounds.isEmpty());
}

TEST_F(FileCommands, SavedGridLoadsBackIntoAFreshOpening)
{
    TypeExample();
    f.Run("OnComputeClicked");
    f.ui.AnswerNextFileDialog(path("a.grd"));
    f.Run("OnSaveSelected");

    // f.Open() reopens the window, so the load goes into a fresh grid.
    f.Open();
    f.ui.AnswerNextFileDialog(path("a.grd"));
    f.Run("OnOpenSelected");
    EXPECT_EQ(f.ui.fileDialogs.back().title, "请输入欲打开的文件名：");
    // Computed results survive the round trip: 1000 + 100·cos 30° = 1086.603 and 2000 + 100·sin
    // 30° = 2050.000, and the angle cell keeps its text.
    EXPECT_EQ(f.Text(3, 5), "1086.603");
    EXPECT_EQ(f.Text(3, 6), "2050.000");
    EXPECT_EQ(f.Text(3, 4), "30°0′0″");
    EXPECT_EQ(file().modified, 0);
}

TEST_F(FileCommands, ATruncatedFileIsRefusedAndChangesNothing)
{
    TypeExample();
    f.ui.AnswerNextFileDialog(path("a.grd"));
    f.Run("OnSaveSelected");
    QFile full(path("a.grd"));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    QFile cut(path("cut.grd"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Cutting off the last 10 bytes gives a file that must fail to load.
    cut.write(bytes.left(bytes.size() - 10));
    cut.close();

    f.Set(5, 1, "unsaved");
    // Answering No to the save question lets the open go ahead without saving the unsaved row.
    f.ui.AnswerNextMessage(MessageAnswer::No);
    f.ui.AnswerNextFileDialog(path("cut.grd"));
    f.Run("OnOpenSelected");
    EXPECT_EQ(f.ui.messages.back(), OpenFailed);
    EXPECT_EQ(f.Text(5, 1), "unsaved");
    EXPECT_EQ(file().modified, 1);
    // The window keeps the name of the file it last saved.
    EXPECT_EQ(file().currentFileName, path("a.grd"));
}

TEST_F(FileCommands, AFailedSaveKeepsTheChangesFlagged)
{
    TypeExample();
    // A folder that does not exist makes the write fail.
    f.ui.AnswerNextFileDialog(path("no/such/dir/a.grd"));
    f.Run("OnSaveSelected");
    EXPECT_EQ(f.ui.messages.back(), SaveFailed);
    EXPECT_EQ(file().modified, 1);
    EXPECT_EQ(file().currentFileName, "");

    // The next open still asks, and Yes with a failing save abandons the open.
    f.ui.AnswerNextMessage(MessageAnswer::Yes);
    f.ui.AnswerNextFileDialog(path("no/such/dir/b.grd"));
    f.Run("OnOpenSelected");
    // The first failed save comes first, then the question and the second failure.
    ASSERT_GE(f.ui.messages.size(), 3u);
    EXPECT_EQ(f.ui.messages[1], AskToSave);
    EXPECT_EQ(f.ui.messages[2], SaveFailed);
    EXPECT_EQ(f.ui.fileDialogs.size(), 2u) << "no open dialog after the failed save";
    EXPECT_EQ(f.Text(3, 1), "1000");
}

TEST_F(FileCommands, OpenAsksAboutChangesFirst)
{
    // One case per answer to the save question. File dialog outcomes are queued in order: the save
    // dialog when the answer is Yes, then the open dialog, which is cancelled. dialogs counts the
    // file dialogs shown.
    const struct {
        int answer;
        bool saveDialog;
        bool cancelSave;
        size_t dialogs;
    } cases[] = {
        {MessageAnswer::Cancel, false, false, 0},  // abandons the open
        {MessageAnswer::No, false, false, 1},      // straight to the open dialog
        {MessageAnswer::Yes, true, true, 1},       // the save dialog, cancelled: open abandoned
        {MessageAnswer::Yes, true, false, 2},      // saved, then the open dialog
    };
    for (const auto& c : cases) {
        WindowFixture<ForwardCalcWindow> g;
        g.Set(3, 1, "1");
        g.ui.AnswerNextMessage(c.answer);
        if (c.saveDialog && c.cancelSave)
            g.ui.CancelNextFileDialog();
        else if (c.saveDialog)
            g.ui.AnswerNextFileDialog(path("saved.grd"));
        // Always queued for the open dialog; when the open is abandoned it goes unused.
        g.ui.CancelNextFileDialog();
        g.Run("OnOpenSelected");
        ASSERT_EQ(g.ui.messages.size(), 1u);
        EXPECT_EQ(g.ui.messages[0], AskToSave);
        EXPECT_EQ(g.ui.fileDialogs.size(), c.dialogs) << c.answer;
    }
    // Unchanged grid: the dialog opens at once.
    WindowFixture<ForwardCalcWindow> g;
    g.Run("OnOpenSelected");
    EXPECT_TRUE(g.ui.messages.empty());
    EXPECT_EQ(g.ui.fileDialogs.size(), 1u);
}

TEST_F(FileCommands, AReopenedWindowAsksForANameAndLeavesTheLastJobAlone)
{
    TypeExample();
    f.ui.AnswerNextFileDialog(path("a.grd"));
    f.Run("OnSaveSelected");
    QFile saved(path("a.grd"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray job = saved.readAll();
    saved.close();

    // Closing and reopening drops the file name, so the next save asks for one, and, cancelled, it
    // leaves the earlier job's file as it was.
    f.window->close();
    f.Open();
    EXPECT_EQ(file().currentFileName, "");
    f.Set(3, 1, "7");
    f.ui.CancelNextFileDialog();
    f.Run("OnSaveSelected");
    ASSERT_EQ(f.ui.fileDialogs.size(), 2u);
    EXPECT_EQ(f.ui.fileDialogs.back().title, "请输入欲保存到的文件名：");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), job);
    EXPECT_EQ(file().modified, 1);
}

// A cancelled save or load changes nothing: the old file keeps its bytes,
// the grid its cells, the window its flag and name, and nothing is said.
TEST_F(FileCommands, CancelledSavesAndLoadsChangeNothing)
{
    // Enough rows and cells that the save's passes over the rows take three
    // steps each and the load's over the cells one each.
    const int rows = 3 * GridFileLimits::RowsPerProgress, cols = 8;
    static_assert(3 * GridFileLimits::RowsPerProgress * 8 > GridFileLimits::CellsPerProgress);
    f.grid().InsertRows(f.grid().RowCount(), rows - f.grid().RowCount());
    {
        // Inside the batch, every cell of rows 3 to rows across 8 columns is filled. The final
        // cell holds a marker that shows a complete load.
        const Sheet::UpdateBatch batch(f.grid());
        const QString filled = QStringLiteral("1.000");
        for (int r = 3; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c)
                f.Set(r, c, filled);
        f.Set(rows, cols, "last");
    }
    f.ui.AnswerNextFileDialog(path("big.grd"));
    f.window->RunCommand("OnSaveSelected");
    ASSERT_EQ(file().modified, 0);
    ASSERT_FALSE(f.ui.progresses.back().cancelled);
    // The file's bounds, the writing and the commit.
    const int saveSteps = f.ui.progresses.back().steps;
    ASSERT_EQ(saveSteps, 7);
    QFile saved(path("big.grd"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();

    f.Set(4, 1, "changed");
    // Cancelled at each step in turn. Each time, the old file keeps its bytes, the changes stay
    // flagged, and the folder holds only big.grd, so no partial output is left behind.
    for (int step = 1; step <= saveSteps; ++step) {
        f.ui.CancelNextProgressAt(step);
        f.window->RunCommand("OnSaveSelected");
        EXPECT_TRUE(f.ui.progresses.back().cancelled) << step;
        EXPECT_EQ(file().modified, 1) << step;
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), before) << step;
        saved.close();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"big.grd"}) << step;
    }

    // Cancelling the save the open question offered abandons the open.
    f.ui.AnswerNextMessage(MessageAnswer::Yes);
    f.ui.CancelNextProgressAt(1);
    f.window->RunCommand("OnOpenSelected");
    // Only the first save's name dialog has been shown, so the abandoned open never asked for a
    // file.
    EXPECT_EQ(f.ui.fileDialogs.size(), 1u);

    // A fresh window with one typed cell; each cancelled load must leave its content, its row
    // count and its flag intact.
    f.Open();
    f.Set(3, 1, "typed");
    const SheetCell typed = f.grid().Cell(3, 1);
    const int rowsBefore = f.grid().RowCount();
    // Checking the document, making the cells, reading them and the end,
    // just before the grid is replaced.
    const int loadSteps = 4;
    for (int step = 1; step <= loadSteps; ++step) {
        f.ui.CancelNextProgressAt(step);
        f.ui.AnswerNextMessage(MessageAnswer::No);
        f.ui.AnswerNextFileDialog(path("big.grd"));
        f.window->RunCommand("OnOpenSelected");
        EXPECT_TRUE(f.ui.progresses.back().cancelled) << step;
        EXPECT_EQ(f.grid().Cell(3, 1), typed) << step;
        EXPECT_EQ(f.grid().RowCount(), rowsBefore) << step;
        EXPECT_EQ(file().modified, 1) << step;
    }
    EXPECT_EQ(f.ui.messages.size(), 1u + loadSteps);  // the open questions, no failure
    f.ui.AnswerNextMessage(MessageAnswer::No);
    f.ui.AnswerNextFileDialog(path("big.grd"));
    f.window->RunCommand("OnOpenSelected");
    // Not cancelled, the load takes the same four steps and brings in the marker cell.
    EXPECT_EQ(f.ui.progresses.back().steps, loadSteps);
    EXPECT_EQ(f.Text(rows, cols), "last");
    EXPECT_EQ(file().modified, 0);
}

// Before a save replaces the file the window opened it checks what is
// there: the user's read-only file and another user's file in a shared
// sticky folder are refused by name, and another name is asked for; a file
// another program changed since is replaced only when the user says so.
TEST_F(FileCommands, ASaveRefusesOrAsksBeforeItReplacesAFileItMustNot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's file, and a save as another user, need root";
    // 0755 keeps the temporary folder open for the other user the saves run as.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // Builds a meddle step that gives a file to owner, both user and group, with the given mode.
    const auto chown = [](uid_t owner, mode_t mode) {
        return [=](const QString& path) {
            const QByteArray at = QFile::encodeName(path);
            ASSERT_EQ(::chown(at.constData(), owner, owner), 0);
            ASSERT_EQ(::chmod(at.constData(), mode), 0);
        };
    };
    const auto rewrite = [](const QString& path) { PutBytes(path, "another program's own version"); };
    const QString changed = "文件 %1 在打开或上次保存之后已被其他程序修改。\n要覆盖它，还是另存为其他文件？";
    // The cases are a read-only file owned by OtherUser, who saves it, and a file owned by another
    // user in a sticky shared folder. Then comes a file rewritten after opening, answered with
    // each of the three choices. Root saves in every case but the first.
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t saver;
        std::function<void(const QString&)> meddle;  // after the window opened the file
        ShownMessage told;                           // %1: the file
        int answer;                                  // to the question, if one is asked
        const char* otherName;                       // given in the save dialog; null: cancelled
        bool replaced;
    } cases[] = {
        {"the user's read-only file", 0777, OtherUser, chown(OtherUser, 0444),
         {"保存文件失败！\n文件 %1 是只读的\n请另存为其他文件名。", 16, "错误"}, 0, "b.grd", false},
        {"a file planted in a sticky shared folder", 01777, 0, chown(12345, 0666),
         {"保存文件失败！\n不能写入其他用户在共享文件夹中的文件 %1\n请另存为其他文件名。", 16, "错误"}, 0, nullptr,
         false},
        {"changed on disk, 取消", 0777, 0, rewrite, {changed, 51, "询问"}, MessageAnswer::Cancel, nullptr, false},
        {"changed on disk, 覆盖", 0777, 0, rewrite, {changed, 51, "询问"}, MessageAnswer::Yes, nullptr, true},
        {"changed on disk, 另存为", 0777, 0, rewrite, {changed, 51, "询问"}, MessageAnswer::No, "b.grd", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A numbered folder per case, each with its own mode, so cases never share a file.
        const QString folder = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folderMode), 0);
        const QString opened = folder + "/a.grd";
        WindowFixture<ForwardCalcWindow> g;
        g.Set(3, 1, "1000");
        g.ui.AnswerNextFileDialog(opened);
        // Saved once and opened again, so the window holds opened as its own file before meddle
        // changes it.
        g.Run("OnSaveSelected");
        g.Open();
        g.ui.AnswerNextFileDialog(opened);
        g.Run("OnOpenSelected");
        c.meddle(opened);
        // The bytes after meddling, which a save that must not replace the file has to leave as
        // they are.
        const QByteArray there = BytesOf(opened);

        g.Set(4, 1, "ours");
        g.ui.messages.clear();
        g.ui.AnswerNextMessage(c.answer);
        if (c.otherName)
            g.ui.AnswerNextFileDialog(folder + "/" + c.otherName);
        else
            g.ui.CancelNextFileDialog();
        {
            // The save runs as saver only inside this scope.
            AsUser saver(c.saver, c.saver);
            ASSERT_TRUE(saver.Ok());
            g.Run("OnSaveSelected");
        }
        ASSERT_FALSE(g.ui.messages.empty()) << c.name;
        ShownMessage told = c.told;
        told.text = told.text.arg(opened);
        EXPECT_EQ(g.ui.messages.front(), told) << c.name;
        const WindowFileState& state = g.state.FileState(WindowKind::ForwardCalc);
        EXPECT_EQ(BytesOf(opened).contains("ours"), c.replaced) << c.name;
        if (!c.replaced) {
            EXPECT_EQ(BytesOf(opened), there) << c.name;
        }
        // Where the window should point now: the opened file if it was replaced, the other name if
        // one was given, otherwise nowhere new. In that last case the window keeps opened and its
        // changes flagged.
        const QString savedTo = c.replaced ? opened : c.otherName ? folder + "/" + c.otherName : QString();
        EXPECT_EQ(state.modified, savedTo.isEmpty() ? 1 : 0) << c.name;
        EXPECT_EQ(state.currentFileName, savedTo.isEmpty() ? opened : savedTo) << c.name;
        if (c.otherName) {
            EXPECT_TRUE(BytesOf(savedTo).contains("ours")) << c.name;
        }
    }
}

// The user's own file in a folder they may not write is written in place,
// with the complete copy in their settings folder meanwhile. Where that
// folder takes no copy either, the read-only folder is named and another
// name asked for.
TEST_F(FileCommands, TheUsersFileInAFolderTheyMayNotWriteIsSaved)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a save as another user needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const struct {
        const char* name;
        mode_t settingsMode;
        bool saved;
    } cases[] = {
        {"the copy in the settings folder", 0755, true},
        {"a settings folder that takes no copy", 0555, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString("folder%1").arg(++n));
        const QString home = dir.filePath(QString("home%1").arg(n));
        const QString opened = folder + "/f.grd";
        ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(home + "/lanhe-read-only"));
        WindowFixture<ForwardCalcWindow> g;
        g.Set(3, 1, "1000");
        g.ui.AnswerNextFileDialog(opened);
        g.Run("OnSaveSelected");
        // After the first save, the file, the home and its settings folder pass to OtherUser, and
        // the file's folder becomes 0555. OtherUser then owns the file but may not create files
        // beside it.
        for (const QString& path : {opened, home, home + "/lanhe-read-only"})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), OtherUser, OtherUser), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        // 0755 lets the settings folder take the copy; 0555 refuses it.
        ASSERT_EQ(::chmod(QFile::encodeName(home + "/lanhe-read-only").constData(), c.settingsMode), 0);
        const QByteArray there = BytesOf(opened);
        g.Set(4, 1, "ours");
        g.ui.CancelNextFileDialog();
        {
            // The settings folder points into home for this scope, and the save runs as OtherUser.
            SettingsFolderAt settings(QFile::encodeName(home), "lanhe-read-only");
            AsUser user(OtherUser, OtherUser);
            ASSERT_TRUE(user.Ok());
            g.Run("OnSaveSelected");
        }
        const WindowFileState& state = g.state.FileState(WindowKind::ForwardCalc);
        EXPECT_EQ(BytesOf(opened).contains("ours"), c.saved);
        EXPECT_EQ(state.modified, c.saved ? 0 : 1);
        // Neither case may leave a temporary or hidden file beside f.grd, nor a leftover copy in
        // the settings folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"f.grd"});
        EXPECT_EQ(QDir(home + "/lanhe-read-only/保存前的副本").entryList(QDir::Files | QDir::Hidden), QStringList());
        if (c.saved) {
            EXPECT_TRUE(g.ui.messages.empty());
            continue;
        }
        EXPECT_EQ(BytesOf(opened), there);
        ASSERT_EQ(g.ui.messages.size(), 1u);
        const QString told = "保存文件失败！\n文件夹 " + folder + " 是只读的，保存前的副本也不能放入 " + home +
                             "/lanhe-read-only/保存前的副本：权限被拒绝\n请另存为其他文件名。";
        EXPECT_EQ(g.ui.messages[0].text.toStdString(), told.toStdString());
        EXPECT_EQ(g.ui.fileDialogs.back().title, "请输入欲保存到的文件名：");
    }
}

// A save written in place that fails or is cancelled puts the old bytes
// back, which gives the file a new time: the window keeps that version as
// its own, so the next save does not ask about another program's change.
TEST_F(FileCommands, AFailedSaveInPlaceLeavesTheFileTheWindowsOwn)
{
    TypeExample();
    f.ui.AnswerNextFileDialog(path("t.grd"));
    f.window->RunCommand("OnSaveSelected");
    // A hard link to the saved file. A save written in place changes what the link shows, while a
    // new file renamed over t.grd would not.
    ASSERT_EQ(::link(QFile::encodeName(path("t.grd")).constData(), QFile::encodeName(path("t-link.grd")).constData()),
              0);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "failed");
        const QByteArray before = BytesOf(path("t.grd"));
        // A long cell makes the new content larger than the old file: 4000 characters for the
        // cancel, and 8000 to exceed the size limit below.
        f.Set(5, 1, QString(cancel ? 4000 : 8000, 'x'));
        f.ui.messages.clear();
        if (cancel) {
            // Cancelled at the last step of the previous save's step count.
            f.ui.CancelNextProgressAt(f.ui.progresses.back().steps);
            f.window->RunCommand("OnSaveSelected");
        } else {
            // Lets only the old size plus 100 bytes be written, which the 8000 characters exceed,
            // so the write is expected to fail.
            FileSizeLimit limit(before.size() + 100);
            f.window->RunCommand("OnSaveSelected");
        }
        EXPECT_EQ(BytesOf(path("t.grd")), before);
        EXPECT_EQ(f.ui.messages.size(), cancel ? 0u : 1u) << (f.ui.messages.empty() ? "" : f.ui.messages[0].text.toStdString());
        f.ui.messages.clear();
        f.Set(6, 1, "saved");
        // The next save must raise no question about another program's change, and it must reach
        // the link, showing it was written in place.
        f.window->RunCommand("OnSaveSelected");
        EXPECT_TRUE(f.ui.messages.empty()) << f.ui.messages.front().text.toStdString();
        EXPECT_TRUE(BytesOf(path("t-link.grd")).contains("saved"));
        EXPECT_EQ(file().modified, 0);
        // Emptied and saved again so that the next round starts from the small saved file.
        f.Set(6, 1, "");
        f.window->RunCommand("OnSaveSelected");
    }
}

namespace {
// Scripted answers, with another program's write at the first step of the
// next long work.
struct MeddledUi : ScriptedUi {
    // Run once, at the first Step of the next progress started.
    std::function<void()> meddle;
    // Wraps each progress. The pending meddle moves into it, so only the next long task sees it.
    std::unique_ptr<Progress> StartProgress(QWidget* parent, const QString& text, int total) override
    {
        struct Meddled : Progress {
            std::unique_ptr<Progress> inner;
            std::function<void()> meddle;
            bool Step(int done) override
            {
                if (meddle)
                    std::exchange(meddle, nullptr)();
                return inner->Step(done);
            }
        };
        auto progress = std::make_unique<Meddled>();
        progress->inner = ScriptedUi::StartProgress(parent, text, total);
        progress->meddle = std::exchange(meddle, nullptr);
        return progress;
    }
};
}  // namespace

// A file another program makes at the new file's name while the save runs
// is never replaced unasked: the save asks as for a file changed on disk.
TEST_F(FileCommands, AFileMadeAtTheNewNameMeanwhileIsReplacedOnlyWhenTheUserSaysSo)
{
    // Each answer gets its own target name, so the first round's file is not already there in the
    // second.
    for (const int answer : {MessageAnswer::Cancel, MessageAnswer::Yes}) {
        SCOPED_TRACE(answer == MessageAnswer::Yes ? "覆盖" : "取消");
        const QString target = path(answer == MessageAnswer::Yes ? "yes.grd" : "cancel.grd");
        MeddledUi ui;
        // Called directly with a bare state, a 60x10 sheet, dialog settings and no parent widget,
        // so no window takes part.
        WindowFileState state;
        Sheet sheet(60, 10);
        sheet.SetText(3, 1, "ours");
        state.modified = 1;
        FileDialogSettings dialog;
        ui.AnswerNextFileDialog(target);
        ui.AnswerNextMessage(answer);
        // The other program's write lands after the name is chosen, at the save's first progress
        // step.
        ui.meddle = [&] { PutBytes(target, "another program's"); };
        SaveGridFileCommand(state, sheet, ui, dialog, nullptr);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0], (ShownMessage{"文件 " + target + " 在打开或上次保存之后已被其他程序修改。\n要覆盖它，还是另存为其他文件？",
                                                MessageCode::OverwriteSaveAsCancel, "询问"}));
        // Only Yes replaces the file. Cancel leaves the other program's bytes, keeps the changes
        // flagged and takes no name.
        EXPECT_EQ(BytesOf(target).contains("ours"), answer == MessageAnswer::Yes);
        EXPECT_EQ(state.modified, answer == MessageAnswer::Yes ? 0 : 1);
        EXPECT_EQ(state.currentFileName, answer == MessageAnswer::Yes ? target : QString());
    }
}

// Every kind of file the program writes, written where the write fails, or
// where a pipe or another user's link stands in the file's place.
#include "control/ForwardCalcWindow.h"
#include "drivers/standins/DrawingProgram.h"
#include "drivers/standins/Standins.h"
#include "drivers/standins/XlsxModule.h"
#include "platform/GridFile.h"
#include "platform/Pictures.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "shell/MainWindow.h"
#include "shell/RippleLink.h"
#include "support/FileTraps.h"
#include "support/FuseDisks.h"
#include "support/SettingsFolder.h"
#include "support/WindowFixture.h"
#include "toolframe/GridFileCommands.h"
#include "toolframe/ProgramState.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

namespace {

struct Outcome {
    bool written;
    QString said;  // what the user was told, if anything
};

// The folder's files and their bytes.
std::map<QString, QByteArray> Contents(const QString& folder)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFileInfo(path).fileName() != ".filler")
            files[path] = BytesOf(path);
    }
    return files;
}

// One program run's writers: each writes its file into a folder, version 1
// first (where it may succeed), then version 2 (which must fail).
struct Writers {
    ScriptedUi ui;
    WindowFixture<ForwardCalcWindow> tool;
    ProgramState launcherState;
    AutomationObject drawing;

    Writers() { SetStandinMessages(&ui); }
    ~Writers()
    {
        SetStandinMessages(nullptr);
        DrawingProgram::EndRunningInstance();
        DrawingProgram::Unregister();
        DrawingProgram::SetOutputFolder(QString());
    }

    QString LastMessage(std::size_t before) const
    {
        return ui.messages.size() > before ? ui.messages.back().text : QString();
    }

    Outcome Grid(const QString& folder, int version)
    {
        WindowFileState& file = tool.state.FileState(WindowKind::ForwardCalc);
        Sheet& sheet = tool.grid();
        for (int r = 3; r <= 60; ++r)
            for (int c = 1; c <= 8; ++c)
                sheet.SetText(r, c, QString("%1.%2%3").arg(version * 1000 + r).arg(c).arg(version));
        file.currentFileName = folder + "/t.grd";
        const std::size_t before = tool.ui.messages.size();
        SaveGridFileCommand(file, sheet, tool.ui, tool.window->FileDialog(), nullptr);
        const QString said = tool.ui.messages.size() > before ? tool.ui.messages.back().text : QString();
        return {file.modified == 0 && said.isEmpty(), said};
    }

    Outcome Picture(const QString& folder, int version)
    {
        if (version == 2) {
            tool.Set(3, 1, "1000");
            tool.Set(3, 2, "2000");
            tool.Set(3, 3, "100");
            tool.Set(3, 4, "30°0′0″");
            tool.Run("OnComputeClicked");
            tool.Run("OnDrawClicked");
        }
        tool.ui.AnswerNextFileDialog(folder + "/figure.bmp");
        tool.Run("OnSavePictureClicked");
        const QString said = tool.ui.messages.back().text;
        return {said == "成功保存了文件", said};
    }

    Outcome Drawing(const QString& folder, int version)
    {
        if (version == 1) {
            DrawingProgram::SetOutputFolder(folder);
            DrawingProgram::Register();
            drawing = AutomationRegistry::Create("Autocad.Application.16");
        }
        const AutomationObject space = drawing.Get("ActiveDocument").ToObject().Get("ModelSpace").ToObject();
        for (int i = 0; i < 60 * version; ++i)
            space.Call("AddLine", {AutomationVariant::DoubleArray({0, 0, 0}),
                                   AutomationVariant::DoubleArray({double(i), 1, 0})});
        const std::size_t before = ui.messages.size();
        const bool ok = !drawing.Call("ZoomExtents").IsError();
        return {ok && WrittenStandinFiles().contains(folder + "/Drawing1.dxf"), LastMessage(before)};
    }

    Outcome Workbook(const QString& folder, int version)
    {
        SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
        for (int r = 1; r <= 40 * version; ++r)
            book.ActiveSheet()->SetText(r, 1, QString("K0+%1.000").arg(r * 20));
        QString why;
        return {WriteWorkbookFile(book, folder + "/工作簿1.xlsx", &why), why};
    }

    // The library is ours only once it holds our bytes: the old file is a
    // stale one the launcher must replace.
    Outcome Library(const QString& folder, int version)
    {
        const QString privateFolder = folder + "/ripple";
        if (version == 1) {
            QDir().mkpath(privateFolder);
            ::chmod(QFile::encodeName(privateFolder).constData(), 0700);
            PutBytes(privateFolder + "/" + RippleLink::FileName, "a stale library");
            return {true, {}};
        }
        return {RippleLink::Install(privateFolder) != nullptr, {}};
    }

    Outcome Marker(const QString& folder, int version)
    {
        const QString marker = folder + "/a";
        if (version == 1) {
            PutBytes(marker, QByteArray("\x02\x00\x00\x00", 4));
            return {true, {}};
        }
        // The marker goes to the user's settings folder: here, the folder.
        const QFileInfo info(folder);
        SettingsFolderAt settings(QFile::encodeName(info.absolutePath()), info.fileName());
        MainWindow launcher(launcherState, ui);
        launcher.OnHideRippleSelected();
        return {BytesOf(marker) == QByteArray("\x01\x00\x00\x00", 4), {}};
    }
};

struct FileKind {
    const char* name;
    Outcome (Writers::*write)(const QString& folder, int version);
    const char* told;  // the message's first line, where the user is told
};

const FileKind Kinds[] = {
    {"grid file", &Writers::Grid, "保存文件失败！"},
    {"picture", &Writers::Picture, "保存失败"},
    {"drawing", &Writers::Drawing, "图形文件写入失败！"},
    {"workbook", &Writers::Workbook, ""},
    {"ripple library", &Writers::Library, nullptr},
    {"ripple marker", &Writers::Marker, nullptr},
};

}  // namespace

// A write that fails, because the disk is full or the file may grow no
// further, is reported as a failure, the old file keeps every byte and no
// file is left behind.
TEST(SavedFiles, AWriteThatFailsLosesNothingForEveryKindOfFile)
{
    SmallDisk disk(2 << 20);
    if (!disk.Ready())
        GTEST_SKIP() << disk.Why();
    const struct {
        const char* name;
        bool fullDisk;
        QString reason;
    } traps[] = {{"no byte left on the disk", true, "磁盘空间不足"},
                 {"a write past the size the system allows", false, "文件超过了允许的大小"}};
    for (const auto& trap : traps) {
        Writers writers;
        const QString root = disk.Path(trap.fullDisk ? "full" : "limited");
        for (const FileKind& kind : Kinds) {
            QDir().mkpath(root + "/" + kind.name);
            ASSERT_TRUE((writers.*kind.write)(root + "/" + kind.name, 1).written) << kind.name;
        }
        const auto before = Contents(root);
        std::unique_ptr<FileSizeLimit> limit;
        if (trap.fullDisk)
            disk.FillLeaving(0);
        else
            limit = std::make_unique<FileSizeLimit>(3);
        for (const FileKind& kind : Kinds) {
            const Outcome outcome = (writers.*kind.write)(root + "/" + kind.name, 2);
            EXPECT_FALSE(outcome.written) << trap.name << ": " << kind.name;
            if (kind.told) {
                EXPECT_TRUE(outcome.said.startsWith(kind.told)) << trap.name << ": " << kind.name;
                EXPECT_TRUE(outcome.said.endsWith(trap.reason)) << trap.name << ": " << kind.name;
            }
        }
        limit.reset();
        EXPECT_EQ(Contents(root), before) << trap.name;
        QFile::remove(disk.Path(".filler"));
    }
}

// The cases as they were met: a 7.6 KB grid onto a disk with 4 KiB left
// keeps the old file and the changes flag; a new drawing with no byte free
// is neither listed nor left behind.
TEST(SavedFiles, AFullDiskIsReportedAndNothingIsListedAsWritten)
{
    SmallDisk disk;
    if (!disk.Ready())
        GTEST_SKIP() << disk.Why();
    Writers writers;
    ASSERT_TRUE(writers.Grid(disk.Folder(), 1).written);
    const QByteArray old = BytesOf(disk.Path("t.grd"));
    ASSERT_GT(old.size(), 7600);
    disk.FillLeaving(4096);
    EXPECT_EQ(writers.Grid(disk.Folder(), 2).said, "保存文件失败！\n磁盘空间不足");
    EXPECT_EQ(writers.tool.state.FileState(WindowKind::ForwardCalc).modified, 1);
    EXPECT_EQ(BytesOf(disk.Path("t.grd")), old);

    disk.FillLeaving(0);
    EXPECT_FALSE(writers.Drawing(disk.Folder(), 1).written);
    EXPECT_FALSE(WrittenStandinFiles().contains(disk.Path("Drawing1.dxf")));
    EXPECT_EQ(disk.Names(), QStringList{"t.grd"});
    EXPECT_TRUE(writers.ui.messages.back().text.endsWith("磁盘空间不足"));
}

// A pipe where a file is expected is neither waited on nor replaced: every
// path returns at once and says so or goes around it.
TEST(SavedFiles, PipesInAFilesPlaceNeitherHangNorAreReplaced)
{
    QTemporaryDir dir;
    Writers writers;
    const QString pipe = dir.filePath("pipe");
    ASSERT_TRUE(MakePipe(pipe));
    QDir().mkpath(dir.filePath("ripple"));
    ::chmod(QFile::encodeName(dir.filePath("ripple")).constData(), 0700);
    ASSERT_TRUE(MakePipe(dir.filePath("ripple/") + RippleLink::FileName));
    const struct {
        const char* name;
        std::function<bool()> behaves;
    } cases[] = {
        {"a workbook import of a pipe",
         [&] {
             QString why;
             return !ReadWorkbookFile(pipe, &why) && !why.isEmpty();
         }},
        {"a workbook written onto a pipe",
         [&] {
             QString why;
             return !WriteWorkbookFile(SpreadsheetWorkbook::New(), pipe, &why) && IsPipe(pipe);
         }},
        {"a picture saved onto a pipe",
         [&] {
             writers.tool.ui.AnswerNextFileDialog(pipe);
             writers.tool.Run("OnSavePictureClicked");
             return writers.tool.ui.messages.back().text == "保存失败\n这不是普通文件（是管道、设备或文件夹）" &&
                    IsPipe(pipe);
         }},
        {"a pipe in the launcher picture's place", [&] { return ReadPicture(pipe, "BMP").isNull(); }},
        {"a pipe in the ripple library's place",
         [&] {
             // The private folder is the program's own: what is there is replaced.
             return RippleLink::Install(dir.filePath("ripple")) != nullptr &&
                    !IsPipe(dir.filePath("ripple/") + RippleLink::FileName);
         }},
        {"a pipe in place of the drawing the program wrote",
         [&] {
             writers.Drawing(dir.filePath("drawings"), 1);
             QFile::remove(dir.filePath("drawings/Drawing1.dxf"));
             MakePipe(dir.filePath("drawings/Drawing1.dxf"));
             // The file is no longer the program's: the drawing goes on in a new one.
             return writers.Drawing(dir.filePath("drawings"), 2).said.isEmpty() &&
                    IsPipe(dir.filePath("drawings/Drawing1.dxf")) &&
                    WrittenStandinFiles().contains(dir.filePath("drawings/Drawing2.dxf"));
         }},
    };
    for (const auto& c : cases) {
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(c.behaves()) << c.name;
        EXPECT_LT(timer.elapsed(), 5000) << c.name;
    }
}

// A link to the user's own file: in a shared sticky folder another user's
// link is refused by every writer into a chosen folder, naming the link; the
// marker's link is replaced, never written through.
TEST(SavedFiles, LinksAreFollowedOnlyWhereTheKernelWould)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user can only be made by root";
    QTemporaryDir dir;
    Writers writers;
    const QString shared = dir.filePath("shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString victim = dir.filePath("victim");
    const QByteArray precious("the user's own file");
    PutBytes(victim, precious);
    const QString refusal = "不能跟随其他用户在共享文件夹中建立的符号链接 " + shared;
    const struct {
        const char* name;
        QString link;
        std::function<QString()> write;  // what the user is told
    } cases[] = {
        {"a grid saved through the link", "/t.grd",
         [&] { return writers.Grid(shared, 1).said; }},
        {"a picture saved through the link", "/figure.bmp",
         [&] { return writers.Picture(shared, 1).said; }},
        {"a workbook written through the link", "/工作簿1.xlsx",
         [&] { return writers.Workbook(shared, 1).said; }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(MakeLinkOwnedBy(victim, shared + c.link, OtherUser)) << c.name;
        EXPECT_TRUE(c.write().endsWith(refusal + c.link)) << c.name;
        EXPECT_EQ(BytesOf(victim), precious) << c.name;
        EXPECT_TRUE(QFileInfo(shared + c.link).isSymLink()) << c.name;
    }
    ASSERT_TRUE(QDir().mkpath(dir.filePath("marker")));
    ASSERT_TRUE(QFile::link(victim, dir.filePath("marker/a")));
    EXPECT_TRUE(writers.Marker(dir.filePath("marker"), 2).written);
    EXPECT_EQ(BytesOf(victim), precious);
}

namespace {

// The file a writer left is whole: the grid loads, the picture reads, the
// drawing ends with its end-of-file marker, the workbook reads back.
bool Whole(const QString& kind, const QString& path)
{
    if (kind == "grid file") {
        Sheet sheet(1, 1);
        return LoadGridFile(sheet, path) && sheet.Text(60, 8) == "2060.82";
    }
    if (kind == "picture")
        return !ReadPicture(path, "BMP").isNull();
    if (kind == "drawing")
        return BytesOf(path).endsWith("EOF\r\n");
    QString why;
    const std::optional<SpreadsheetWorkbook> book = ReadWorkbookFile(path, &why);
    return book && book->sheets[0].cells.rbegin()->first.first == 80;
}

// What each writer's second version names.
const std::map<QString, QString> WrittenName = {
    {"grid file", "t.grd"}, {"picture", "figure.bmp"}, {"drawing", "Drawing1.dxf"}, {"workbook", "工作簿1.xlsx"}};

// Anything but the writers' own files: a temporary or a copy left behind.
QStringList Leftovers(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const auto& [kind, name] : WrittenName)
        names.removeAll(name);
    return names;
}

}  // namespace

// Each writer writes a new file and then writes it again on every kind of
// disk it may meet: a USB stick's exFAT or FAT (no unnamed files, no hard
// links, no modes), a small tmpfs, and a folder the user may not write
// holding the user's own files. Each time the whole file is written and
// nothing is left beside it.
TEST(SavedFiles, EveryWriterWritesTheWholeFileOnEveryKindOfDisk)
{
    SmallDisk tmpfs(8 << 20);
    QTemporaryDir plain;
    const struct {
        const char* name;
        std::function<QString(QString& folder)> prepare;  // why the disk cannot be had here
        bool readOnlyFolder;
        const char* refusesName = "";  // the writer whose file's name the disk does not take
    } disks[] = {
        {"exFAT through FUSE",
         [](QString& folder) {
             FuseDisk& disk = FuseDisk::Of(FuseDisk::ExFat);
             folder = disk.Ready() ? disk.NewFolder("writers") : QString();
             return disk.Why();
         },
         false},
        {"FAT through FUSE",
         [](QString& folder) {
             FuseDisk& disk = FuseDisk::Of(FuseDisk::Fat);
             folder = disk.Ready() ? disk.NewFolder("writers") : QString();
             return disk.Why();
         },
         false, "workbook"},
        {"a small tmpfs",
         [&](QString& folder) {
             folder = tmpfs.Path("writers");
             QDir().mkpath(folder);
             return QString(tmpfs.Why());
         },
         false},
        {"the user's files in a folder they may not write",
         [&](QString& folder) {
             folder = plain.filePath("read-only");
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(plain.path()).constData(), 0755);
             return ::geteuid() == 0 ? QString() : QString("writing as another user needs root");
         },
         true},
    };
    QStringList skipped;
    for (const auto& disk : disks) {
        SCOPED_TRACE(disk.name);
        QString folder;
        const QString why = disk.prepare(folder);
        if (folder.isEmpty() || !why.isEmpty()) {
            skipped << QString("%1: %2").arg(disk.name, why);
            continue;
        }
        Writers writers;
        for (const FileKind& kind : Kinds)
            if (WrittenName.count(kind.name)) {
                const Outcome first = (writers.*kind.write)(folder, 1);
                if (QString(kind.name) == disk.refusesName)
                    EXPECT_EQ(first.said, "磁盘不接受文件名 " + WrittenName.at(kind.name));
                else
                    EXPECT_TRUE(first.written) << kind.name << ": " << first.said.toStdString();
            }
        // The user's own files stay theirs to write; their folder does not.
        std::unique_ptr<SettingsFolderAt> settings;
        std::unique_ptr<AsUser> user;
        if (disk.readOnlyFolder) {
            const QString home = plain.filePath("home");
            QDir().mkpath(home);
            ::chown(QFile::encodeName(home).constData(), OtherUser, OtherUser);
            for (const QString& name : QDir(folder).entryList(QDir::Files))
                ::chown(QFile::encodeName(folder + "/" + name).constData(), OtherUser, OtherUser);
            ::chmod(QFile::encodeName(folder).constData(), 0555);
            settings = std::make_unique<SettingsFolderAt>(QFile::encodeName(home), "lanhe-saved-files");
            user = std::make_unique<AsUser>(OtherUser, OtherUser);
            ASSERT_TRUE(user->Ok());
        }
        for (const FileKind& kind : Kinds) {
            if (!WrittenName.count(kind.name) || QString(kind.name) == disk.refusesName)
                continue;
            const Outcome second = (writers.*kind.write)(folder, 2);
            EXPECT_TRUE(second.written) << kind.name << ": " << second.said.toStdString();
            EXPECT_TRUE(Whole(kind.name, folder + "/" + WrittenName.at(kind.name))) << kind.name;
        }
        user.reset();
        EXPECT_EQ(Leftovers(folder).join(' ').toStdString(), "");
        if (disk.readOnlyFolder) {
            EXPECT_EQ(Leftovers(plain.filePath("home/lanhe-saved-files/保存前的副本")), QStringList());
        }
    }
    if (!skipped.isEmpty())
        std::cout << "[  SKIPPED ROWS ] " << skipped.join("; ").toStdString() << std::endl;
}

#include "platform/SafeFiles.h"
#include "support/FileTraps.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QByteArray OldBytes("the user's old file\n");

// What a failed replacement must leave: the old bytes, no other name.
void ExpectUntouched(const QString& folder, const QString& target, const QStringList& before, const char* name)
{
    EXPECT_EQ(BytesOf(target), OldBytes) << name;
    QStringList now = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    now.removeAll(".filler");
    EXPECT_EQ(now, before) << name;
}

}  // namespace

// A write that fails anywhere (the disk fills, the file outgrows what the
// system allows) never replaces the old file and leaves nothing behind.
TEST(SafeFiles, AWriteThatFailsKeepsTheOldFileAndSaysWhy)
{
    SmallDisk disk;
    if (!disk.Ready())
        GTEST_SKIP() << disk.Why();
    PutBytes(disk.Path("t.grd"), OldBytes);
    disk.FillLeaving(4096);
    const QByteArray grid(7600, 'g');
    const struct {
        const char* name;
        std::function<bool(QString*)> write;
        QString reason;
    } cases[] = {
        {"a 7.6 KB file onto a disk with 4 KiB left",
         [&](QString* why) { return ReplaceFile(disk.Path("t.grd"), grid, why); }, "磁盘空间不足"},
        {"a file past the size the system allows",
         [&](QString* why) {
             FileSizeLimit limit(100);
             return ReplaceFile(disk.Path("t.grd"), QByteArray(200, 'x'), why);
         },
         "文件超过了允许的大小"},
        {"writes in pieces, the last one failing",
         [&](QString* why) {
             FileReplacement file(disk.Path("t.grd"));
             for (int i = 0; i < 4; ++i)
                 file.Write(QByteArray(2048, 'p'));
             const bool ok = file.Commit();
             *why = file.Why();
             return ok;
         },
         "磁盘空间不足"},
    };
    const QStringList before = disk.Names();
    for (const auto& c : cases) {
        QString why;
        EXPECT_FALSE(c.write(&why)) << c.name;
        EXPECT_EQ(why, c.reason) << c.name;
        ExpectUntouched(disk.Folder(), disk.Path("t.grd"), before, c.name);
    }
    // With room again the same write goes through.
    QFile::remove(disk.Path(".filler"));
    EXPECT_TRUE(ReplaceFile(disk.Path("t.grd"), grid, nullptr));
    EXPECT_EQ(BytesOf(disk.Path("t.grd")), grid);
    EXPECT_EQ(disk.Names(), before);
}

// A pipe, a device or a folder where a file is expected: reads return at
// once without reading, writes refuse and leave the node as it was.
TEST(SafeFiles, SpecialFilesAreNeitherWaitedOnNorReplaced)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe");
    ASSERT_TRUE(MakePipe(pipe));
    ASSERT_TRUE(QFile::link(pipe, dir.filePath("pipe-link")));
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("null-link")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const struct {
        const char* name;
        QString path;
    } special[] = {
        {"a pipe with no writer", pipe},
        {"a link to the pipe", dir.filePath("pipe-link")},
        {"a link to a device", dir.filePath("null-link")},
        {"a device", "/dev/zero"},
        {"a folder", dir.filePath("folder")},
    };
    for (const auto& s : special) {
        QElapsedTimer timer;
        timer.start();
        QString why;
        EXPECT_FALSE(OpenRegularFile(s.path, &why).IsOpen()) << s.name;
        EXPECT_FALSE(ReadRegularFile(s.path, 1 << 20).has_value()) << s.name;
        EXPECT_EQ(why, "这不是普通文件（是管道、设备或文件夹）") << s.name;
        EXPECT_LT(timer.elapsed(), 2000) << s.name;
        if (s.path.startsWith("/dev/"))
            continue;
        EXPECT_FALSE(ReplaceFile(s.path, "bytes", &why)) << s.name;
        EXPECT_EQ(why, "这不是普通文件（是管道、设备或文件夹）") << s.name;
    }
    EXPECT_TRUE(IsPipe(pipe));
    EXPECT_TRUE(QFileInfo(dir.filePath("null-link")).isSymLink());
    EXPECT_EQ(QDir(dir.filePath("folder")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

// Links are followed only where the kernel's rule for shared folders would
// follow them; a refused one is named, and what it points to stays as it was.
TEST(SafeFiles, LinksInSharedFoldersAreFollowedOnlyWhereTheKernelWould)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another user can only be made by root";
    QTemporaryDir dir;
    const QString victim = dir.filePath("victim.grd");
    const struct {
        const char* name;
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        QString under;  // the path below the link, when it names a folder
        bool followed;
    } links[] = {
        {"another user's link in a sticky shared folder", 01777, 0, OtherUser, {}, false},
        {"another user's link to a folder, in a sticky shared folder", 01777, 0, OtherUser, "victim.grd", false},
        {"the user's own link in a sticky shared folder", 01777, 0, 0, {}, true},
        {"the folder owner's link in its sticky shared folder", 01777, OtherUser, OtherUser, {}, true},
        {"another user's link in a shared folder that is not sticky", 0777, 0, OtherUser, {}, true},
        {"another user's link in a sticky folder others cannot write", 01755, 0, OtherUser, {}, true},
    };
    int n = 0;
    for (const auto& l : links) {
        const QString shared = dir.filePath(QString("shared%1").arg(++n));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QFileInfo(shared).fileName()));
        const QByteArray folder = QFile::encodeName(shared);
        ASSERT_EQ(::chown(folder.constData(), l.folderOwner, l.folderOwner), 0);
        ASSERT_EQ(::chmod(folder.constData(), l.folderMode), 0);
        PutBytes(victim, OldBytes);
        const QString link = shared + "/t.grd";
        ASSERT_TRUE(MakeLinkOwnedBy(l.under.isEmpty() ? victim : dir.path(), link, l.linkOwner)) << l.name;
        const QString target = l.under.isEmpty() ? link : link + "/" + l.under;
        QString why;
        EXPECT_EQ(ReplaceFile(target, "new", &why), l.followed) << l.name;
        EXPECT_EQ(BytesOf(victim), l.followed ? QByteArray("new") : OldBytes) << l.name;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << l.name;
        if (!l.followed) {
            EXPECT_EQ(why, "不能跟随其他用户在共享文件夹中建立的符号链接 " + link) << l.name;
        }
    }
}

// A marker is written in the link's place, never through it.
TEST(SafeFiles, ReplacingALinkLeavesWhatItPointsTo)
{
    QTemporaryDir dir;
    PutBytes(dir.filePath("precious"), OldBytes);
    ASSERT_TRUE(QFile::link(dir.filePath("precious"), dir.filePath("a")));
    EXPECT_TRUE(ReplaceFile(dir.filePath("a"), "\x01", nullptr, FileReplacement::ReplaceLink));
    EXPECT_EQ(BytesOf(dir.filePath("precious")), OldBytes);
    EXPECT_FALSE(QFileInfo(dir.filePath("a")).isSymLink());
    EXPECT_EQ(BytesOf(dir.filePath("a")), "\x01");
}

// The replacement keeps the old file's permissions; a new file gets what
// the umask leaves.
TEST(SafeFiles, AReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept");
    PutBytes(path, OldBytes);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(ReplaceFile(path, "new", nullptr));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(ReplaceFile(dir.filePath("fresh"), "new", nullptr));
    ::umask(mask);
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("fresh")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

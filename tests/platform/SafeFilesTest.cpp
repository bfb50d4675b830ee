#include "platform/SafeFiles.h"
#include "support/FileTraps.h"
#include "support/FuseDisks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>

#include <sys/xattr.h>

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
        {"a file with a second link, written in place",
         [&](QString* why) {
             const QByteArray link = QFile::encodeName(disk.Path("t-link.grd"));
             ::link(QFile::encodeName(disk.Path("t.grd")).constData(), link.constData());
             const bool ok = ReplaceFile(disk.Path("t.grd"), grid, why);
             ::unlink(link.constData());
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

namespace {

const gid_t SharedGroup = 2000;

// A POSIX access ACL as the kernel keeps it in system.posix_acl_access:
// user::rw-, user:<named>:rw-, group::r--, mask::rw-, other::---.
QByteArray AclNaming(uid_t named)
{
    QByteArray acl;
    const auto put = [&](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    const struct {
        quint16 tag, perm;
        quint32 id;
    } entries[] = {{0x01, 6, ~0u}, {0x02, 6, named}, {0x04, 4, ~0u}, {0x10, 6, ~0u}, {0x20, 0, ~0u}};
    for (const auto& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    return acl;
}

// What a file is beyond its bytes: owner, group, mode, links and every
// extended attribute (the ACL among them), read as root.
struct FileKeeping {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    std::map<QByteArray, QByteArray> attributes;
    bool operator==(const FileKeeping&) const = default;
};

FileKeeping KeepingOf(const QString& path)
{
    const QByteArray at = QFile::encodeName(path);
    FileKeeping k;
    struct stat st {};
    if (::lstat(at.constData(), &st) != 0)
        return k;
    k = {st.st_uid, st.st_gid, st.st_mode & 07777, st.st_nlink, {}};
    QByteArray names(::llistxattr(at.constData(), nullptr, 0), '\0');
    names.truncate(std::max<ssize_t>(::llistxattr(at.constData(), names.data(), names.size()), 0));
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(std::max<ssize_t>(::lgetxattr(at.constData(), name.constData(), nullptr, 0), 0), '\0');
        ::lgetxattr(at.constData(), name.constData(), value.data(), value.size());
        k.attributes[name] = value;
    }
    return k;
}

bool Chown(const QString& path, uid_t owner, gid_t group)
{
    return ::chown(QFile::encodeName(path).constData(), owner, group) == 0;
}

bool Chmod(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool SetAttribute(const QString& path, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name, value.constData(), value.size(), 0) == 0;
}

}  // namespace

// A save keeps what the file was. Where the new file cannot be given it all
// (another owner) or others see the file through a second link, the old
// file is written in place.
TEST(SafeFiles, ASaveKeepsWhatTheFileWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file another owner, group, ACL or attributes needs root";
    QTemporaryDir dir;
    ASSERT_TRUE(Chmod(dir.path(), 0755));
    const struct {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t mode;
        uid_t saver;  // with the saver's own group, and the shared one
        std::function<bool(const QString& path)> dress;
    } cases[] = {
        {"a user's file saved by root", OtherUser, OtherUser, 0640, 0, {}},
        {"a read-only file saved by root", OtherUser, OtherUser, 0444, 0, {}},
        {"a group-shared file saved by another member of its group", 1001, SharedGroup, 0660, 1002, {}},
        {"an ACL giving another user access", OtherUser, OtherUser, 0600, OtherUser,
         [](const QString& path) { return SetAttribute(path, "system.posix_acl_access", AclNaming(12345)); }},
        {"an extended attribute", OtherUser, OtherUser, 0644, OtherUser,
         [](const QString& path) { return SetAttribute(path, "user.note", "surveyed 2026"); }},
        {"a second hard link", OtherUser, OtherUser, 0644, OtherUser,
         [](const QString& path) {
             return ::link(QFile::encodeName(path).constData(), QFile::encodeName(path + "-2").constData()) == 0;
         }},
    };
    int n = 0;
    QStringList skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(Chmod(folder, 0777));
        const QString path = folder + "/t.grd";
        PutBytes(path, OldBytes);
        ASSERT_TRUE(Chown(path, c.owner, c.group) && Chmod(path, c.mode)) << c.name;
        if (c.dress && !c.dress(path)) {
            skipped << QString("%1: the file system keeps no ACL or extended attribute here").arg(c.name);
            continue;
        }
        const FileKeeping before = KeepingOf(path);
        const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QString why;
        {
            AsUser saver(c.saver, c.saver, {SharedGroup});
            ASSERT_TRUE(saver.Ok()) << c.name;
            EXPECT_TRUE(ReplaceFile(path, "new", &why)) << c.name << ": " << why.toStdString();
        }
        EXPECT_EQ(BytesOf(path), "new") << c.name;
        EXPECT_TRUE(KeepingOf(path) == before) << c.name;
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), names) << c.name;
        if (before.links > 1) {
            EXPECT_EQ(BytesOf(path + "-2"), "new") << c.name;
        }
    }
    if (!skipped.isEmpty())
        std::cout << "[  SKIPPED ROWS ] " << skipped.join("; ").toStdString() << std::endl;
}

// Whatever the target's length, the temporary name beside it stays within
// the longest name a folder takes, so the second save works as the first.
TEST(SafeFiles, ALongNameSavesAgainAndAgain)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QString file;
    } names[] = {
        {"80 CJK characters (244 bytes)", QString(80, QChar(0x6D4B)) + ".grd"},
        {"255 bytes of CJK and ASCII", "a" + QString(84, QChar(0x6D4B)) + "xy"},
        {"255 bytes of ASCII", QString(255, 'n')},
    };
    for (const auto& n : names) {
        const QString path = dir.filePath(n.file);
        for (const char* bytes : {"first", "second", "third"}) {
            QString why;
            EXPECT_TRUE(ReplaceFile(path, bytes, &why)) << n.name << ": " << why.toStdString();
            EXPECT_EQ(BytesOf(path), bytes) << n.name;
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 3);
}

namespace {

// A folder of each kind a new file is named in: one with unnamed files,
// and USB-stick disks without them, where a rename must not replace.
struct NamingFolder {
    const char* name;
    std::function<QString(QString& why)> make;
};

QString FuseFolder(FuseDisk::Kind kind, const char* name, QString& why)
{
    FuseDisk& disk = FuseDisk::Of(kind);
    why = disk.Why();
    return disk.Ready() ? disk.NewFolder(name) : QString();
}

}  // namespace

// A file that appears at the new file's name while it is written is never
// replaced: the replacement refuses it as changed on disk, and a new file
// named by number goes on to the next free name.
TEST(SafeFiles, ANameTakenMeanwhileIsNeverReplaced)
{
    QTemporaryDir local;
    const NamingFolder folders[] = {
        {"a folder with unnamed files", [&](QString&) { return local.path(); }},
        {"exFAT through FUSE", [](QString& why) { return FuseFolder(FuseDisk::ExFat, "taken", why); }},
        {"FAT through FUSE", [](QString& why) { return FuseFolder(FuseDisk::Fat, "taken", why); }},
    };
    QStringList skipped;
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        QString why;
        const QString folder = f.make(why);
        if (folder.isEmpty()) {
            skipped << QString("%1: %2").arg(f.name, why);
            continue;
        }
        const QString path = folder + "/t.grd";
        FileReplacement file(path);
        ASSERT_TRUE(file.Write("ours")) << file.Why().toStdString();
        PutBytes(path, OldBytes);
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Refusal(), TargetRefusal::ChangedOnDisk);
        EXPECT_EQ(file.Why(), "文件 " + path + " 在打开或上次保存之后已被其他程序修改");
        EXPECT_EQ(file.Result().outcome, ReplacementResult::Failed);
        EXPECT_EQ(BytesOf(path), OldBytes);

        FileReplacement drawing(FileReplacement::NewFileIn, folder);
        ASSERT_TRUE(drawing.Write("drawing")) << drawing.Why().toStdString();
        PutBytes(folder + "/Drawing1.dxf", OldBytes);
        EXPECT_FALSE(drawing.CommitNew("Drawing1.dxf"));
        EXPECT_EQ(errno, EEXIST);
        EXPECT_TRUE(drawing.CommitNew("Drawing2.dxf")) << drawing.Why().toStdString();
        EXPECT_EQ(BytesOf(folder + "/Drawing1.dxf"), OldBytes);
        EXPECT_EQ(BytesOf(folder + "/Drawing2.dxf"), "drawing");
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"Drawing1.dxf", "Drawing2.dxf", "t.grd"}));
    }
    if (!skipped.isEmpty())
        std::cout << "[  SKIPPED ROWS ] " << skipped.join("; ").toStdString() << std::endl;
}

// Writing a file in place keeps its set-user-ID and set-group-ID bits,
// which the kernel clears at the first write: the old mode goes back last,
// after a save and after a failed save's restore alike.
TEST(SafeFiles, AFileWrittenInPlaceKeepsItsWholeMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a save as the file's owner who is not root needs root";
    QTemporaryDir dir;
    ASSERT_TRUE(Chmod(dir.path(), 0777));
    const struct {
        const char* name;
        mode_t mode;
        qint64 bytes;  // what the save writes; past the limit fails
        bool saved;
    } cases[] = {
        {"set-user-ID, saved", 04755, 100, true},
        {"set-group-ID, saved", 02775, 100, true},
        {"set-user-ID, a failed save put back", 04755, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("tool");
        PutBytes(path, OldBytes);
        ASSERT_TRUE(Chown(path, OtherUser, OtherUser) && Chmod(path, c.mode));
        // A second link: only the file itself can be written.
        const QByteArray link = QFile::encodeName(dir.filePath("tool-link"));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), link.constData()), 0);
        {
            AsUser owner(OtherUser, OtherUser);
            ASSERT_TRUE(owner.Ok());
            FileSizeLimit limit(1000);
            QString why;
            EXPECT_EQ(ReplaceFile(path, QByteArray(c.bytes, 'n'), &why), c.saved) << why.toStdString();
        }
        EXPECT_EQ(BytesOf(path), c.saved ? QByteArray(c.bytes, 'n') : OldBytes);
        EXPECT_EQ(KeepingOf(path).mode, c.mode);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"tool", "tool-link"}));
        ::unlink(link.constData());
    }
}

// A failed or cancelled in-place save says which version of the file it
// left: the old bytes, put back.
TEST(SafeFiles, AFailedInPlaceSaveSaysWhatItLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    PutBytes(path, OldBytes);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + "-2").constData()), 0);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "failed");
        FileReplacement file(path);
        {
            FileSizeLimit limit(1000);
            file.Write(QByteArray(cancel ? 10 : 5000, 'n'));
            cancel ? file.Cancel() : void(file.Commit());
        }
        EXPECT_EQ(file.Result().outcome, cancel ? ReplacementResult::Cancelled : ReplacementResult::Failed);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        ASSERT_TRUE(file.Result().left);
        EXPECT_EQ(*file.Result().left, FileIdentity::Of(st));
        EXPECT_EQ(BytesOf(path), OldBytes);
    }
}

// The copy an unfinished in-place save left holds the last whole version:
// a save refused before it writes keeps it, a failed one puts it back in
// the file (which may be damaged) and only then lets it go.
TEST(SafeFiles, TheCopyAnUnfinishedSaveLeftIsKeptUntilTheFileIsWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    const QString copy = path + ".保存前的副本";
    PutBytes(path, "damag");
    PutBytes(copy, OldBytes);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + "-2").constData()), 0);
    {
        FileReplacement refused(path, FileReplacement::FollowLinks, FileIdentity{});
        EXPECT_EQ(refused.Refusal(), TargetRefusal::ChangedOnDisk);
    }
    EXPECT_EQ(BytesOf(copy), OldBytes);
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(ReplaceFile(path, QByteArray(200, 'n'), nullptr));
    }
    EXPECT_EQ(BytesOf(path), OldBytes);
    EXPECT_FALSE(QFile::exists(copy));
}

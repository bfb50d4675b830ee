/*
 * Resolves a save target to an open folder and a name, creates files that get a name only once
 * complete, carries owner, extended attributes and mode over, and writes a file in place beside a
 * synced copy of it. ResolveTarget walks the path one name at a time under MayUse's rule for
 * shared folders. NewFile starts as an O_TMPFILE file or a hidden random name, and later takes its
 * name without replacing (NameNew) or over an existing one (Close, then NameReplacing).
 * InPlaceWrite::Start keeps or makes the copy before it empties the target. Afterwards Commit
 * removes the copy, while Restore writes the copy's bytes back and keeps it only when that fails.
 */
#include "platform/SafeFileParts.h"

#include "platform/UserDataFolder.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <linux/fs.h>

namespace {

// ResolveTarget fails with ELOOP on the 41st link it would follow.
constexpr int MaxLinkHops = 40;
constexpr char TemporaryMark[] = ".tmp-";
// 48 random bits take at most ten base-36 digits.
constexpr qsizetype RandomDigits = 10;
// CopyBytes allocates one buffer of 256 KiB per call and moves the file through it a chunk at a
// time.
constexpr qsizetype CopyChunk = 256 * 1024;
constexpr char CopyMark[] = ".保存前的副本";

// readlinkat writes no terminating NUL, so the result is cut to the returned size. An error, or a
// target that fills all PATH_MAX bytes and may be cut, gives an empty result, which ResolveTarget
// reports as ENOENT.
QByteArray ReadLink(int folder, const QByteArray& name)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlinkat(folder, name.constData(), target.data(), target.size());
    if (size < 0 || size >= target.size())
        return {};
    target.truncate(size);
    return target;
}

// The start of `name` that leaves room for `room` more bytes in a folder's
// longest name, never cut inside a character's UTF-8 bytes.
QByteArray Shortened(const QByteArray& name, qsizetype room)
{
    // Example with NAME_MAX 255 and room 16: a 300-byte name keeps at most 239 bytes, and while
    // byte 239 is a UTF-8 continuation byte (10xxxxxx) the cut steps back. A name that already
    // fits is returned whole.
    qsizetype keep = std::min(name.size(), NAME_MAX - room);
    while (keep > 0 && keep < name.size() && (static_cast<uchar>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.left(keep);
}

// A hidden name beside `name` that a folder still takes.
QByteArray RandomName(const QByteArray& name)
{
    // The room is 1 for the dot, 5 for ".tmp-" and 10 digits, so the name is at most 1+239+5+10 =
    // 255 bytes.
    return '.' + Shortened(name, 1 + (sizeof TemporaryMark - 1) + RandomDigits) + TemporaryMark +
           QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
}

// The names of a file's extended attributes (its ACL among them); none where
// the file system keeps none.
std::optional<QByteArrayList> AttributeNames(int fd)
{
    // The first call asks only for the size. ENOTSUP means a file system without attributes, which
    // gives an empty list rather than a failure. ERANGE on the second call means the list grew
    // meanwhile, so the loop asks again. Splitting on NUL leaves an empty entry after the last
    // name, and that entry is removed.
    while (true) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional(QByteArrayList()) : std::nullopt;
        QByteArray list(size, Qt::Uninitialized);
        const ssize_t got = ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE)
            continue;  // one was added meanwhile
        if (got < 0)
            return std::nullopt;
        list.truncate(got);
        QByteArrayList names = list.split('\0');
        names.removeAll(QByteArray());
        return names;
    }
}

// The same size-then-read loop as AttributeNames. Any failure, a missing attribute among them,
// gives nullopt.
std::optional<QByteArray> AttributeValue(int fd, const QByteArray& name)
{
    while (true) {
        const ssize_t size = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        QByteArray value(size, Qt::Uninitialized);
        const ssize_t got = ::fgetxattr(fd, name.constData(), value.data(), value.size());
        if (got < 0 && errno == ERANGE)
            continue;
        if (got < 0)
            return std::nullopt;
        value.truncate(got);
        return value;
    }
}

// Copies everything from `from`'s offset on to `to`'s; errno tells a failure.
bool CopyBytes(int from, int to)
{
    // Short writes are continued from where they stopped. A read or write interrupted by EINTR is
    // retried. A write returning 0 sets errno to EIO so the caller still has a cause.
    QByteArray chunk(CopyChunk, Qt::Uninitialized);
    while (true) {
        const ssize_t got = ::read(from, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(to, chunk.constData() + done, got - done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                errno = written < 0 ? errno : EIO;
                return false;
            }
            done += written;
        }
    }
}

// Only device and inode are compared, so the same file with new bytes still counts as the same.
bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A folder the user may not make files in: where the copy cannot go.
bool Unwritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// fstat on the open descriptor describes the file actually written, even if its name has changed
// since.
std::optional<FileIdentity> IdentityOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileIdentity::Of(st);
}

}  // namespace

// The rule applies only when the sticky bit and write-for-others are both set, as in a folder of
// mode 1777. There a link owned by user 1000, in a folder owned by root, is refused to effective
// user 1001. A folder that cannot be stat'ed refuses everything.
bool MayUse(int folder, uid_t owner)
{
    struct stat st {};
    if (::fstat(folder, &st) != 0)
        return false;
    if ((st.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return owner == ::geteuid() || owner == st.st_uid;
}

ResolvedTarget ResolveTarget(const QString& path, bool replaceLink)
{
    ResolvedTarget target;
    FileFailure failure;
    // FileFailure keeps only the first reason, and each return hands that reason back in `why`.
    const auto fail = [&](auto why) {
        failure.Fail(why);
        target.why = failure.why;
        return std::move(target);
    };
    const QByteArray encoded = QFile::encodeName(path);
    // A name is needed at the end: an empty path fails with ENOENT and a trailing slash with
    // EISDIR.
    if (encoded.isEmpty() || encoded.endsWith('/'))
        return fail(encoded.isEmpty() ? ENOENT : EISDIR);
    const bool absolute = encoded.startsWith('/');
    QByteArrayList pending = encoded.split('/');
    // A relative path starts at "." with "." shown, so "f" is shown as "./f". An absolute one
    // starts at "/" with nothing shown, so the shown path begins "/…".
    QByteArray shown = absolute ? QByteArray() : QByteArray(".");
    FileDescriptor folder(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    QByteArray finalName;
    int hops = 0;
    while (!pending.isEmpty()) {
        // A folder whose open failed in the previous step is caught here, with that open's errno.
        if (!folder.IsOpen())
            return fail(errno);
        const QByteArray name = pending.takeFirst();
        // Empty names, from "//" or a leading slash, are skipped, and so is ".".
        if (name.isEmpty() || name == ".")
            continue;
        const bool last = pending.isEmpty();
        // A ".." in the middle climbs one folder. A ".." at the end names a folder and fails with
        // EISDIR below.
        if (name == ".." && !last) {
            folder = FileDescriptor(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            shown += "/..";
            continue;
        }
        struct stat st {};
        const bool exists = name != ".." && ::fstatat(folder.Get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        // Only the last name may be missing, and only with ENOENT; the file is then created. A
        // missing folder on the way fails with fstatat's errno.
        if (!exists && (name == ".." || errno != ENOENT || !last))
            return fail(name == ".." ? EISDIR : errno);
        // A link is followed unless it is the last name and replaceLink is set. Its target is put
        // in front of the remaining names, so [b, c] with a link to "x/y" becomes [x, y, b, c],
        // resolved from the current folder. An absolute target restarts at "/".
        if (exists && S_ISLNK(st.st_mode) && !(last && replaceLink)) {
            if (!MayUse(folder.Get(), st.st_uid))
                return fail(QStringLiteral("不能跟随其他用户在共享文件夹中建立的符号链接 %1")
                                .arg(QFile::decodeName(shown + '/' + name)));
            const QByteArray linked = ReadLink(folder.Get(), name);
            if (++hops > MaxLinkHops || linked.isEmpty())
                return fail(linked.isEmpty() ? ENOENT : ELOOP);
            if (linked.startsWith('/')) {
                folder = FileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                shown.clear();
            }
            pending = linked.split('/') + pending;
            continue;
        }
        if (last) {
            // At the end a regular file, a kept link or nothing are accepted; a pipe, device or
            // folder is refused.
            if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
                return fail(NotRegularFileText());
            finalName = name;
            break;
        }
        if (exists && !S_ISDIR(st.st_mode))
            return fail(ENOTDIR);
        // O_NOFOLLOW keeps a folder that was swapped for a link after the fstatat from being
        // followed.
        folder = FileDescriptor(
            ::openat(folder.Get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        shown += '/' + name;
    }
    // No final name remains for paths such as "." or "a/.", which end in a folder (EISDIR). If
    // that folder's open failed, its errno is given instead.
    if (finalName.isEmpty())
        return fail(folder.IsOpen() ? EISDIR : errno);
    target.folder = std::move(folder);
    target.name = finalName;
    target.shown = QFile::decodeName(shown + '/' + finalName);
    return target;
}

// Any failure of an unnamed file (a file system without them says
// EOPNOTSUPP, EISDIR, EINVAL or ENOENT) tries a hidden name, whose own
// failure is then the true cause.
bool NewFile::Create(int folder, const QByteArray& near, mode_t mode)
{
    // Drop discards any file from an earlier Create. Up to 100 hidden names are tried when
    // O_TMPFILE fails, and a new name is tried only when the last one was taken (EEXIST).
    Drop();
    named_ = false;
    folder_ = folder;
    near_ = near;
    file_ = FileDescriptor(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    for (int attempt = 0; !file_.IsOpen() && attempt < 100; ++attempt) {
        hidden_ = RandomName(near);
        file_ = FileDescriptor(
            ::openat(folder, hidden_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file_.IsOpen() && errno != EEXIST)
            break;
    }
    if (!file_.IsOpen()) {
        // errno is kept across the clear so the caller sees the open's own failure.
        const int error = errno;
        hidden_.clear();
        errno = error;
    }
    return file_.IsOpen();
}

// A name in the folder for the open unnamed file, which fails (EEXIST)
// rather than replace one.
bool NewFile::LinkAs(const QByteArray& as)
{
    // Linking the /proc path with AT_SYMLINK_FOLLOW names the file the descriptor refers to;
    // linkat never replaces, so a taken name fails with EEXIST.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_.Get());
    if (::linkat(AT_FDCWD, self.constData(), folder_, as.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc only a privileged process can name the file.
    return errno == ENOENT && ::linkat(file_.Get(), "", folder_, as.constData(), AT_EMPTY_PATH) == 0;
}

bool NewFile::NameNew(const QByteArray& name)
{
    // With no hidden name the file is an unnamed one, which only a link can name.
    if (hidden_.isEmpty())
        return named_ = LinkAs(name);
    const bool renamed =
        ::syscall(SYS_renameat2, folder_, hidden_.constData(), folder_, name.constData(), RENAME_NOREPLACE) == 0;
    // FUSE and some network file systems refuse the flag (EINVAL, ENOSYS):
    // the name is checked just before a plain rename instead.
    if (!renamed && errno != EINVAL && errno != ENOSYS)
        return false;
    // The plain rename runs only when fstatat reports the name absent (ENOENT).
    if (!renamed) {
        struct stat st {};
        if (::fstatat(folder_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) {
            errno = errno == ENOENT ? errno : EEXIST;
            return false;
        }
        if (::renameat(folder_, hidden_.constData(), folder_, name.constData()) != 0)
            return false;
    }
    // With hidden_ cleared, Drop and the destructor no longer unlink the file that now has its
    // real name.
    hidden_.clear();
    return named_ = true;
}

bool NewFile::Close()
{
    // An unnamed file that was never named would vanish at close, so it is first linked under a
    // hidden name for NameReplacing to rename later. As in Create, up to 100 names are tried while
    // each is taken.
    if (!named_ && hidden_.isEmpty() && file_.IsOpen()) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray candidate = RandomName(near_);
            if (LinkAs(candidate)) {
                hidden_ = candidate;
                break;
            }
            if (errno != EEXIST)
                return false;
        }
        if (hidden_.isEmpty()) {
            errno = EEXIST;
            return false;
        }
    }
    // Release gives the descriptor to close, so FileDescriptor does not close it again.
    return ::close(file_.Release()) == 0;
}

// Needs the hidden name that Create or Close gave the file; renameat swaps it over the old name in
// one step.
bool NewFile::NameReplacing(const QByteArray& name)
{
    if (::renameat(folder_, hidden_.constData(), folder_, name.constData()) != 0)
        return false;
    hidden_.clear();
    return named_ = true;
}

void NewFile::Drop()
{
    // A file that was never given a hidden name is unnamed and is freed when file_ is reset.
    if (!hidden_.isEmpty())
        ::unlinkat(folder_, hidden_.constData(), 0);
    hidden_.clear();
    file_ = FileDescriptor();
}

bool KeepAttributes(int from, const struct stat& st, int to)
{
    struct stat now {};
    if (::fstat(to, &now) != 0)
        return false;
    // fchown is called only when owner or group differ, so a file with the right owner needs no
    // privilege.
    if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) && ::fchown(to, st.st_uid, st.st_gid) != 0)
        return false;
    const std::optional<QByteArrayList> names = AttributeNames(from);
    const std::optional<QByteArrayList> inherited = AttributeNames(to);
    if (!names || !inherited)
        return false;
    // A default ACL of the folder is not what the old file had.
    for (const QByteArray& name : *inherited)
        if (!names->contains(name) && ::fremovexattr(to, name.constData()) != 0)
            return false;
    for (const QByteArray& name : *names) {
        const std::optional<QByteArray> value = AttributeValue(from, name);
        if (!value)
            return false;
        if (inherited->contains(name) && AttributeValue(to, name) == value)
            continue;
        if (::fsetxattr(to, name.constData(), value->constData(), value->size(), 0) != 0)
            return false;
    }
    return true;
}

bool PutModeBack(int fd, mode_t mode)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return false;
    // Only the permission bits (07777) are compared, and fchmod runs only when they differ.
    if ((st.st_mode & 07777) == mode || ::fchmod(fd, mode) == 0)
        return true;
    // Only its owner may give a file its set-id bits back, as the kernel
    // cleared them at the write.
    return errno == ENOSYS || errno == ENOTSUP || (errno == EPERM && st.st_uid != ::geteuid());
}

bool Synced(int fd)
{
    // fsync returning EINVAL counts as success.
    return ::fsync(fd) == 0 || errno == EINVAL;
}

bool SyncFolder(int folder)
{
    // The folder is reopened for reading because the O_PATH descriptors used here cannot be
    // synced. A folder that cannot be opened counts as synced.
    const FileDescriptor open(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !open.IsOpen() || Synced(open.Get());
}

QByteArray CopyNameBeside(const QByteArray& name)
{
    // sizeof counts the mark's bytes, so name plus mark fits the folder's longest name.
    return Shortened(name, sizeof CopyMark - 1) + CopyMark;
}

QByteArray CopyNameKept(const QByteArray& name, const struct stat& st)
{
    // Example: device 0x803 and inode 0x1a2b give ".803-1a2b" before the mark. Copies of files
    // with the same name from different folders then do not collide in the one settings folder.
    const QByteArray identity =
        '.' + QByteArray::number(quint64(st.st_dev), 16) + '-' + QByteArray::number(quint64(st.st_ino), 16);
    return Shortened(name, identity.size() + sizeof CopyMark - 1) + identity + CopyMark;
}

QString KeptCopiesFolder()
{
    return UserDataFolder() + QStringLiteral("/保存前的副本");
}

// `folder` stays the caller's and is not closed here. `failure` is shared, so its first reason is
// the one the caller reports.
InPlaceWrite::InPlaceWrite(int folder, const QByteArray& name, const QString& shown, FileFailure& failure)
    : folder_(folder), name_(name), shown_(shown), failure_(failure)
{
}

InPlaceWrite::~InPlaceWrite() = default;

// The copy goes beside the file; where its folder takes no new file, into
// the user's settings folder.
bool InPlaceWrite::MakeCopy(int old, const struct stat& st)
{
    NewFile copy;
    copyFolder_ = FileDescriptor(::fcntl(folder_, F_DUPFD_CLOEXEC, 0));
    copyName_ = CopyNameBeside(name_);
    // Stripping the name keeps the trailing slash: shown "/home/u/f.txt" with name "f.txt" gives
    // "/home/u/". The message later chops that slash off.
    const QString folderShown = shown_.left(shown_.size() - QFile::decodeName(name_).size());
    copyShown_ = folderShown + QFile::decodeName(copyName_);
    if (!copy.Create(copyFolder_.Get(), copyName_, 0600)) {
        if (!Unwritable(errno))
            return failure_.Fail(errno);
        const QString kept = KeptCopiesFolder();
        const QByteArray keptPath = QFile::encodeName(kept);
        QDir().mkpath(UserDataFolder());
        copyFolder_ = FileDescriptor();
        if (::mkdir(keptPath.constData(), 0700) == 0 || errno == EEXIST)
            copyFolder_ = FileDescriptor(::open(keptPath.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        copyName_ = CopyNameKept(name_, st);
        copyShown_ = kept + '/' + QFile::decodeName(copyName_);
        if (!copyFolder_.IsOpen() || !copy.Create(copyFolder_.Get(), copyName_, 0600))
            return failure_.Refuse(TargetRefusal::ReadOnly,
                                   QStringLiteral("文件夹 %1 是只读的，保存前的副本也不能放入 %2：%3")
                                       .arg(folderShown.chopped(1), kept, FileErrorText(errno)));
    }
    // copy_ stays open for Restore to read back, because copy.Close() closes the NewFile's own
    // descriptor. CopyBytes reads from `old`'s current offset, so `old` must be unread. The steps
    // run in order: bytes, sync, close, rename over any stale copy, folder sync. The copy is thus
    // whole on disk before the target is emptied.
    copy_ = FileDescriptor(::fcntl(copy.Descriptor(), F_DUPFD_CLOEXEC, 0));
    const bool named = copy_.IsOpen() && CopyBytes(old, copy.Descriptor()) && Synced(copy.Descriptor()) &&
                       copy.Close() && copy.NameReplacing(copyName_) && SyncFolder(copyFolder_.Get());
    if (!named) {
        const int error = errno;
        // With copyName_ cleared, RemoveCopy unlinks nothing under a name the new copy may not
        // hold.
        copyName_.clear();
        return failure_.Fail(error);
    }
    return true;
}

// A copy that an unfinished save left holds the last whole version, which
// the file itself may no longer be: it stays this save's copy.
bool InPlaceWrite::KeepEarlierCopy(const struct stat& st)
{
    const QString folderShown = shown_.left(shown_.size() - QFile::decodeName(name_).size());
    // The copy beside the file is looked for first, then the one in the settings folder. A folder
    // that does not open, or a copy that is not a regular file, is passed over.
    const struct {
        FileDescriptor folder;
        QByteArray name;
        QString shown;
    } places[] = {
        {FileDescriptor(::fcntl(folder_, F_DUPFD_CLOEXEC, 0)), CopyNameBeside(name_), folderShown},
        {FileDescriptor(::open(QFile::encodeName(KeptCopiesFolder()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
         CopyNameKept(name_, st), KeptCopiesFolder() + '/'},
    };
    for (const auto& place : places) {
        if (!place.folder.IsOpen())
            continue;
        FileDescriptor copy = OpenRegularFileAt(place.folder.Get(), place.name.constData(), O_NOFOLLOW);
        if (!copy.IsOpen())
            continue;
        copy_ = std::move(copy);
        copyFolder_ = FileDescriptor(::fcntl(place.folder.Get(), F_DUPFD_CLOEXEC, 0));
        copyName_ = place.name;
        copyShown_ = place.shown + QFile::decodeName(place.name);
        return earlier_ = true;
    }
    return false;
}

bool InPlaceWrite::Start(int old, const struct stat& st)
{
    mode_ = st.st_mode & 07777;
    if (!KeepEarlierCopy(st) && !MakeCopy(old, st))
        return false;
    // O_NONBLOCK keeps the open from hanging if a pipe was swapped in. The identity check then
    // makes sure the file emptied is the one copied; O_NONBLOCK is cleared again at the end.
    target_ = FileDescriptor(
        ::openat(folder_, name_.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat now {};
    if (!target_.IsOpen())
        failure_.Fail(errno);
    else if (::fstat(target_.Get(), &now) != 0 || !SameFile(now, st))
        failure_.Refuse(TargetRefusal::ChangedOnDisk, QStringLiteral("文件 %1 在打开或上次保存之后已被其他程序修改").arg(shown_));
    else if (::ftruncate(target_.Get(), 0) != 0)
        failure_.Fail(errno);
    if (!failure_.Ok()) {
        // The target is closed before the copy is removed, and an earlier save's copy is kept.
        target_ = FileDescriptor();
        // Nothing was written: an earlier save's copy is still needed.
        if (earlier_)
            copyName_.clear();
        RemoveCopy();
        return false;
    }
    ::fcntl(target_.Get(), F_SETFL, ::fcntl(target_.Get(), F_GETFL) & ~O_NONBLOCK);
    return true;
}

void InPlaceWrite::RemoveCopy()
{
    if (!copyName_.isEmpty())
        ::unlinkat(copyFolder_.Get(), copyName_.constData(), 0);
    copyName_.clear();
    copy_ = FileDescriptor();
}

std::optional<FileIdentity> InPlaceWrite::Commit()
{
    // The mode is put back after the sync and last, as the writes may have cleared set-id bits.
    // The identity is read before close, and a failing close also fails the commit.
    const bool ok = (Synced(target_.Get()) || failure_.Fail(errno)) &&
                    (PutModeBack(target_.Get(), mode_) || failure_.Fail(errno));
    const std::optional<FileIdentity> written = ok ? IdentityOf(target_.Get()) : std::nullopt;
    if (!ok || !written || ::close(target_.Release()) != 0) {
        if (failure_.Ok())
            failure_.Fail(errno);
        return std::nullopt;
    }
    // The copy is removed only after every step has succeeded, so a failed commit still has it for
    // Restore.
    RemoveCopy();
    return written;
}

std::optional<FileIdentity> InPlaceWrite::Restore()
{
    // After a failed Start the target is opened again, without O_NONBLOCK.
    if (!target_.IsOpen())
        target_ = FileDescriptor(::openat(folder_, name_.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    const int target = target_.Get();
    // The target's offset stays at the end of what was written even after ftruncate. Without the
    // lseek, the old bytes would land after a hole at that offset.
    const bool restored = target >= 0 && ::ftruncate(target, 0) == 0 && ::lseek(target, 0, SEEK_SET) == 0 &&
                          ::lseek(copy_.Get(), 0, SEEK_SET) == 0 && CopyBytes(copy_.Get(), target) &&
                          Synced(target) && PutModeBack(target, mode_);
    const std::optional<FileIdentity> left = restored ? IdentityOf(target) : std::nullopt;
    target_ = FileDescriptor();
    if (left) {
        RemoveCopy();
        return left;
    }
    failure_.why += QStringLiteral("\n原来的内容保存在 %1").arg(copyShown_);
    // The copy's name is cleared and its descriptor closed, so nothing removes the copy the
    // message now points to.
    copy_ = FileDescriptor();
    copyName_.clear();
    return std::nullopt;
}

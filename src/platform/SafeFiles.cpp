#include "platform/SafeFiles.h"

#include <QByteArrayList>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40;
constexpr char TemporaryMark[] = ".tmp-";
// 48 random bits take at most ten base-36 digits.
constexpr qsizetype RandomDigits = 10;
constexpr qsizetype CopyChunk = 256 * 1024;

QString NotRegularText()
{
    return QStringLiteral("这不是普通文件（是管道、设备或文件夹）");
}

// The kernel's rule for shared folders: in a sticky folder that everybody
// may write to, only a link or a file of the user's own or of the folder's
// owner is followed or written.
bool MayUse(int folder, uid_t owner)
{
    struct stat st {};
    if (::fstat(folder, &st) != 0)
        return false;
    if ((st.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return owner == ::geteuid() || owner == st.st_uid;
}

QByteArray ReadLink(int folder, const QByteArray& name)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlinkat(folder, name.constData(), target.data(), target.size());
    if (size < 0 || size >= target.size())
        return {};
    target.truncate(size);
    return target;
}

// A hidden name beside `name` that a folder still takes: a long name is
// shortened, never inside a character's UTF-8 bytes.
QByteArray RandomName(const QByteArray& name)
{
    constexpr qsizetype room = NAME_MAX - 1 - (sizeof TemporaryMark - 1) - RandomDigits;
    qsizetype keep = std::min(name.size(), room);
    while (keep > 0 && keep < name.size() && (static_cast<uchar>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return '.' + name.left(keep) + TemporaryMark +
           QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
}

// The names of a file's extended attributes (its ACL among them); none where
// the file system keeps none.
std::optional<QByteArrayList> AttributeNames(int fd)
{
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

// EINVAL: a file system that has nothing to sync.
bool Synced(int fd)
{
    return ::fsync(fd) == 0 || errno == EINVAL;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int FileDescriptor::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

FileIdentity FileIdentity::Of(const struct stat& st)
{
    return {st.st_dev, st.st_ino, st.st_size, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

QString FileErrorText(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间不足");
    case EACCES:
    case EPERM: return QStringLiteral("权限被拒绝");
    case EROFS: return QStringLiteral("磁盘是只读的");
    case ENOENT: return QStringLiteral("文件或文件夹不存在");
    case ENOTDIR: return QStringLiteral("路径中有一部分不是文件夹");
    case EISDIR: return QStringLiteral("这是一个文件夹");
    case ENAMETOOLONG: return QStringLiteral("文件名太长");
    case ELOOP: return QStringLiteral("符号链接的层次太多");
    case EFBIG: return QStringLiteral("文件超过了允许的大小");
    case EIO: return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE: return QStringLiteral("打开的文件太多");
    case ENOMEM: return QStringLiteral("内存不足");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("文件正被占用");
    default: return QStringLiteral("系统错误 %1（%2）").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

FileDescriptor OpenRegularFileAt(int folder, const char* name, int flags, QString* why)
{
    FileDescriptor fd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags));
    struct stat st {};
    if (fd.IsOpen() && ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode)) {
        ::fcntl(fd.Get(), F_SETFL, ::fcntl(fd.Get(), F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    const int error = fd.IsOpen() ? EINVAL : errno;
    if (why)
        *why = fd.IsOpen() ? NotRegularText() : FileErrorText(error);
    errno = error;
    return {};
}

FileDescriptor OpenRegularFile(const QString& path, QString* why)
{
    return OpenRegularFileAt(AT_FDCWD, QFile::encodeName(path).constData(), 0, why);
}

bool OpenRegularFile(QFile& file, const QString& path, QString* why)
{
    // The program's own resources live in its memory, not in a folder.
    if (path.startsWith(u':')) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly) && why)
            *why = file.errorString();
        return file.isOpen();
    }
    FileDescriptor fd = OpenRegularFile(path, why);
    if (!fd.IsOpen() || !file.open(fd.Get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (why && fd.IsOpen())
            *why = file.errorString();
        return false;
    }
    fd.Release();
    return true;
}

FileReplacement::FileReplacement(const QString& path, Links links, const std::optional<FileIdentity>& expected)
    : expected_(expected)
{
    Resolve(path, links);
    if (!Ok())
        return;
    struct stat st {};
    const bool exists = ::fstatat(folder_.Get(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        Fail(errno);
        return;
    }
    // Nothing there yet, or a link that is replaced itself.
    if (!exists || !S_ISREG(st.st_mode)) {
        file_ = Create(0666, temporaryName_);
        return;
    }
    QString why;
    const FileDescriptor old = OpenRegularFileAt(folder_.Get(), name_.constData(), O_NOFOLLOW, &why);
    if (old.IsOpen() && ::fstat(old.Get(), &st) != 0)
        Fail(errno);
    Check(st, expected);
    if (Ok() && !old.IsOpen())
        Fail(why);
    if (!Ok())
        return;
    // Other links must see the new bytes too: only the file itself can be
    // written then.
    if (st.st_nlink > 1) {
        StartInPlace(old.Get(), st);
        return;
    }
    file_ = Create(0600, temporaryName_);
    if (Ok() && !KeepAttributes(old.Get(), st)) {
        DropTemporary();
        StartInPlace(old.Get(), st);
    }
}

FileReplacement::FileReplacement(int folder, const QByteArray& name, mode_t mode)
    : folder_(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), name_(name), shown_(QFile::decodeName(name))
{
    if (!folder_.IsOpen()) {
        Fail(errno);
        return;
    }
    file_ = Create(mode, temporaryName_);
}

FileReplacement::FileReplacement(NewFile, const QString& folder, mode_t mode)
    : folder_(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)), name_("new"),
      shown_(folder)
{
    if (!folder_.IsOpen()) {
        Fail(errno);
        return;
    }
    file_ = Create(mode, temporaryName_);
}

FileReplacement::~FileReplacement()
{
    Cancel();
}

// Walks the path one name at a time, so every link on the way, not only the
// last, is followed (or refused) by the shared-folder rule.
void FileReplacement::Resolve(const QString& path, Links links)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.isEmpty() || encoded.endsWith('/')) {
        Fail(encoded.isEmpty() ? ENOENT : EISDIR);
        return;
    }
    const bool absolute = encoded.startsWith('/');
    QByteArrayList pending = encoded.split('/');
    QByteArray shown = absolute ? QByteArray() : QByteArray(".");
    FileDescriptor folder(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    QByteArray finalName;
    int hops = 0;
    while (!pending.isEmpty()) {
        if (!folder.IsOpen()) {
            Fail(errno);
            return;
        }
        const QByteArray name = pending.takeFirst();
        if (name.isEmpty() || name == ".")
            continue;
        const bool last = pending.isEmpty();
        if (name == ".." && !last) {
            folder = FileDescriptor(::openat(folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            shown += "/..";
            continue;
        }
        struct stat st {};
        const bool exists = name != ".." && ::fstatat(folder.Get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && (name == ".." || errno != ENOENT || !last)) {
            Fail(name == ".." ? EISDIR : errno);
            return;
        }
        if (exists && S_ISLNK(st.st_mode) && !(last && links == ReplaceLink)) {
            if (!MayUse(folder.Get(), st.st_uid)) {
                Fail(QStringLiteral("不能跟随其他用户在共享文件夹中建立的符号链接 %1")
                         .arg(QFile::decodeName(shown + '/' + name)));
                return;
            }
            const QByteArray target = ReadLink(folder.Get(), name);
            if (++hops > MaxLinkHops || target.isEmpty()) {
                Fail(target.isEmpty() ? ENOENT : ELOOP);
                return;
            }
            if (target.startsWith('/')) {
                folder = FileDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                shown.clear();
            }
            pending = target.split('/') + pending;
            continue;
        }
        if (last) {
            if (exists && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
                Fail(NotRegularText());
                return;
            }
            finalName = name;
            break;
        }
        if (exists && !S_ISDIR(st.st_mode)) {
            Fail(ENOTDIR);
            return;
        }
        folder = FileDescriptor(
            ::openat(folder.Get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        shown += '/' + name;
    }
    if (finalName.isEmpty()) {
        Fail(folder.IsOpen() ? EISDIR : errno);
        return;
    }
    folder_ = std::move(folder);
    name_ = finalName;
    shown_ = QFile::decodeName(shown + '/' + finalName);
}

// The refusals of an existing target, before anything is written: one the
// user may not write (as a program that opened it for writing would be
// told), another user's in a shared sticky folder, one that is no longer
// the version the caller knows.
void FileReplacement::Check(const struct stat& st, const std::optional<FileIdentity>& expected)
{
    if (!MayUse(folder_.Get(), st.st_uid))
        Refuse(TargetRefusal::OtherUsers, QStringLiteral("不能写入其他用户在共享文件夹中的文件 %1"));
    else if (::faccessat(folder_.Get(), name_.constData(), W_OK, AT_EACCESS) != 0)
        errno == EACCES ? Refuse(TargetRefusal::ReadOnly, QStringLiteral("文件 %1 是只读的")) : Fail(errno);
    else if (expected && FileIdentity::Of(st) != *expected)
        Refuse(TargetRefusal::ChangedOnDisk, QStringLiteral("文件 %1 在打开或上次保存之后已被其他程序修改"));
}

// A target that is gone since counts as unchanged: there is nothing to lose.
bool FileReplacement::Unchanged() const
{
    struct stat st {};
    if (!expected_ || ::fstatat(folder_.Get(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return !expected_ || errno == ENOENT;
    return FileIdentity::Of(st) == *expected_;
}

// An unnamed file in the target's folder where the system has them, else a
// hidden name of our own pattern that nobody else has taken (`name`).
FileDescriptor FileReplacement::Create(mode_t mode, QByteArray& name)
{
    FileDescriptor file(::openat(folder_.Get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode));
    if (file.IsOpen())
        return file;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        Fail(errno);
        return {};
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = RandomName(name_);
        file = FileDescriptor(
            ::openat(folder_.Get(), name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (file.IsOpen())
            return file;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    Fail(errno);
    return {};
}

// Gives the new file the old one's owner, group, ACL and other extended
// attributes (the mode follows at the end, as writing may clear its set-id
// bits). False where one of them cannot be given.
bool FileReplacement::KeepAttributes(int old, const struct stat& st)
{
    struct stat now {};
    if (::fstat(file_.Get(), &now) != 0)
        return false;
    if ((now.st_uid != st.st_uid || now.st_gid != st.st_gid) && ::fchown(file_.Get(), st.st_uid, st.st_gid) != 0)
        return false;
    const std::optional<QByteArrayList> names = AttributeNames(old);
    const std::optional<QByteArrayList> inherited = AttributeNames(file_.Get());
    if (!names || !inherited)
        return false;
    // A default ACL of the folder is not what the old file had.
    for (const QByteArray& name : *inherited)
        if (!names->contains(name) && ::fremovexattr(file_.Get(), name.constData()) != 0)
            return false;
    for (const QByteArray& name : *names) {
        const std::optional<QByteArray> value = AttributeValue(old, name);
        if (!value || ::fsetxattr(file_.Get(), name.constData(), value->constData(), value->size(), 0) != 0)
            return false;
    }
    mode_ = st.st_mode & 07777;
    return true;
}

// The old file is written itself. First a complete copy of it goes beside
// it, synced and named, so that neither a failure nor a crash can lose it;
// only then is the old file emptied for the new bytes.
void FileReplacement::StartInPlace(int old, const struct stat& st)
{
    copy_ = Create(0600, copyName_);
    if (!Ok())
        return;
    const bool copied = CopyBytes(old, copy_.Get()) && Synced(copy_.Get());
    if (!copied)
        Fail(errno);
    else if (copyName_.isEmpty())
        Link(copy_.Get(), copyName_, false);
    FileDescriptor target;
    struct stat now {};
    if (Ok() && SyncFolder()) {
        target = FileDescriptor(::openat(folder_.Get(), name_.constData(),
                                         O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!target.IsOpen())
            Fail(errno);
        else if (::fstat(target.Get(), &now) != 0 || !SameFile(now, st))
            Refuse(TargetRefusal::ChangedOnDisk, QStringLiteral("文件 %1 在打开或上次保存之后已被其他程序修改"));
        else if (::ftruncate(target.Get(), 0) != 0)
            Fail(errno);
    }
    if (!Ok()) {
        if (!copyName_.isEmpty())
            ::unlinkat(folder_.Get(), copyName_.constData(), 0);
        copyName_.clear();
        copy_ = FileDescriptor();
        return;
    }
    ::fcntl(target.Get(), F_SETFL, ::fcntl(target.Get(), F_GETFL) & ~O_NONBLOCK);
    file_ = std::move(target);
}

void FileReplacement::DropTemporary()
{
    if (!temporaryName_.isEmpty())
        ::unlinkat(folder_.Get(), temporaryName_.constData(), 0);
    temporaryName_.clear();
    file_ = FileDescriptor();
}

// Puts the old bytes back from the copy; the copy goes once they are on
// disk again, and is named in the message when they could not be.
bool FileReplacement::Restore()
{
    FileDescriptor reopened;
    if (!file_.IsOpen())
        reopened = FileDescriptor(::openat(folder_.Get(), name_.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    const int target = file_.IsOpen() ? file_.Get() : reopened.Get();
    const bool restored = target >= 0 && ::ftruncate(target, 0) == 0 && ::lseek(target, 0, SEEK_SET) == 0 &&
                          ::lseek(copy_.Get(), 0, SEEK_SET) == 0 && CopyBytes(copy_.Get(), target) &&
                          Synced(target);
    if (restored)
        ::unlinkat(folder_.Get(), copyName_.constData(), 0);
    else
        why_ += QStringLiteral("\n原来的内容保存在 %1")
                    .arg(shown_.left(shown_.size() - QFile::decodeName(name_).size()) + QFile::decodeName(copyName_));
    copy_ = FileDescriptor();
    copyName_.clear();
    return restored;
}

bool FileReplacement::Fail(int error)
{
    return Fail(FileErrorText(error));
}

bool FileReplacement::Fail(const QString& why)
{
    if (why_.isEmpty())
        why_ = why;
    return false;
}

bool FileReplacement::Refuse(TargetRefusal refusal, const QString& what)
{
    if (why_.isEmpty())
        refusal_ = refusal;
    return Fail(what.arg(shown_));
}

bool FileReplacement::Write(const char* data, qint64 size)
{
    const qint64 before = bytesWritten_;
    while (Ok() && size > 0) {
        const ssize_t written = ::write(file_.Get(), data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail(written < 0 ? errno : EIO);
        data += written;
        size -= written;
        bytesWritten_ += written;
    }
    SyncWrittenPieces(before);
    return Ok();
}

// What is written goes to the disk as the writing goes on, a piece at a
// time: the sync of the commit has only the last piece left, and the disk's
// time is spent while the writer's progress still moves. A failed sync
// fails the write: the kernel reports a lost page to one sync only.
void FileReplacement::SyncWrittenPieces(qint64 before)
{
    constexpr qint64 Piece = 16 * 1024 * 1024;
    if (bytesWritten_ / Piece > before / Piece && !Synced(file_.Get()))
        Fail(errno);
}

// An unnamed file gets a name beside the target: the target's own when
// `asTarget` and nothing is there yet (a file made meanwhile is never
// replaced), else a hidden one of our pattern (`name`).
bool FileReplacement::Link(int file, QByteArray& name, bool asTarget)
{
    if (asTarget && LinkAs(file, name_)) {
        linkedAsTarget_ = true;
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray candidate = RandomName(name_);
        if (LinkAs(file, candidate)) {
            name = candidate;
            return true;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    return Fail(EEXIST);
}

// A name in the folder for an open file, which fails (EEXIST) rather than
// replace one.
bool FileReplacement::LinkAs(int file, const QByteArray& as)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file);
    if (::linkat(AT_FDCWD, self.constData(), folder_.Get(), as.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc only a privileged process can name the file.
    return errno == ENOENT && ::linkat(file, "", folder_.Get(), as.constData(), AT_EMPTY_PATH) == 0;
}

bool FileReplacement::CommitNew(const QByteArray& name)
{
    if (done_ || !file_.IsOpen() || !Ok()) {
        Cancel();
        return false;
    }
    if (!synced_ && !Synced(file_.Get())) {
        Fail(errno);
        Cancel();
        return false;
    }
    synced_ = true;
    if (!LinkAs(file_.Get(), name)) {
        const int error = errno;
        if (error != EEXIST) {
            Fail(error);
            Cancel();
        }
        errno = error;
        return false;
    }
    const bool closed = ::close(file_.Release()) == 0 || Fail(errno);
    if (!closed)
        ::unlinkat(folder_.Get(), name.constData(), 0);
    else
        SyncFolder();
    Cancel();
    return closed;
}

// The folder's entries on disk too: a save reported as done must not come
// undone by a power loss. A folder the user may not read cannot be synced.
bool FileReplacement::SyncFolder()
{
    const FileDescriptor folder(::openat(folder_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return !folder.IsOpen() || Synced(folder.Get()) || Fail(errno);
}

bool FileReplacement::CommitReplacement()
{
    struct stat st {};
    bool ok = (!mode_ || ::fchmod(file_.Get(), *mode_) == 0 || Fail(errno)) && (Synced(file_.Get()) || Fail(errno)) &&
              (::fstat(file_.Get(), &st) == 0 || Fail(errno));
    if (ok && temporaryName_.isEmpty())
        ok = Link(file_.Get(), temporaryName_, true);
    if (::close(file_.Release()) != 0 && ok)
        ok = Fail(errno);
    // Another program's save during ours is not overwritten blindly.
    if (ok && !linkedAsTarget_ && !Unchanged())
        ok = Refuse(TargetRefusal::ChangedOnDisk, QStringLiteral("文件 %1 在打开或上次保存之后已被其他程序修改"));
    if (ok && !linkedAsTarget_)
        ok = ::renameat(folder_.Get(), temporaryName_.constData(), folder_.Get(), name_.constData()) == 0 ||
             Fail(errno);
    if (!ok) {
        if (linkedAsTarget_)
            ::unlinkat(folder_.Get(), name_.constData(), 0);
        return false;
    }
    temporaryName_.clear();
    written_ = FileIdentity::Of(st);
    return true;
}

bool FileReplacement::CommitInPlace()
{
    struct stat st {};
    const bool ok = (Synced(file_.Get()) || Fail(errno)) && (::fstat(file_.Get(), &st) == 0 || Fail(errno)) &&
                    (::close(file_.Release()) == 0 || Fail(errno));
    if (!ok)
        return false;
    ::unlinkat(folder_.Get(), copyName_.constData(), 0);
    copy_ = FileDescriptor();
    copyName_.clear();
    written_ = FileIdentity::Of(st);
    return true;
}

bool FileReplacement::Commit()
{
    if (done_ || !file_.IsOpen() || !Ok()) {
        Cancel();
        return false;
    }
    if (!(copy_.IsOpen() ? CommitInPlace() : CommitReplacement())) {
        Cancel();
        return false;
    }
    done_ = true;
    // The file is in its place: a failing sync says so but undoes nothing.
    return SyncFolder();
}

void FileReplacement::Cancel()
{
    if (!done_ && copy_.IsOpen())
        Restore();
    if (!done_)
        DropTemporary();
    temporaryName_.clear();
    file_ = FileDescriptor();
    done_ = true;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* why, FileReplacement::Links links)
{
    FileReplacement file(path, links);
    file.Write(bytes);
    const bool ok = file.Commit();
    if (!ok && why)
        *why = file.Why();
    return ok;
}

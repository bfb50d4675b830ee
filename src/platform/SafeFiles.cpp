#include "platform/SafeFiles.h"

#include <QByteArrayList>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40;

QString NotRegularText()
{
    return QStringLiteral("这不是普通文件（是管道、设备或文件夹）");
}

// The kernel's rule for links in shared folders: in a sticky folder that
// everybody may write to, only a link of the follower's own or of the
// folder's owner is followed.
bool MayFollow(int folder, const struct stat& link)
{
    struct stat st {};
    if (::fstat(folder, &st) != 0)
        return false;
    if ((st.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == st.st_uid;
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

QByteArray RandomName(const QByteArray& name)
{
    return '.' + name + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFF, 36);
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

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* why)
{
    const FileDescriptor fd = OpenRegularFile(path, why);
    if (!fd.IsOpen())
        return std::nullopt;
    QByteArray bytes;
    qint64 size = 0;
    while (true) {
        if (size == bytes.size()) {
            if (size > maxBytes) {
                if (why)
                    *why = FileErrorText(EFBIG);
                return std::nullopt;
            }
            bytes.resize(std::min<qint64>(std::max<qint64>(2 * size, 64 * 1024), maxBytes + 1));
        }
        const ssize_t got = ::read(fd.Get(), bytes.data() + size, bytes.size() - size);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (why)
                *why = FileErrorText(errno);
            return std::nullopt;
        }
        size += got;
    }
    bytes.truncate(size);
    return bytes;
}

FileReplacement::FileReplacement(const QString& path, Links links)
{
    Resolve(path, links);
    if (!Ok())
        return;
    // The replacement keeps the permissions of the file it replaces.
    struct stat st {};
    const bool exists = ::fstatat(folder_.Get(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    Create(exists && S_ISREG(st.st_mode) ? st.st_mode & 07777 : 0666);
    if (Ok() && exists && S_ISREG(st.st_mode) && ::fchmod(file_.Get(), st.st_mode & 07777) != 0)
        Fail(errno);
}

FileReplacement::FileReplacement(int folder, const QByteArray& name, mode_t mode)
    : folder_(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), name_(name)
{
    if (!folder_.IsOpen()) {
        Fail(errno);
        return;
    }
    Create(mode);
}

FileReplacement::FileReplacement(NewFile, const QString& folder, mode_t mode)
    : folder_(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)), name_("new")
{
    if (!folder_.IsOpen()) {
        Fail(errno);
        return;
    }
    Create(mode);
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
            if (!MayFollow(folder.Get(), st)) {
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
}

// An unnamed file in the target's folder where the system has them, else a
// hidden name of our own pattern that nobody else has taken.
void FileReplacement::Create(mode_t mode)
{
    file_ = FileDescriptor(::openat(folder_.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file_.IsOpen())
        return;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        Fail(errno);
        return;
    }
    for (int attempt = 0; attempt < 100 && !file_.IsOpen(); ++attempt) {
        temporaryName_ = RandomName(name_);
        file_ = FileDescriptor(::openat(folder_.Get(), temporaryName_.constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file_.IsOpen() && errno != EEXIST) {
            temporaryName_.clear();
            Fail(errno);
            return;
        }
    }
    if (!file_.IsOpen()) {
        temporaryName_.clear();
        Fail(EEXIST);
    }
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

bool FileReplacement::Write(const char* data, qint64 size)
{
    while (Ok() && size > 0) {
        const ssize_t written = ::write(file_.Get(), data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return Fail(written < 0 ? errno : EIO);
        data += written;
        size -= written;
    }
    return Ok();
}

// The unnamed file gets a name beside the target; a file that does not
// exist yet is named at once, never replacing one made meanwhile.
// The unnamed file gets a name beside the target; a file that does not
// exist yet is named at once, never replacing one made meanwhile.
bool FileReplacement::Link()
{
    if (LinkAs(name_)) {
        linkedAsTarget_ = true;
        return true;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = RandomName(name_);
        if (LinkAs(name)) {
            temporaryName_ = name;
            return true;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
    return Fail(EEXIST);
}

// A second name for the file, which fails (EEXIST) rather than replace one.
bool FileReplacement::LinkAs(const QByteArray& name)
{
    if (!temporaryName_.isEmpty())
        return ::linkat(folder_.Get(), temporaryName_.constData(), folder_.Get(), name.constData(), 0) == 0;
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(file_.Get());
    if (::linkat(AT_FDCWD, self.constData(), folder_.Get(), name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc only a privileged process can name the file.
    return errno == ENOENT && ::linkat(file_.Get(), "", folder_.Get(), name.constData(), AT_EMPTY_PATH) == 0;
}

bool FileReplacement::CommitNew(const QByteArray& name)
{
    if (done_ || !file_.IsOpen() || !Ok()) {
        Cancel();
        return false;
    }
    // EINVAL: a file system that has nothing to sync.
    if (!synced_ && ::fsync(file_.Get()) != 0 && errno != EINVAL) {
        Fail(errno);
        Cancel();
        return false;
    }
    synced_ = true;
    if (!LinkAs(name)) {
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
    Cancel();
    return closed;
}

bool FileReplacement::Commit()
{
    if (done_ || !file_.IsOpen() || !Ok()) {
        Cancel();
        return false;
    }
    // EINVAL: a file system that has nothing to sync.
    bool ok = ::fsync(file_.Get()) == 0 || errno == EINVAL || Fail(errno);
    if (ok && temporaryName_.isEmpty())
        ok = Link();
    if (::close(file_.Release()) != 0 && ok)
        ok = Fail(errno);
    if (ok && !linkedAsTarget_)
        ok = ::renameat(folder_.Get(), temporaryName_.constData(), folder_.Get(), name_.constData()) == 0 ||
             Fail(errno);
    if (!ok) {
        if (linkedAsTarget_)
            ::unlinkat(folder_.Get(), name_.constData(), 0);
        Cancel();
        return false;
    }
    temporaryName_.clear();
    done_ = true;
    return true;
}

void FileReplacement::Cancel()
{
    if (!temporaryName_.isEmpty() && !done_)
        ::unlinkat(folder_.Get(), temporaryName_.constData(), 0);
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

#include "platform/SafeFiles.h"

#include "platform/SafeFileParts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString NotRegularFileText()
{
    return QStringLiteral("这不是普通文件（是管道、设备或文件夹）");
}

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
        *why = fd.IsOpen() ? NotRegularFileText() : FileErrorText(error);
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


bool FileFailure::Fail(int error)
{
    return Fail(FileErrorText(error));
}

bool FileFailure::Fail(const QString& text)
{
    if (why.isEmpty())
        why = text;
    return false;
}

bool FileFailure::Refuse(TargetRefusal refused, const QString& text)
{
    if (why.isEmpty())
        refusal = refused;
    return Fail(text);
}

namespace {

QString ChangedOnDiskText()
{
    return QStringLiteral("文件 %1 在打开或上次保存之后已被其他程序修改");
}

// A target that is gone since counts as unchanged: there is nothing to lose.
bool Unchanged(int folder, const QByteArray& name, const std::optional<FileIdentity>& expected)
{
    struct stat st {};
    if (!expected || ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return !expected || errno == ENOENT;
    return FileIdentity::Of(st) == *expected;
}

// A disk that refuses a name in a folder the user may write (FUSE's FAT
// takes no name outside ASCII) says EPERM or EINVAL: the name is the cause.
bool FailNaming(FileFailure& failure, int error, int folder, const QByteArray& name)
{
    if ((error == EPERM || error == EINVAL) && ::faccessat(folder, ".", W_OK, AT_EACCESS) == 0)
        return failure.Fail(QStringLiteral("磁盘不接受文件名 %1").arg(QFile::decodeName(name)));
    return failure.Fail(error);
}

// The copy of an unfinished in-place save goes once the file is saved whole.
void RemoveUnfinishedCopies(int folder, const QByteArray& name, const struct stat& st)
{
    ::unlinkat(folder, CopyNameBeside(name).constData(), 0);
    const QByteArray kept = QFile::encodeName(KeptCopiesFolder() + '/') + CopyNameKept(name, st);
    ::unlink(kept.constData());
}

}  // namespace

FileReplacement::FileReplacement(const QString& path, Links links, const std::optional<FileIdentity>& expected)
    : expected_(expected)
{
    ResolvedTarget target = ResolveTarget(path, links == ReplaceLink);
    if (!target.why.isEmpty()) {
        failure_.Fail(target.why);
        return;
    }
    folder_ = std::move(target.folder);
    name_ = target.name;
    shown_ = target.shown;
    Start();
}

FileReplacement::FileReplacement(int folder, const QByteArray& name, mode_t mode)
    : folder_(::fcntl(folder, F_DUPFD_CLOEXEC, 0)), name_(name), shown_(QFile::decodeName(name))
{
    file_ = std::make_unique<NewFile>();
    if (!folder_.IsOpen() || !file_->Create(folder_.Get(), name_, mode))
        failure_.Fail(errno);
}

FileReplacement::FileReplacement(NewFileTag, const QString& folder, mode_t mode)
    : folder_(::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)), name_("new"),
      shown_(folder)
{
    file_ = std::make_unique<NewFile>();
    if (!folder_.IsOpen() || !file_->Create(folder_.Get(), name_, mode))
        failure_.Fail(errno);
}

FileReplacement::~FileReplacement()
{
    Cancel();
}

// Chooses how the target is replaced, after refusing what must not be
// written: one the user may not write (as a program that opened it for
// writing would be told), another user's in a shared sticky folder, one that
// is no longer the version the caller knows.
void FileReplacement::Start()
{
    struct stat st {};
    const bool exists = ::fstatat(folder_.Get(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) {
        failure_.Fail(errno);
        return;
    }
    file_ = std::make_unique<NewFile>();
    // Nothing there yet, or a link that is replaced itself.
    if (!exists || !S_ISREG(st.st_mode)) {
        targetIsNew_ = !exists;
        if (!file_->Create(folder_.Get(), name_, 0666))
            FailNaming(failure_, errno, folder_.Get(), name_);
        return;
    }
    QString why;
    const FileDescriptor old = OpenRegularFileAt(folder_.Get(), name_.constData(), O_NOFOLLOW, &why);
    if (old.IsOpen() && ::fstat(old.Get(), &st) != 0)
        failure_.Fail(errno);
    if (!MayUse(folder_.Get(), st.st_uid))
        failure_.Refuse(TargetRefusal::OtherUsers, QStringLiteral("不能写入其他用户在共享文件夹中的文件 %1").arg(shown_));
    else if (::faccessat(folder_.Get(), name_.constData(), W_OK, AT_EACCESS) != 0)
        errno == EACCES ? failure_.Refuse(TargetRefusal::ReadOnly, QStringLiteral("文件 %1 是只读的").arg(shown_))
                        : failure_.Fail(errno);
    else if (expected_ && FileIdentity::Of(st) != *expected_)
        failure_.Refuse(TargetRefusal::ChangedOnDisk, ChangedOnDiskText().arg(shown_));
    if (failure_.Ok() && !old.IsOpen())
        failure_.Fail(why);
    if (!failure_.Ok())
        return;
    old_ = FileIdentity::Of(st);
    oldStat_ = st;
    // Other links must see the new bytes too: only the file itself can be
    // written then. So it is where no new file can be given what the old
    // one was, or where the folder takes no new file.
    if (st.st_nlink > 1 || !file_->Create(folder_.Get(), name_, 0600) ||
        !KeepAttributes(old.Get(), st, file_->Descriptor())) {
        file_.reset();
        StartInPlace(old.Get(), st);
        return;
    }
    mode_ = st.st_mode & 07777;
}

void FileReplacement::StartInPlace(int old, const struct stat& st)
{
    inPlace_ = std::make_unique<InPlaceWrite>(folder_.Get(), name_, shown_, failure_);
    if (!inPlace_->Start(old, st))
        inPlace_.reset();
}

int FileReplacement::Descriptor() const
{
    return inPlace_ ? inPlace_->Descriptor() : file_ ? file_->Descriptor() : -1;
}

bool FileReplacement::Write(const char* data, qint64 size)
{
    const qint64 before = bytesWritten_;
    while (Ok() && Descriptor() >= 0 && size > 0) {
        const ssize_t written = ::write(Descriptor(), data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failure_.Fail(written < 0 ? errno : EIO);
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
    if (bytesWritten_ / Piece > before / Piece && !Synced(Descriptor()))
        failure_.Fail(errno);
}

bool FileReplacement::Finish(ReplacementResult::Outcome outcome, const std::optional<FileIdentity>& left)
{
    result_ = {outcome, left};
    file_.reset();
    inPlace_.reset();
    return outcome == ReplacementResult::Written;
}

// The new file takes the target's name: a name nothing had is never taken
// from a file made meanwhile, and another program's save during ours is
// not overwritten blindly.
bool FileReplacement::CommitReplacement()
{
    struct stat st {};
    bool ok = (!mode_ || PutModeBack(file_->Descriptor(), *mode_) || failure_.Fail(errno)) &&
              (Synced(file_->Descriptor()) || failure_.Fail(errno)) &&
              (::fstat(file_->Descriptor(), &st) == 0 || failure_.Fail(errno));
    if (ok && targetIsNew_) {
        if (!file_->NameNew(name_))
            return errno == EEXIST ? failure_.Refuse(TargetRefusal::ChangedOnDisk, ChangedOnDiskText().arg(shown_))
                                   : FailNaming(failure_, errno, folder_.Get(), name_);
        if (!file_->Close()) {
            failure_.Fail(errno);
            ::unlinkat(folder_.Get(), name_.constData(), 0);
            return false;
        }
    } else {
        ok = ok && (file_->Close() || failure_.Fail(errno));
        if (ok && !Unchanged(folder_.Get(), name_, expected_))
            ok = failure_.Refuse(TargetRefusal::ChangedOnDisk, ChangedOnDiskText().arg(shown_));
        ok = ok && (file_->NameReplacing(name_) || failure_.Fail(errno));
        if (!ok)
            return false;
    }
    if (oldStat_)
        RemoveUnfinishedCopies(folder_.Get(), name_, *oldStat_);
    return Finish(ReplacementResult::Written, FileIdentity::Of(st));
}

bool FileReplacement::Commit()
{
    if (result_.outcome != ReplacementResult::Pending || Descriptor() < 0 || !Ok()) {
        Cancel();
        return false;
    }
    if (inPlace_) {
        const std::optional<FileIdentity> written = inPlace_->Commit();
        if (!written) {
            Cancel();
            return false;
        }
        if (oldStat_)
            RemoveUnfinishedCopies(folder_.Get(), name_, *oldStat_);
        Finish(ReplacementResult::Written, written);
    } else if (!CommitReplacement()) {
        Cancel();
        return false;
    }
    // The file is in its place: a failing sync says so but undoes nothing.
    return SyncFolder(folder_.Get()) || failure_.Fail(errno);
}

bool FileReplacement::CommitNew(const QByteArray& name)
{
    if (result_.outcome != ReplacementResult::Pending || !file_ || Descriptor() < 0 || !Ok()) {
        Cancel();
        return false;
    }
    if (!Synced(file_->Descriptor())) {
        failure_.Fail(errno);
        Cancel();
        return false;
    }
    struct stat st {};
    ::fstat(file_->Descriptor(), &st);
    if (!file_->NameNew(name)) {
        const int error = errno;
        if (error != EEXIST) {
            FailNaming(failure_, error, folder_.Get(), name);
            Cancel();
        }
        errno = error;
        return false;
    }
    if (!file_->Close()) {
        failure_.Fail(errno);
        ::unlinkat(folder_.Get(), name.constData(), 0);
        Cancel();
        return false;
    }
    Finish(ReplacementResult::Written, FileIdentity::Of(st));
    return SyncFolder(folder_.Get()) || failure_.Fail(errno);
}

void FileReplacement::Cancel()
{
    if (result_.outcome != ReplacementResult::Pending)
        return;
    const std::optional<FileIdentity> left = inPlace_ ? inPlace_->Restore() : old_;
    Finish(Ok() ? ReplacementResult::Cancelled : ReplacementResult::Failed, left);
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

QString UnfinishedSaveCopy(const QString& path)
{
    const QFileInfo file(path);
    const QString beside = file.canonicalFilePath();
    struct stat st {};
    if (beside.isEmpty() || ::stat(QFile::encodeName(beside).constData(), &st) != 0)
        return {};
    const QByteArray name = QFile::encodeName(QFileInfo(beside).fileName());
    const QString candidates[] = {
        QFileInfo(beside).dir().filePath(QFile::decodeName(CopyNameBeside(name))),
        KeptCopiesFolder() + '/' + QFile::decodeName(CopyNameKept(name, st)),
    };
    for (const QString& copy : candidates)
        if (QFileInfo(copy).isFile())
            return copy;
    return {};
}

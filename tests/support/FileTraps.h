#pragma once
// Real hostile places for the file tests: a small disk that is nearly full,
// a write that fails past a size, a pipe where a file should be, a link of
// another user in a shared folder. Each says why when it cannot be made, so
// the test can skip with that reason.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <optional>
#include <vector>

#include <grp.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// A tmpfs of its own, filled until only `left` bytes are free. Mounting
// needs root; `Why()` says so otherwise.
class SmallDisk {
public:
    explicit SmallDisk(qint64 size = 256 * 1024)
    {
        if (::geteuid() != 0) {
            why_ = "mounting a small disk needs root";
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(size);
        if (::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, options.constData()) != 0) {
            why_ = "tmpfs could not be mounted";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Ready() const { return mounted_; }
    const char* Why() const { return why_; }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Folder() const { return dir_.path(); }
    qint64 Free() const
    {
        struct statvfs st {};
        ::statvfs(QFile::encodeName(dir_.path()).constData(), &st);
        return qint64(st.f_bavail) * qint64(st.f_bsize);
    }
    // A file that takes all but `left` bytes of the free space.
    void FillLeaving(qint64 left)
    {
        QFile filler(Path(".filler"));
        filler.open(QIODevice::WriteOnly | QIODevice::Append);
        const qint64 fill = Free() - left;
        if (fill > 0)
            filler.write(QByteArray(fill, 'f'));
    }
    // The names in the disk's folder other than the filler.
    QStringList Names() const
    {
        QStringList names = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.removeAll(".filler");
        return names;
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    const char* why_ = "";
};

// Every write that would take a file past `bytes` fails (EFBIG) while this
// lives: the kernel's own way to make a writer's write fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_ {};
    void (*previous_)(int) = SIG_DFL;
};

inline bool MakePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool IsPipe(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A link at `link` to `target`, owned by `owner`; false (with no link left)
// when the link cannot be given to that user (only root can).
inline bool MakeLinkOwnedBy(const QString& target, const QString& link, uid_t owner)
{
    const QByteArray at = QFile::encodeName(link);
    if (::symlink(QFile::encodeName(target).constData(), at.constData()) != 0)
        return false;
    if (::lchown(at.constData(), owner, owner) == 0)
        return true;
    ::unlink(at.constData());
    return false;
}

inline QByteArray BytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void PutBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// A user id nobody on the test machine logs in as.
constexpr uid_t OtherUser = 54321;

// Runs a scope as another user with the groups given, as only root may: the
// kernel then checks every file operation as that user's.
class AsUser {
public:
    AsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups = {})
    {
        saved_.resize(std::max(::getgroups(0, nullptr), 0));
        saved_.resize(std::max(::getgroups(int(saved_.size()), saved_.data()), 0));
        ok_ = ::setgroups(groups.size(), groups.data()) == 0 && ::setegid(gid) == 0 && ::seteuid(uid) == 0;
    }
    ~AsUser()
    {
        ::seteuid(0);
        ::setegid(0);
        ::setgroups(saved_.size(), saved_.data());
    }
    AsUser(const AsUser&) = delete;
    AsUser& operator=(const AsUser&) = delete;
    bool Ok() const { return ok_; }

private:
    std::vector<gid_t> saved_;
    bool ok_ = false;
};

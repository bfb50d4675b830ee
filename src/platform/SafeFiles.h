#pragma once
// Every file the program reads or writes where someone else may have put
// something of their own: a pipe or a device where a file is expected, a
// link planted in a shared folder, a disk that fills up during a write.
// Reads open without blocking and take regular files only; writes go to an
// unnamed temporary file beside the target, every write, sync and close is
// checked, and the target is replaced only when all of it succeeded.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

#include <sys/stat.h>

#include <sys/types.h>

// A descriptor closed when it goes out of scope.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release();

private:
    int fd_ = -1;
};

// The reason for an errno in the user's words ("磁盘空间不足", "权限被拒绝" …).
QString FileErrorText(int error);

// Opens a regular file for reading without waiting on a pipe or a device;
// anything else is refused (errno EINVAL for a special file). `why` gets the
// reason when it is given. The At form opens `name` inside the folder
// descriptor with the extra open flags (O_NOFOLLOW …).
FileDescriptor OpenRegularFile(const QString& path, QString* why = nullptr);
FileDescriptor OpenRegularFileAt(int folder, const char* name, int flags, QString* why = nullptr);
// The same, handed to a QFile for reading; a resource path (":/…") is
// opened as it is.
bool OpenRegularFile(QFile& file, const QString& path, QString* why = nullptr);

// One version of a file: whoever writes or replaces the file changes at
// least one of these.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    static FileIdentity Of(const struct stat& st);
    bool operator==(const FileIdentity&) const = default;
};

// Why a replacement refused the file at the target itself, before writing
// anything of it: the user may save under another name instead.
enum class TargetRefusal {
    None,
    ReadOnly,       // the user may not write it
    OtherUsers,     // another user's file in a sticky folder everybody may write to
    ChangedOnDisk,  // no longer the version the caller expected
};

// Replaces one file whole. The target's links are followed only where the
// kernel's rule for shared folders would follow them (the link is the
// user's or the folder owner's, or the folder is not sticky and
// world-writable); a link it refuses, a folder, a pipe or a device in the
// target's place refuses the write. With `ReplaceLink` a link at the target
// is replaced itself and nothing it points to is touched.
//
// An existing file is refused when the user may not write it, when it is
// another user's in a sticky shared folder (as the kernel's rule for such
// files would), and, given `expected`, when it is no longer that version.
// Otherwise the replacement keeps what the file was: owner, group, mode, ACL
// and extended attributes. Where the new file cannot be given them (the
// owner cannot be given back) or the file has other links, the old file is
// written in place instead, with a complete copy of it kept beside it until
// the write has succeeded; a failure puts the copy back.
class FileReplacement {
public:
    enum Links { FollowLinks, ReplaceLink };
    explicit FileReplacement(const QString& path, Links links = FollowLinks,
                             const std::optional<FileIdentity>& expected = std::nullopt);
    // A new file in the folder that has no name until CommitNew gives it one.
    enum NewFile { NewFileIn };
    FileReplacement(NewFile, const QString& folder, mode_t mode = 0666);
    // `name` inside an open folder; links are never followed there.
    FileReplacement(int folder, const QByteArray& name, mode_t mode);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once anything failed; later writes do nothing.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Syncs and closes the temporary file and renames it over the target.
    bool Commit();
    // The new file's complete content gets its name in the folder, never in
    // place of another file: false with errno EEXIST when the name is taken
    // (the file stays unnamed, ready for another name), or on failure (Why).
    bool CommitNew(const QByteArray& name);
    // Gives up: the temporary file goes, the target stays as it was.
    void Cancel();
    // The unnamed file, for a writer that opens it itself (/proc/self/fd/N).
    int Descriptor() const { return file_.Get(); }
    bool Ok() const { return why_.isEmpty(); }
    // What went wrong, in the user's words; empty while all is well.
    const QString& Why() const { return why_; }
    TargetRefusal Refusal() const { return refusal_; }
    // The file as a successful Commit left it.
    const FileIdentity& Written() const { return written_; }

private:
    void Resolve(const QString& path, Links links);
    void Check(const struct stat& st, const std::optional<FileIdentity>& expected);
    bool Unchanged() const;
    FileDescriptor Create(mode_t mode, QByteArray& name);
    bool KeepAttributes(int old, const struct stat& st);
    void StartInPlace(int old, const struct stat& st);
    void DropTemporary();
    bool Restore();
    bool Link(int file, QByteArray& name, bool asTarget);
    bool LinkAs(int file, const QByteArray& as);
    bool CommitReplacement();
    bool CommitInPlace();
    bool SyncFolder();
    void SyncWrittenPieces(qint64 before);
    bool Fail(int error);
    bool Fail(const QString& why);
    bool Refuse(TargetRefusal refusal, const QString& what);

    FileDescriptor folder_;
    QByteArray name_;
    QString shown_;  // the target as messages name it
    FileDescriptor file_;
    QByteArray temporaryName_;
    // Writing in place: the complete copy of the old file, named beside it.
    FileDescriptor copy_;
    QByteArray copyName_;
    std::optional<mode_t> mode_;  // given to the replacement last
    std::optional<FileIdentity> expected_;
    FileIdentity written_;
    qint64 bytesWritten_ = 0;
    QString why_;
    TargetRefusal refusal_ = TargetRefusal::None;
    bool linkedAsTarget_ = false;
    bool done_ = false;
    bool synced_ = false;  // the new file is on disk; only a name is left to try
};

// One write of a whole file through a FileReplacement.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* why,
                 FileReplacement::Links links = FileReplacement::FollowLinks);

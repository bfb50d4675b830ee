#pragma once
// Every file the program reads or writes where someone else may have put
// something of their own: a pipe or a device where a file is expected, a
// link planted in a shared folder, a disk that fills up during a write.
// Reads open without blocking and take regular files only; writes go to a
// new file beside the target (or, where that cannot be, into the target
// itself beside a complete copy), every write, sync and close is checked,
// and the target is replaced only when all of it succeeded. The parts each
// replacement is made of are in platform/SafeFileParts.h.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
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
    ReadOnly,       // the user may not write it, or nothing can be written where it is
    OtherUsers,     // another user's file in a sticky folder everybody may write to
    ChangedOnDisk,  // no longer the version the caller expected, or made meanwhile
};

// What a replacement did to its target.
struct ReplacementResult {
    enum Outcome { Pending, Written, Cancelled, Failed };
    Outcome outcome = Pending;
    // The version the target has now: the one written, or the old one
    // (put back, when it was written in place); none when no file is there.
    std::optional<FileIdentity> left;
};

// A failure in the user's words, and the refusal it was, if any; the first
// one said is kept.
struct FileFailure {
    QString why;
    TargetRefusal refusal = TargetRefusal::None;
    bool Ok() const { return why.isEmpty(); }
    bool Fail(int error);
    bool Fail(const QString& text);
    bool Refuse(TargetRefusal refused, const QString& text);
};

class NewFile;
class InPlaceWrite;

// Replaces one file whole. The target's links are followed only where the
// kernel's rule for shared folders would follow them (the link is the
// user's or the folder owner's, or the folder is not sticky and
// world-writable); a link it refuses, a folder, a pipe or a device in the
// target's place refuses the write. With `ReplaceLink` a link at the target
// is replaced itself and nothing it points to is touched.
//
// An existing file is refused when the user may not write it, when it is
// another user's in a sticky shared folder (as the kernel's rule for such
// files would), and, given `expected`, when it is no longer that version; a
// file that appears at a new target's name meanwhile is never replaced
// (ChangedOnDisk). Otherwise a new file takes the old one's place, keeping
// what it was: owner, group, mode, ACL and extended attributes. Where the new
// file cannot be given them, where the file has other links, or where its
// folder takes no new file, the old file is written in place (InPlaceWrite).
class FileReplacement {
public:
    enum Links { FollowLinks, ReplaceLink };
    explicit FileReplacement(const QString& path, Links links = FollowLinks,
                             const std::optional<FileIdentity>& expected = std::nullopt);
    // A new file in the folder that has no name until CommitNew gives it one.
    enum NewFileTag { NewFileIn };
    FileReplacement(NewFileTag, const QString& folder, mode_t mode = 0666);
    // `name` inside an open folder; links are never followed there.
    FileReplacement(int folder, const QByteArray& name, mode_t mode);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False once anything failed; later writes do nothing.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Syncs and closes the file and puts it in the target's place.
    bool Commit();
    // The new file's complete content gets its name in the folder, never in
    // place of another file: false with errno EEXIST when the name is taken
    // (the file stays unnamed, ready for another name), or on failure (Why).
    bool CommitNew(const QByteArray& name);
    // Gives up: a new file goes, the target is as it was.
    void Cancel();
    // The file being written, for a writer that opens it itself (/proc/self/fd/N).
    int Descriptor() const;
    bool Ok() const { return failure_.Ok(); }
    // What went wrong, in the user's words; empty while all is well.
    const QString& Why() const { return failure_.why; }
    TargetRefusal Refusal() const { return failure_.refusal; }
    const ReplacementResult& Result() const { return result_; }
    // The file as a successful Commit left it.
    FileIdentity Written() const { return result_.outcome == ReplacementResult::Written ? *result_.left : FileIdentity(); }

private:
    void Start();
    void StartInPlace(int old, const struct stat& st);
    bool CommitReplacement();
    bool Finish(ReplacementResult::Outcome outcome, const std::optional<FileIdentity>& left);
    void SyncWrittenPieces(qint64 before);

    FileDescriptor folder_;
    QByteArray name_;
    QString shown_;  // the target as messages name it
    std::unique_ptr<NewFile> file_;
    std::unique_ptr<InPlaceWrite> inPlace_;
    std::optional<mode_t> mode_;  // given to the new file last
    std::optional<FileIdentity> expected_;
    std::optional<FileIdentity> old_;  // the target as it was found
    std::optional<struct stat> oldStat_;
    bool targetIsNew_ = false;  // nothing was at the target's name
    qint64 bytesWritten_ = 0;
    FileFailure failure_;
    ReplacementResult result_;
};

// One write of a whole file through a FileReplacement.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* why,
                 FileReplacement::Links links = FileReplacement::FollowLinks);

// The complete copy that an in-place save of the file left because it did
// not finish (see docs/grid-file.md); empty when there is none.
QString UnfinishedSaveCopy(const QString& path);

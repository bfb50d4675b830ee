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

// The whole of a regular file of at most `maxBytes`, counted while reading.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 maxBytes, QString* why = nullptr);

// Replaces one file whole. The target's links are followed only where the
// kernel's rule for shared folders would follow them (the link is the
// user's or the folder owner's, or the folder is not sticky and
// world-writable); a link it refuses, a folder, a pipe or a device in the
// target's place refuses the write. With `ReplaceLink` a link at the target
// is replaced itself and nothing it points to is touched.
class FileReplacement {
public:
    enum Links { FollowLinks, ReplaceLink };
    explicit FileReplacement(const QString& path, Links links = FollowLinks);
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

private:
    void Resolve(const QString& path, Links links);
    void Create(mode_t mode);
    bool Link();
    bool LinkAs(const QByteArray& name);
    bool Fail(int error);
    bool Fail(const QString& why);

    FileDescriptor folder_;
    QByteArray name_;
    FileDescriptor file_;
    QByteArray temporaryName_;
    QString why_;
    bool linkedAsTarget_ = false;
    bool done_ = false;
    bool synced_ = false;  // the new file is on disk; only a name is left to try
};

// One write of a whole file through a FileReplacement.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* why,
                 FileReplacement::Links links = FileReplacement::FollowLinks);

#pragma once
// The parts a FileReplacement is made of, one job each: finding the
// target's folder and name, a new file that is named only when complete,
// giving it what the old file was, and writing the old file in place beside
// a complete copy of it.

#include "platform/SafeFiles.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

// "这不是普通文件…": a pipe, a device or a folder where a file is expected.
QString NotRegularFileText();

// The target's folder (open) and its name there, or why it cannot be
// written. Links on the way are followed one name at a time by the
// kernel's rule for shared folders; with `replaceLink` a link at the end is
// the target itself.
struct ResolvedTarget {
    FileDescriptor folder;
    QByteArray name;
    QString shown;  // the path as messages name it
    QString why;
};
ResolvedTarget ResolveTarget(const QString& path, bool replaceLink);

// The kernel's rule for shared folders: in a sticky folder that everybody
// may write to, only a link or a file of the user's own or of the folder's
// owner is followed or written.
bool MayUse(int folder, uid_t owner);

// A file made in a folder that has a name only once it is complete: an
// unnamed one (O_TMPFILE) where the file system has them, else a hidden
// name of our pattern, removed again unless the file is named.
class NewFile {
public:
    // `near` is the name the hidden one is made from. False with errno set.
    bool Create(int folder, const QByteArray& near, mode_t mode);
    ~NewFile() { Drop(); }
    int Descriptor() const { return file_.Get(); }
    // Gives the open file the name, never in place of another file: false
    // with errno EEXIST when it is taken. Where the file system cannot
    // rename without replacing, the name is checked just before.
    bool NameNew(const QByteArray& name);
    // Closes the file, giving an unnamed one its hidden name first.
    bool Close();
    // Renames the closed file over whatever has the name.
    bool NameReplacing(const QByteArray& name);
    // Removes the file unless it was named.
    void Drop();

private:
    bool LinkAs(const QByteArray& as);

    int folder_ = -1;  // the creator's; not closed here
    QByteArray near_;
    FileDescriptor file_;
    QByteArray hidden_;  // the file's hidden name, when it has one
    bool named_ = false;
};

// Gives `to` the owner, group, ACL and other extended attributes of `from`
// (`st`); what is already so is left alone. False where one of them cannot
// be given. The mode is left to PutModeBack, as writing may clear set-id bits.
bool KeepAttributes(int from, const struct stat& st, int to);
// Sets the mode unless the file has it; a file system that keeps no modes
// (ENOSYS, ENOTSUP) and a file only its owner may change are no failure.
bool PutModeBack(int fd, mode_t mode);

// fsync, where EINVAL means a file system with nothing to sync.
bool Synced(int fd);
// The folder's entries on disk too; a folder the user may not read cannot
// be synced and is no failure.
bool SyncFolder(int folder);

// The old file written itself, as when others see it through more links,
// when the new file cannot be given what it was, or when its folder takes
// no new file. First a complete copy of it is made, synced and named where
// the user can find it (beside it as NAME.保存前的副本, or in the settings
// folder when its own folder is read-only; one an unfinished save left is
// kept as it is); only then is the file emptied
// for the new bytes. Committing puts the old mode back last and removes the
// copy; a failure or a cancel puts the old bytes back and then the mode,
// and the copy stays, named in the message, only when that fails too.
class InPlaceWrite {
public:
    InPlaceWrite(int folder, const QByteArray& name, const QString& shown, FileFailure& failure);
    ~InPlaceWrite();
    bool Start(int old, const struct stat& st);
    int Descriptor() const { return target_.Get(); }
    // The file's version as it is written.
    std::optional<FileIdentity> Commit();
    // The file's version with the old bytes back; none when they could not be.
    std::optional<FileIdentity> Restore();

private:
    bool KeepEarlierCopy(const struct stat& st);
    bool MakeCopy(int old, const struct stat& st);
    void RemoveCopy();

    int folder_;
    QByteArray name_;
    QString shown_;
    FileFailure& failure_;
    mode_t mode_ = 0;
    FileDescriptor target_;
    FileDescriptor copy_;        // open for reading back
    FileDescriptor copyFolder_;  // where the copy is named
    QByteArray copyName_;
    QString copyShown_;
    bool earlier_ = false;  // the copy an unfinished save left
};

// Where the complete copy of a file written in place lies: beside it, or in
// the settings folder under a name that holds the file's device and inode.
QByteArray CopyNameBeside(const QByteArray& name);
QByteArray CopyNameKept(const QByteArray& name, const struct stat& st);
QString KeptCopiesFolder();

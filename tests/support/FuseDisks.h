#pragma once
// Real disks of the kinds a surveyor's USB stick has: an exFAT image on a
// loop device mounted through FUSE, and a FAT image mounted through FUSE.
// They are made once per test program, on first use, and unmounted when it
// ends; the loop device is let go as soon as the mount holds it, so the
// kernel frees it with the mount. The disks of a test program that died
// before it could unmount them are unmounted by the next one.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <QRegularExpression>

#include <csignal>

#include <sys/mount.h>
#include <unistd.h>

class FuseDisk {
public:
    enum Kind { ExFat, Fat };

    // The disk of that kind; Ready() is false, with Why(), where it cannot
    // be made here.
    static FuseDisk& Of(Kind kind)
    {
        static FuseDisk exFat(ExFat);
        static FuseDisk fat(Fat);
        return kind == ExFat ? exFat : fat;
    }
    ~FuseDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(Folder()).constData(), MNT_DETACH);
    }
    FuseDisk(const FuseDisk&) = delete;
    FuseDisk& operator=(const FuseDisk&) = delete;

    bool Ready() const { return mounted_; }
    const QString& Why() const { return why_; }
    QString Folder() const { return dir_.filePath(QStringLiteral("mounted")); }
    // A fresh folder on the disk for one case.
    QString NewFolder(const QString& name) const
    {
        const QString folder = Folder() + '/' + name;
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

private:
    explicit FuseDisk(Kind kind)
        : dir_(QDir::temp().filePath(QStringLiteral("lanhe-fuse-%1-XXXXXX").arg(::getpid())))
    {
        const bool exFat = kind == ExFat;
        if (::geteuid() != 0) {
            why_ = QStringLiteral("mounting a disk image needs root");
            return;
        }
        UnmountLeftovers();
        const QString image = dir_.filePath(QStringLiteral("disk.img"));
        const QString make = exFat ? QStringLiteral("mkfs.exfat") : QStringLiteral("mkfs.vfat");
        const QString mounter = exFat ? QStringLiteral("mount.exfat-fuse") : QStringLiteral("fusefat");
        for (const QString& tool : {make, mounter, QStringLiteral("losetup")})
            if (QStandardPaths::findExecutable(tool, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}).isEmpty()) {
                why_ = tool + QStringLiteral(" is not installed (exfatprogs, exfat-fuse, dosfstools, fusefat)");
                return;
            }
        QDir().mkpath(Folder());
        QFile(image).open(QIODevice::WriteOnly);
        QFile(image).resize(32 << 20);
        if (!Run(make, {image}))
            return;
        QString device = image;
        if (exFat) {
            // exFAT's FUSE driver takes block devices only.
            QProcess loop;
            loop.start(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image});
            if (!loop.waitForFinished(10000) || loop.exitCode() != 0) {
                why_ = QStringLiteral("no loop device: ") + QString::fromLocal8Bit(loop.readAllStandardError());
                return;
            }
            device = QString::fromLocal8Bit(loop.readAllStandardOutput()).trimmed();
        }
        const QStringList arguments = exFat ? QStringList{device, Folder()}
                                            : QStringList{QStringLiteral("-o"), QStringLiteral("rw+"), device, Folder()};
        mounted_ = Run(mounter, arguments);
        if (exFat)
            Run(QStringLiteral("losetup"), {QStringLiteral("-d"), device});
    }

    // Disks whose test program is gone: its process id is in the folder's name.
    static void UnmountLeftovers()
    {
        QFile mounts(QStringLiteral("/proc/self/mounts"));
        if (!mounts.open(QIODevice::ReadOnly))
            return;
        const QRegularExpression ours(QStringLiteral("^\\S+ (\\S*/lanhe-fuse-(\\d+)-\\w+/mounted) "));
        for (const QByteArray& line : mounts.readAll().split('\n')) {
            const QRegularExpressionMatch match = ours.match(QString::fromLocal8Bit(line));
            if (match.hasMatch() && ::kill(match.captured(2).toInt(), 0) != 0 && errno == ESRCH) {
                ::umount2(QFile::encodeName(match.captured(1)).constData(), MNT_DETACH);
                QDir(QFileInfo(match.captured(1)).absolutePath()).removeRecursively();
            }
        }
    }

    bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        why_ = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }

    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};

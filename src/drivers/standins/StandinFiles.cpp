#include "drivers/standins/StandinFiles.h"

#include "platform/SafeFiles.h"
#include "platform/Ui.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <cerrno>

namespace {

// A folder holds far fewer drawings than this; the bound keeps a folder of
// claimed names from turning the search into a long wait.
constexpr int MaxFileNumber = 100000;

Ui*& MessageUi()
{
    static Ui* ui = nullptr;
    return ui;
}

QPointer<QWidget>& ProgressWindow()
{
    static QPointer<QWidget> window;
    return window;
}

QStringList& WrittenFiles()
{
    static QStringList files;
    return files;
}

// xdg-open starts a fallback (a browser …) for any type, so ask first
// whether the desktop has an application for this one.
bool DesktopHasApplicationFor(const QString& path)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return true;  // nothing to ask; let the desktop services decide
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name()});
    if (!query.waitForFinished(10000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    return query.exitCode() != 0 || !query.readAllStandardOutput().trimmed().isEmpty();
}

// Why a folder could not be made, found at the deepest part of its path
// that exists: a file where a folder should be, or a folder we may not write.
QString FolderFailure(const QString& folder)
{
    QFileInfo existing(QDir::cleanPath(QDir(folder).absolutePath()));
    while (!existing.exists() && !existing.isSymLink() && !existing.isRoot())
        existing = QFileInfo(existing.absolutePath());
    const QString at = QDir::toNativeSeparators(existing.absoluteFilePath());
    if (!existing.isDir())
        return QStringLiteral("%1 是一个文件，不是文件夹").arg(at);
    if (!existing.isWritable())
        return QStringLiteral("没有在文件夹 %1 中写入的权限").arg(at);
    return QStringLiteral("无法在文件夹 %1 中建立文件夹").arg(at);
}

}  // namespace

void SetStandinMessages(Ui* ui)
{
    MessageUi() = ui;
}

void SetStandinWindow(QWidget* window)
{
    ProgressWindow() = window;
}

QStringList WrittenStandinFiles()
{
    return WrittenFiles();
}

void ForgetWrittenStandinFiles()
{
    WrittenFiles().clear();
}

void NoteWrittenStandinFile(const QString& path)
{
    if (!WrittenFiles().contains(path))
        WrittenFiles().append(path);
}

std::unique_ptr<Progress> StartStandinProgress(const QString& text, int total)
{
    Ui* ui = MessageUi();
    return ui ? ui->StartProgress(ProgressWindow(), text, total) : nullptr;
}

void ShowStandinFailure(const QString& text, const QString& caption)
{
    qWarning("%s", qUtf8Printable(text));
    if (Ui* ui = MessageUi()) {
        ui->PlaySound(Sound::Alert);
        ui->Message(text, MessageCode::Error, caption);
    }
}

QString SaveNewFile(const QString& folder, const QString& pattern, const NewFileWriter& write, QString* why)
{
    if (!QDir().mkpath(folder)) {
        *why = QStringLiteral("无法建立文件夹 %1：%2").arg(QDir::toNativeSeparators(folder), FolderFailure(folder));
        return {};
    }
    FileReplacement file(FileReplacement::NewFileIn, folder);
    if (!file.Ok()) {
        *why = QStringLiteral("无法在文件夹 %1 中建立文件：%2").arg(QDir::toNativeSeparators(folder), file.Why());
        return {};
    }
    if (!write(file, why)) {
        *why = QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(folder), file.Ok() ? *why : file.Why());
        return {};
    }
    for (int n = 1; n <= MaxFileNumber; ++n) {
        const QString name = pattern.arg(n);
        // Another copy of the program that names its file at the same
        // moment finds the name taken and goes on to the next.
        if (file.CommitNew(QFile::encodeName(name)))
            return QDir(folder).filePath(name);
        if (errno != EEXIST) {
            *why = QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(QDir(folder).filePath(name)), file.Why());
            return {};
        }
    }
    *why = QStringLiteral("文件夹 %1 中已没有空余的文件名").arg(QDir::toNativeSeparators(folder));
    return {};
}

QByteArray BytesDigest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QByteArray FileDigest(const QString& path)
{
    // A pipe put in the file's place must not hang the program.
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

void OpenOnDesktop(const QString& path, const QString& document)
{
    if (DesktopHasApplicationFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    // The file is saved: the user is told where, not warned.
    const QFileInfo file(path);
    if (Ui* ui = MessageUi())
        ui->Message(QStringLiteral("没有可以打开%1文件的程序。\n%1已保存为 %2\n在文件夹 %3 中。")
                        .arg(document, file.fileName(), QDir::toNativeSeparators(file.absolutePath())),
                    MessageCode::Information, QStringLiteral("提示"));
}

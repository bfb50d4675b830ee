#include "toolframe/GridFileCommands.h"

#include "platform/GridFile.h"
#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {
enum class SaveOutcome { Saved, Cancelled, Failed };

// The file reports only at its own steps: each report is a step.
GridFileProgress Reporting(ProgressSteps& steps)
{
    return [&steps](qint64 done) { return steps.Continue(static_cast<int>(done)); };
}

std::optional<FileIdentity> CurrentVersion(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileIdentity::Of(st);
}

bool AskForName(Ui& ui, FileDialogSettings& dialog, QWidget* parent, QString& target)
{
    dialog.title = QStringLiteral("请输入欲保存到的文件名：");
    dialog.kind = 1;
    if (!ui.ShowFileDialog(parent, dialog))
        return false;
    target = dialog.fileName;
    return true;
}

// One write of the sheet, with its progress closed again before anything
// is said about it.
bool Write(const Sheet& sheet, const QString& target, Ui& ui, QWidget* parent, GridFileVersions& versions,
           QString& why, bool& cancelled)
{
    const std::unique_ptr<Progress> progress =
        ui.StartProgress(parent, QStringLiteral("正在保存文件…"), GridFileProgressTotal);
    ProgressSteps steps(*progress, 1);
    const bool saved = SaveGridFile(sheet, target, &why, Reporting(steps), &versions);
    cancelled = steps.Cancelled();
    return saved;
}

// A failed or cancelled save that put the window's file back leaves it at a
// new version of the same bytes: that one is the window's now, so only
// another program's change is asked about.
void KeepVersionLeft(WindowFileState& file, const QString& target, const GridFileVersions& versions)
{
    if (target == file.currentFileName && versions.expected && versions.expected == file.fileVersion &&
        versions.result.left)
        file.fileVersion = versions.result.left;
}

// A file that another program changed since this window opened or saved it
// is replaced only when the user says so; a file the user may not write is
// refused, and another name asked for.
SaveOutcome Save(WindowFileState& file, const Sheet& sheet, Ui& ui, FileDialogSettings& dialog, QWidget* parent)
{
    QString target = file.currentFileName;
    GridFileVersions versions;
    versions.expected = file.fileVersion;
    if (target.isEmpty()) {
        if (!AskForName(ui, dialog, parent, target))
            return SaveOutcome::Cancelled;
        versions.expected.reset();
    }
    while (true) {
        QString why;
        bool cancelled = false;
        if (Write(sheet, target, ui, parent, versions, why, cancelled)) {
            file.modified = 0;
            file.SetFile(target, *versions.result.left);
            return SaveOutcome::Saved;
        }
        KeepVersionLeft(file, target, versions);
        if (cancelled)
            return SaveOutcome::Cancelled;
        // The flag stays set: the changes are still not on disk.
        if (versions.refusal == TargetRefusal::ChangedOnDisk) {
            const int answer = ui.Message(QStringLiteral("%1。\n要覆盖它，还是另存为其他文件？").arg(why),
                                          MessageCode::OverwriteSaveAsCancel, QStringLiteral("询问"));
            if (answer == MessageAnswer::Cancel ||
                (answer == MessageAnswer::No && !AskForName(ui, dialog, parent, target)))
                return SaveOutcome::Cancelled;
            versions.expected.reset();
            continue;
        }
        const bool otherName =
            versions.refusal == TargetRefusal::ReadOnly || versions.refusal == TargetRefusal::OtherUsers;
        ui.Message(QStringLiteral("保存文件失败！\n%1").arg(why) +
                       (otherName ? QStringLiteral("\n请另存为其他文件名。") : QString()),
                   MessageCode::Error, QStringLiteral("错误"));
        if (!otherName)
            return SaveOutcome::Failed;
        if (!AskForName(ui, dialog, parent, target))
            return SaveOutcome::Cancelled;
        versions.expected.reset();
    }
}
}  // namespace

int SaveGridFileCommand(WindowFileState& file, const Sheet& sheet, Ui& ui, FileDialogSettings& dialog,
                        QWidget* parent)
{
    return Save(file, sheet, ui, dialog, parent) == SaveOutcome::Cancelled ? 1 : 0;
}

void LoadGridFileCommand(WindowFileState& file, Sheet& sheet, Ui& ui, QWidget* parent, const QString& name,
                         bool alertFirst)
{
    const QString copy = UnfinishedSaveCopy(name);
    const bool fromCopy = !copy.isEmpty() &&
                          ui.Message(QStringLiteral("文件 %1 上次没有保存完，可能已经损坏。\n保存前的完整副本在 %2。\n"
                                                    "要打开这个副本，还是保留损坏的文件？")
                                         .arg(QDir::toNativeSeparators(name), QDir::toNativeSeparators(copy)),
                                     MessageCode::OpenCopyKeepDamaged, QStringLiteral("询问")) == MessageAnswer::Yes;
    const std::unique_ptr<Progress> progress =
        ui.StartProgress(parent, QStringLiteral("正在打开文件…"), GridFileProgressTotal);
    ProgressSteps steps(*progress, 1);
    FileIdentity version;
    if (LoadGridFile(sheet, fromCopy ? copy : name, Reporting(steps), &version)) {
        // The copy's grid is not yet what the file holds: the next save
        // writes it back over the damaged file, and removes the copy.
        file.modified = fromCopy ? 1 : 0;
        file.SetFile(name, version);
        if (fromCopy)
            file.fileVersion = CurrentVersion(name);
        return;
    }
    if (steps.Cancelled())
        return;
    if (alertFirst)
        ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("打开文件失败！"), MessageCode::Error, QStringLiteral("错误"));
}

int ConfirmDiscardChangesCommand(WindowFileState& file, const Sheet& sheet, Ui& ui, FileDialogSettings& dialog,
                                 QWidget* parent)
{
    if (file.modified != 1)
        return 0;
    const int answer =
        ui.Message(QStringLiteral("文件已经被修改，是否保存？"), MessageCode::YesNoCancel, QStringLiteral("询问"));
    // A save that failed keeps the work: the pending action is abandoned too.
    if (answer == MessageAnswer::Yes)
        return Save(file, sheet, ui, dialog, parent) == SaveOutcome::Saved ? 0 : 1;
    if (answer == MessageAnswer::No)
        return 0;
    return 1;
}

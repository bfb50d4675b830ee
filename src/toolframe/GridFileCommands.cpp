#include "toolframe/GridFileCommands.h"

#include "platform/GridFile.h"
#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>

namespace {
enum class SaveOutcome { Saved, Cancelled, Failed };

// The file reports only at its own steps: each report is a step.
GridFileProgress Reporting(ProgressSteps& steps)
{
    return [&steps](qint64 done) { return steps.Continue(static_cast<int>(done)); };
}

SaveOutcome Save(WindowFileState& file, const Sheet& sheet, Ui& ui, FileDialogSettings& dialog, QWidget* parent)
{
    QString target = file.currentFileName;
    if (target.isEmpty()) {
        dialog.title = QStringLiteral("请输入欲保存到的文件名：");
        dialog.kind = 1;
        if (!ui.ShowFileDialog(parent, dialog))
            return SaveOutcome::Cancelled;
        target = dialog.fileName;
    }
    const std::unique_ptr<Progress> progress =
        ui.StartProgress(parent, QStringLiteral("正在保存文件…"), sheet.RowCount());
    ProgressSteps steps(*progress, 1);
    QString why;
    if (!SaveGridFile(sheet, target, &why, Reporting(steps))) {
        if (steps.Cancelled())
            return SaveOutcome::Cancelled;
        // The flag stays set: the changes are still not on disk.
        ui.Message(QStringLiteral("保存文件失败！\n%1").arg(why), MessageCode::Error, QStringLiteral("错误"));
        return SaveOutcome::Failed;
    }
    file.modified = 0;
    file.currentFileName = target;
    return SaveOutcome::Saved;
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
    // The loader reads no file larger than an int counts.
    const int bytes = static_cast<int>(std::min<qint64>(QFileInfo(name).size(), GridFileLimits::MaxBytes));
    const std::unique_ptr<Progress> progress = ui.StartProgress(parent, QStringLiteral("正在打开文件…"), bytes);
    ProgressSteps steps(*progress, 1);
    if (LoadGridFile(sheet, name, Reporting(steps))) {
        file.modified = 0;
        file.currentFileName = name;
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

/*
 * Plays back queued answers to each kind of Ui request and logs every request to `events` in the
 * order it happens. Each call takes the front of its own deque; an empty deque or a nullopt entry
 * takes the cancelling path. Printing and previewing write real PDFs through PrintSheetToPdf when
 * a path is given. Progress objects hold references to the ui's `progresses` entry,
 * `progressCancels` and `events`, so they must not outlive the ScriptedUi.
 */
#include "platform/ScriptedUi.h"

#include "platform/Sheet.h"
#include "platform/SheetPrinter.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

int ScriptedUi::Message(const QString& text, int code, const QString& caption)
{
    messages.push_back({text, code, caption});
    events << QStringLiteral("message: %1 | %2 | %3").arg(text).arg(code).arg(caption);
    if (!messageAnswers.empty()) {
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // Unscripted questions get Cancel and every other message gets Ok, so a test that scripts
    // nothing never confirms an overwrite or a discard.
    const bool asks = code == MessageCode::YesNoCancel || code == MessageCode::OverwriteSaveAsCancel;
    return asks ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

bool ScriptedUi::ShowFileDialog(QWidget*, FileDialogSettings& settings)
{
    fileDialogs.push_back(settings);
    events << QStringLiteral("file dialog: %1").arg(settings.title);
    if (fileAnswers.empty())
        return false;
    // A nullopt entry, queued by CancelNextFileDialog, cancels exactly like an empty queue;
    // settings.fileName is left untouched in both cases.
    const std::optional<QString> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (!answer)
        return false;
    settings.fileName = *answer;
    return true;
}

void ScriptedUi::PlaySound(Sound sound)
{
    sounds << SoundName(sound);
    events << QStringLiteral("sound: %1").arg(SoundName(sound));
}

void ScriptedUi::ShowBalloonTip(QWidget*, const QString& text)
{
    tips << text;
    events << QStringLiteral("tip: %1").arg(text);
}

void ScriptedUi::RunModal(QWidget* window)
{
    modalWindow = window;
    events << QStringLiteral("modal: %1").arg(window ? window->objectName() : QString());
    if (window)
        window->show();
}

int ScriptedUi::RunDialog(QDialog& dialog)
{
    // Only the first QLineEdit and the first QAbstractButton that findChild returns are used, so a
    // dialog with several buttons gets whichever one comes first.
    auto* edit = dialog.findChild<QLineEdit*>();
    events << QStringLiteral("dialog: %1 | %2").arg(dialog.windowTitle(), edit ? edit->text() : QString());
    std::optional<QString> answer;
    if (!dialogAnswers.empty()) {
        answer = dialogAnswers.front();
        dialogAnswers.pop_front();
    }
    auto* button = dialog.findChild<QAbstractButton*>();
    // No answer, or no button to press, rejects the dialog, and its result is then
    // QDialog::Rejected.
    if (!answer || !button) {
        dialog.reject();
        return dialog.result();
    }
    if (edit)
        edit->setText(*answer);
    // The answer takes effect only through what the button's click handler does, so result()
    // reports whatever that handler decided.
    button->click();
    return dialog.result();
}

bool ScriptedUi::PrintSheet(QWidget*, const Sheet& sheet)
{
    events << QStringLiteral("print setup");
    // A copy is kept so later edits to the caller's sheet don't show in printSetupSheet; it is
    // taken even when the set-up is then cancelled.
    printSetupSheet = std::make_shared<Sheet>(1, 1);
    printSetupSheet->Assign(sheet);
    std::optional<QString> answer;
    if (!printAnswers.empty()) {
        answer = printAnswers.front();
        printAnswers.pop_front();
    }
    if (!answer)
        return false;
    ++printedSheets;
    events << QStringLiteral("print sheet");
    // An empty answer confirms the set-up and counts a printed sheet without writing any PDF.
    if (!answer->isEmpty())
        PrintSheetToPdf(sheet, *answer);
    return true;
}

void ScriptedUi::PreviewSheet(QWidget*, const Sheet& sheet)
{
    events << QStringLiteral("print preview");
    if (!previewPdf.isEmpty())
        PrintSheetToPdf(sheet, previewPdf);
}

std::unique_ptr<VideoPlayer> ScriptedUi::CreateVideoPlayer(QWidget*)
{
    // The player logs into the same `events` list, so its calls interleave with the ui's own
    // records.
    return std::make_unique<RecordingVideoPlayer>(events);
}

namespace {
// The first progress to reach the scripted step is cancelled there.
class ScriptedProgress : public Progress {
public:
    ScriptedProgress(ShownProgress& shown, std::deque<int>& cancels, QStringList& events)
        : shown_(shown), cancels_(cancels), events_(events)
    {
    }

    // lastDone is recorded on every call, but steps only grow while not cancelled. With
    // CancelNextProgressAt(3), calls 1 and 2 return true, call 3 sets cancelled, logs and returns
    // false, and later calls return false without counting. A progress that ends before step 3
    // leaves the entry queued for the next one.
    bool Step(int done) override
    {
        shown_.lastDone = done;
        if (shown_.cancelled)
            return false;
        ++shown_.steps;
        if (!cancels_.empty() && shown_.steps >= cancels_.front()) {
            cancels_.pop_front();
            shown_.cancelled = true;
            events_ << QStringLiteral("progress cancelled: %1 | %2 of %3").arg(shown_.text).arg(done).arg(shown_.total);
        }
        return !shown_.cancelled;
    }

private:
    ShownProgress& shown_;
    std::deque<int>& cancels_;
    QStringList& events_;
};
}  // namespace

std::unique_ptr<Progress> ScriptedUi::StartProgress(QWidget*, const QString& text, int total)
{
    progresses.push_back({text, total});
    // The deque's push_back keeps references to existing elements valid, so each progress's
    // reference to its entry survives later StartProgress calls.
    return std::make_unique<ScriptedProgress>(progresses.back(), progressCancels, events);
}

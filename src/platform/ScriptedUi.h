#pragma once
// A Ui with scripted answers that records everything shown, for tests and
// lanhe-script. Unscripted messages answer OK (Cancel for the questions,
// which loses nothing); unscripted file dialogs are cancelled.

#include "platform/RecordingDevices.h"
#include "platform/Ui.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <optional>
#include <vector>

struct ShownMessage {
    QString text;
    int code = 0;
    QString caption;
    bool operator==(const ShownMessage&) const = default;
};

// A progress as it was started, and how far its work went.
struct ShownProgress {
    QString text;
    int total = 0;
    int steps = 0;          // Step calls answered
    int lastDone = -1;      // what the last step reported
    bool cancelled = false;
};

class ScriptedUi : public Ui {
public:
    int Message(const QString& text, int code, const QString& caption) override;
    bool ShowFileDialog(QWidget* parent, FileDialogSettings& settings) override;
    void PlaySound(Sound sound) override;
    void ShowBalloonTip(QWidget* control, const QString& text) override;
    QSize ScreenSize() override { return screen; }
    void Delay(int milliseconds) override { delays.push_back(milliseconds); }
    QString ProgramDirectory() override { return programDirectory; }
    QString ClipboardText() override { return clipboard; }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    void RunModal(QWidget* window) override;
    // Records the dialog's caption and edit text, then types the scripted
    // answer into its edit box and presses its button; with no answer queued
    // the dialog is closed by its frame.
    int RunDialog(QDialog& dialog) override;
    PagePrinter& Printer() override { return printer; }
    // Unscripted print set-ups are cancelled; a confirmed one prints to the
    // answer's PDF path (nothing is written for an empty path).
    bool PrintSheet(QWidget* parent, const Sheet& sheet) override;
    void PreviewSheet(QWidget* parent, const Sheet& sheet) override;
    std::unique_ptr<VideoPlayer> CreateVideoPlayer(QWidget* window) override;
    // Unscripted progresses run to their end; a scripted cancel stops the
    // first progress that reaches its step (the first Step call is step 1).
    std::unique_ptr<Progress> StartProgress(QWidget* parent, const QString& text, int total) override;

    // Scripting.
    void AnswerNextMessage(int answer) { messageAnswers.push_back(answer); }
    void AnswerNextFileDialog(const QString& path) { fileAnswers.push_back(path); }
    void CancelNextFileDialog() { fileAnswers.push_back(std::nullopt); }
    void AnswerNextDialog(const QString& text) { dialogAnswers.push_back(text); }
    void CloseNextDialog() { dialogAnswers.push_back(std::nullopt); }
    void AnswerNextPrintSetup(const QString& pdfPath) { printAnswers.push_back(pdfPath); }
    void CancelNextPrintSetup() { printAnswers.push_back(std::nullopt); }
    void CancelNextProgressAt(int step) { progressCancels.push_back(step); }

    std::deque<int> messageAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    QSize screen{1024, 768};
    QString programDirectory;
    QString clipboard;
    QPointer<QWidget> modalWindow;    // the window RunModal showed last

    // Records, in order of occurrence.
    std::vector<ShownMessage> messages;
    QStringList sounds;               // "ClickSound", ...
    QStringList tips;
    std::vector<int> delays;
    std::vector<FileDialogSettings> fileDialogs;  // settings as shown
    QStringList events;               // "message: …", "sound: …", "file dialog: …"

    std::deque<std::optional<QString>> dialogAnswers;
    std::deque<std::optional<QString>> printAnswers;
    RecordingPrinter printer{events};
    QString previewPdf;               // when set, a preview is printed to this PDF
    int printedSheets = 0;
    std::shared_ptr<Sheet> printSetupSheet;   // a copy of the sheet the last set-up was for
    std::deque<int> progressCancels;
    std::deque<ShownProgress> progresses;     // every progress started, in order
};

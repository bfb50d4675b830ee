#pragma once
// A Ui with scripted answers that records everything shown, for tests and
// lanhe-script. Unscripted messages answer OK (Cancel for the Yes/No/Cancel
// question, which loses nothing); unscripted file dialogs are cancelled.

#include "platform/Ui.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

struct ShownMessage {
    QString text;
    int code = 0;
    QString caption;
    bool operator==(const ShownMessage&) const = default;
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

    // Scripting.
    void AnswerNextMessage(int answer) { messageAnswers.push_back(answer); }
    void AnswerNextFileDialog(const QString& path) { fileAnswers.push_back(path); }
    void CancelNextFileDialog() { fileAnswers.push_back(std::nullopt); }

    std::deque<int> messageAnswers;
    std::deque<std::optional<QString>> fileAnswers;
    QSize screen{1024, 768};
    QString programDirectory;
    QString clipboard;
    QWidget* modalWindow = nullptr;   // the window RunModal showed last

    // Records, in order of occurrence.
    std::vector<ShownMessage> messages;
    QStringList sounds;               // "ClickSound", ...
    QStringList tips;
    std::vector<int> delays;
    std::vector<FileDialogSettings> fileDialogs;  // settings as shown
    QStringList events;               // "message: …", "sound: …", "file dialog: …"
};

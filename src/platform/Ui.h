#pragma once
// The services through which tools talk to people. Windows and computes use
// only this interface, so tests and lanhe-script can run every command with
// scripted answers instead of real dialogs.

#include <QByteArray>
#include <QSize>
#include <QString>

class QWidget;

// Message box codes and answers, numbered as the original platform numbers them.
namespace MessageCode {
constexpr int Ok = 0;             // OK, no icon
constexpr int OkCancel = 1;       // OK and Cancel
constexpr int Error = 16;         // error icon, OK
constexpr int YesNoCancel = 35;   // question icon, Yes, No, Cancel
}  // namespace MessageCode

namespace MessageAnswer {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
}  // namespace MessageAnswer

// The sound clips the program carries (bytes in platform/Sounds).
enum class Sound { Click, LaunchLong, LaunchShort, Alert, Prompt, Clear };

// The common file dialog of one window; its settings stay between uses.
struct FileDialogSettings {
    QString title;
    int kind = 0;              // 1 save, 0 open
    QString filter;            // "描述|*.ext" pairs separated by '|', empty: all files
    QString defaultExtension;  // without the dot, empty: none
    QString initialFolder;
    QString fileName;          // the chosen name after a confirmed dialog
};

class Ui {
public:
    virtual ~Ui() = default;

    // Shows a modal message and returns the answer (MessageAnswer).
    virtual int Message(const QString& text, int code, const QString& caption) = 0;
    // Shows the file dialog; true when confirmed, with settings.fileName set.
    virtual bool ShowFileDialog(QWidget* parent, FileDialogSettings& settings) = 0;
    virtual void PlaySound(Sound sound) = 0;
    virtual void ShowBalloonTip(QWidget* control, const QString& text) = 0;
    virtual QSize ScreenSize() = 0;
    // Waits the given milliseconds while the program stays responsive.
    virtual void Delay(int milliseconds) = 0;
    // Folder of the program's read-only assets (videos, qwrf.bmp).
    virtual QString ProgramDirectory() = 0;
    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString& text) = 0;
    // Shows a window modally: returns when it has closed. A scripted Ui shows
    // it and returns at once, leaving the script to drive and close it.
    virtual void RunModal(QWidget* window) = 0;
};

// Sound names as they appear in transcripts ("ClickSound" ...).
QString SoundName(Sound sound);

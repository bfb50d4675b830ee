#pragma once
// The services through which tools talk to people. Windows and computes use
// only this interface, so tests and lanhe-script can run every command with
// scripted answers instead of real dialogs.

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class Sheet;

// Message box codes and answers, numbered as the original platform numbers them.
namespace MessageCode {
constexpr int Ok = 0;             // OK, no icon
constexpr int OkCancel = 1;       // OK and Cancel
constexpr int Error = 16;         // error icon, OK
constexpr int Information = 64;   // information icon, OK
constexpr int YesNoCancel = 35;   // question icon, Yes, No, Cancel
// Warning icon with the buttons 覆盖 (answers Yes), 另存为 (No) and 取消 (Cancel).
constexpr int OverwriteSaveAsCancel = 51;
// Warning icon with the buttons 打开副本 (answers Yes) and 保留损坏的文件 (No).
constexpr int OpenCopyKeepDamaged = 52;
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

// The printer object of a window ("打印机1"): one job of one page, drawn in
// the printer's own units. The page is landscape and fits 2700 x 2100 units
// (DevicePrinter), so the canvas print's picture at (100, 100) 2500 wide and
// its footer at (1000, 1950) land on one page.
class PagePrinter {
public:
    virtual ~PagePrinter() = default;
    virtual void SetDocumentName(const QString& name) = 0;
    // Starts a job; its page is drawn until End. False when no printer can
    // take it (none installed, or it cannot be opened): nothing is printed.
    virtual bool Start() = 0;
    // Draws a picture (image file bytes, e.g. BMP) at a position and size.
    // Pixels of the colour reference transparentColour are left unprinted; a
    // negative value prints every pixel. Bytes that are no image draw nothing.
    virtual void DrawPicture(const QByteArray& picture, int left, int top, int width, int height,
                             int transparentColour) = 0;
    // Draws a text with its top-left corner at the position.
    virtual void DrawText(int left, int top, const QString& text) = 0;
    // Ends the job, which sends the page to the printer.
    virtual void End() = 0;
};

// The demonstration player "播放器1" of a window: a video area over the window.
class VideoPlayer {
public:
    virtual ~VideoPlayer() = default;
    virtual void SetGeometry(int left, int top, int width, int height) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Sets the media address and plays it from the beginning.
    virtual void Play(const QString& path) = 0;
    virtual void Stop() = 0;
    // Called with a reason when the media cannot be played.
    std::function<void(const QString& reason)> onError;
};

// The progress of one long piece of work (an export, an import, a grid file
// read or written, a compute). Its dialog, with a cancel button, appears
// only once the work has run about half a second, and closes when the
// progress is destroyed. Work reports every few thousand rows, never per
// row, so a short run costs nothing.
class Progress {
public:
    virtual ~Progress() = default;
    // Reports that done of the total steps are finished. False once the user
    // has cancelled: the work then stops and leaves everything as it was.
    virtual bool Step(int done) = 0;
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
    // Runs a small dialog modally and returns its result (QDialog::DialogCode).
    // A scripted Ui answers it from its script instead of waiting.
    virtual int RunDialog(QDialog& dialog) = 0;

    // The printer object of the windows.
    virtual PagePrinter& Printer() = 0;
    // Shows the print set-up for a sheet; when it is confirmed prints the
    // sheet. Returns whether it was confirmed.
    virtual bool PrintSheet(QWidget* parent, const Sheet& sheet) = 0;
    virtual void PreviewSheet(QWidget* parent, const Sheet& sheet) = 0;
    // A demonstration player inside the given window (hidden, no media).
    virtual std::unique_ptr<VideoPlayer> CreateVideoPlayer(QWidget* window) = 0;
    // Starts the progress of work of total steps (0: not known beforehand)
    // over the given window.
    virtual std::unique_ptr<Progress> StartProgress(QWidget* parent, const QString& text, int total) = 0;
};

// Counts units of work and makes every `every` of them a step of the
// progress: a decrement between steps, so a loop may count each row.
class ProgressSteps {
public:
    ProgressSteps(Progress& progress, int every) : progress_(progress), every_(every), left_(every) {}
    // One more unit finished, done in all. False once the user has cancelled.
    bool Continue(int done)
    {
        if (--left_ > 0)
            return !cancelled_;
        left_ = every_;
        if (!cancelled_)
            cancelled_ = !progress_.Step(done);
        return !cancelled_;
    }
    bool Cancelled() const { return cancelled_; }

private:
    Progress& progress_;
    int every_;
    int left_;
    bool cancelled_ = false;
};

// Sound names as they appear in transcripts ("ClickSound" ...).
QString SoundName(Sound sound);

#pragma once
// The Ui services on real Qt dialogs, the media module and the clipboard.

#include "platform/Ui.h"

#include <memory>

class SoundOutput;

class QtUi : public Ui {
public:
    // Progress dialogs show once work has run this long; tests may show them at once.
    static constexpr int DefaultProgressDelay = 500;
    explicit QtUi(int progressDelayMilliseconds = DefaultProgressDelay);
    ~QtUi() override;

    int Message(const QString& text, int code, const QString& caption) override;
    bool ShowFileDialog(QWidget* parent, FileDialogSettings& settings) override;
    void PlaySound(Sound sound) override;
    void ShowBalloonTip(QWidget* control, const QString& text) override;
    QSize ScreenSize() override;
    void Delay(int milliseconds) override;
    QString ProgramDirectory() override;
    QString ClipboardText() override;
    void SetClipboardText(const QString& text) override;
    void RunModal(QWidget* window) override;
    int RunDialog(QDialog& dialog) override;
    PagePrinter& Printer() override;
    bool PrintSheet(QWidget* parent, const Sheet& sheet) override;
    void PreviewSheet(QWidget* parent, const Sheet& sheet) override;
    std::unique_ptr<VideoPlayer> CreateVideoPlayer(QWidget* window) override;
    // A window-modal QProgressDialog, shown once the work has run the delay.
    // A cancel stays a cancel to the end: reaching the last step neither
    // resets nor closes it.
    std::unique_ptr<Progress> StartProgress(QWidget* parent, const QString& text, int total) override;

private:
    int progressDelay_;
    std::unique_ptr<PagePrinter> printer_;
    std::unique_ptr<SoundOutput> sound_;
    QString lastFolder_;   // of the last confirmed file dialog, any window's
};

// The program's directory for an executable in the given folder: the folder
// itself when "qwrf.bmp" lies there, else the installed data folder when it
// holds the picture, else the folder.
QString ProgramDirectoryOf(const QString& executableFolder);

// "文件(*.grd)|*.grd" -> "文件(*.grd) (*.grd)" for QFileDialog; a bare
// description such as "bmp" stands for its own extension: "bmp (*.bmp)".
QString QtFileFilter(const QString& filter);

// Qt's own dialogs (message boxes, file, print and preview dialogs) in
// Chinese whatever the user's locale: the program speaks nothing else.
// Returns false when Qt's Chinese translations are not installed.
bool InstallQtTranslations();

// Where a file dialog opens: its own folder, else the last one used, else
// the user's documents (home when there is none).
QString FileDialogStartFolder(const QString& ownFolder, const QString& lastFolder);

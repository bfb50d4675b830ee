#include "platform/QtUi.h"

#include "platform/DevicePrinter.h"
#include "platform/MediaModule.h"
#include "platform/SheetPrinter.h"
#include "platform/Sounds.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

int QtUi::Message(const QString& text, int code, const QString& caption)
{
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(caption);
    switch (code) {
    case MessageCode::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageCode::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageCode::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}

QString QtFileFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]);
    return filters.join(QStringLiteral(";;"));
}

bool QtUi::ShowFileDialog(QWidget* parent, FileDialogSettings& settings)
{
    QFileDialog dialog(parent, settings.title, settings.initialFolder, QtFileFilter(settings.filter));
    dialog.setAcceptMode(settings.kind == 1 ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(settings.kind == 1 ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!settings.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(settings.defaultExtension);
    if (!settings.fileName.isEmpty())
        dialog.selectFile(settings.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    settings.fileName = dialog.selectedFiles().first();
    settings.initialFolder = QFileInfo(settings.fileName).absolutePath();
    return true;
}

void QtUi::PlaySound(Sound sound)
{
    if (!sound_) {
        MediaModule* media = LoadedMediaModule();
        if (!media)
            return;
        sound_ = media->CreateSoundOutput();
    }
    sound_->Play(SoundBytes(sound));
}

void QtUi::ShowBalloonTip(QWidget* control, const QString& text)
{
    if (control)
        QToolTip::showText(control->mapToGlobal(QPoint(control->width() / 2, control->height())), text, control);
}

QSize QtUi::ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

void QtUi::Delay(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString ProgramDirectoryOf(const QString& executableFolder)
{
    // A build runs with its assets beside the executable; an installed
    // program keeps them in its data folder.
    const QString installed = QDir::cleanPath(executableFolder + QStringLiteral("/" LANHE_DATA_FROM_BIN));
    const QString picture = QStringLiteral("/qwrf.bmp");
    if (!QFileInfo::exists(executableFolder + picture) && QFileInfo::exists(installed + picture))
        return installed;
    return executableFolder;
}

QString QtUi::ProgramDirectory()
{
    return ProgramDirectoryOf(QCoreApplication::applicationDirPath());
}

QString QtUi::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void QtUi::SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

namespace {
// Ends a local event loop when the watched window is hidden (closed).
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};
}  // namespace

void QtUi::RunModal(QWidget* window)
{
    if (!window)
        return;
    QEventLoop loop;
    HideWatcher watcher(loop);
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    QPointer<QWidget> guard(window);
    loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}

int QtUi::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}

PagePrinter& QtUi::Printer()
{
    if (!printer_)
        printer_ = std::make_unique<DevicePrinter>();
    return *printer_;
}

bool QtUi::PrintSheet(QWidget* parent, const Sheet& sheet)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog setup(&printer, parent);
    if (setup.exec() != QDialog::Accepted)
        return false;
    SheetPrinter(sheet).Print(printer);
    return true;
}

void QtUi::PreviewSheet(QWidget* parent, const Sheet& sheet)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sheet](QPrinter* target) { SheetPrinter(sheet).Print(*target); });
    preview.exec();
}

namespace {
// Stands in for the player when the media module is missing: every play
// attempt is reported, so the window says the video cannot be played.
class AbsentVideoPlayer : public VideoPlayer {
public:
    void SetGeometry(int, int, int, int) override {}
    void SetVisible(bool) override {}
    void Play(const QString&) override
    {
        if (onError)
            onError(QStringLiteral("the media module is not available"));
    }
    void Stop() override {}
};
}  // namespace

std::unique_ptr<VideoPlayer> QtUi::CreateVideoPlayer(QWidget* window)
{
    if (MediaModule* media = LoadedMediaModule())
        return media->CreateVideoPlayer(window);
    return std::make_unique<AbsentVideoPlayer>();
}

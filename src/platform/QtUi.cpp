#include "platform/QtUi.h"

#include "platform/DevicePrinter.h"
#include "platform/MediaModule.h"
#include "platform/SheetPrinter.h"
#include "platform/Sounds.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRegularExpression>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>
#include <QWidget>

#include <algorithm>
#include <limits>

QtUi::QtUi(int progressDelayMilliseconds) : progressDelay_(progressDelayMilliseconds) {}
QtUi::~QtUi() = default;

namespace {
// The box sizes itself to its text and leaves its title only a little room,
// measured in the application's font; the window manager draws the title
// bolder and beside its own buttons, so a short text cut a long title. A
// spacer in the box's layout keeps it as wide as the whole title needs.
void KeepTitleWhole(QMessageBox& box, const QString& caption)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const QFontMetrics metrics(titleFont);
    // Room for the frame's icon and its three buttons, each about a title bar's height.
    const int frameButtons = 5 * (metrics.height() + 8);
    const int width = metrics.horizontalAdvance(caption) + frameButtons;
    auto* layout = qobject_cast<QGridLayout*>(box.layout());
    if (!layout)
        return;
    layout->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), layout->rowCount(), 0, 1,
                    layout->columnCount());
}
}  // namespace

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
    case MessageCode::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageCode::YesNoCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MessageCode::OverwriteSaveAsCancel:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("覆盖"));
        box.button(QMessageBox::No)->setText(QStringLiteral("另存为"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        box.setDefaultButton(QMessageBox::Cancel);
        break;
    case MessageCode::OpenCopyKeepDamaged:
        box.setIcon(QMessageBox::Warning);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("打开副本"));
        box.button(QMessageBox::No)->setText(QStringLiteral("保留损坏的文件"));
        box.setDefaultButton(QMessageBox::Yes);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
    }
    KeepTitleWhole(box, caption);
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
    // A description without its pattern, as the picture dialog's "bmp".
    static const QRegularExpression extension(QStringLiteral("^[A-Za-z0-9]+$"));
    if (parts.size() % 2 == 1 && extension.match(parts.last()).hasMatch())
        filters << QStringLiteral("%1 (*.%1)").arg(parts.last());
    return filters.join(QStringLiteral(";;"));
}

bool InstallQtTranslations()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("qtbase_zh_CN");
    if (!app || app->findChild<QTranslator*>(name))
        return app != nullptr;
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    if (!translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QString FileDialogStartFolder(const QString& ownFolder, const QString& lastFolder)
{
    for (const QString& folder :
         {ownFolder, lastFolder, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

bool QtUi::ShowFileDialog(QWidget* parent, FileDialogSettings& settings)
{
    QFileDialog dialog(parent, settings.title, FileDialogStartFolder(settings.initialFolder, lastFolder_),
                       QtFileFilter(settings.filter));
    // Qt's own dialog speaks the program's Chinese; a desktop's may not.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
    lastFolder_ = settings.initialFolder;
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

namespace {
// A progress dialog whose work shows it, when it has run long enough.
class WorkProgressDialog : public QProgressDialog {
public:
    using QProgressDialog::QProgressDialog;
    using QProgressDialog::forceShow;
};

// Once shown, the modal dialog handles the events of its own setValue: the
// cancel button is pressed there, and the blocked tool window takes no input.
class DialogProgress : public Progress {
public:
    DialogProgress(QWidget* parent, const QString& text, int total, int delay)
        : dialog_(text, QStringLiteral("取消"), 0, std::max(total, 0), parent), delay_(delay)
    {
        dialog_.setWindowTitle(QStringLiteral("请稍候"));
        dialog_.setWindowModality(Qt::WindowModal);
        // The last step handles a click pressed just before it: a reset
        // there would forget that cancel while the result is committed.
        dialog_.setAutoReset(false);
        dialog_.setAutoClose(false);
        // Shown by the work's own steps only: the dialog's timer would show
        // it from any event loop, over a message that ends the work.
        dialog_.setMinimumDuration(std::numeric_limits<int>::max());
        dialog_.setValue(0);
        clock_.start();
    }

    bool Step(int done) override
    {
        if (dialog_.wasCanceled())
            return false;
        if (!dialog_.isVisible() && clock_.elapsed() >= delay_)
            dialog_.forceShow();
        const int value = dialog_.maximum() == 0 ? done : std::min(done, dialog_.maximum());
        // The dialog lets events through only when its value moves; a long
        // part whose figure stands still must not leave the cancel unheard.
        if (value == dialog_.value() && dialog_.isVisible())
            QCoreApplication::processEvents();
        else
            dialog_.setValue(value);
        return !dialog_.wasCanceled();
    }

private:
    WorkProgressDialog dialog_;
    int delay_;
    QElapsedTimer clock_;
};
}  // namespace

std::unique_ptr<Progress> QtUi::StartProgress(QWidget* parent, const QString& text, int total)
{
    return std::make_unique<DialogProgress>(parent, text, total, progressDelay_);
}

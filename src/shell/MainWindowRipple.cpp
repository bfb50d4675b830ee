// The launcher's side of the water ripple: it installs and starts the ripple
// library and turns the window's timer and mouse events into library calls.
#include "shell/MainWindow.h"

#include "platform/Pictures.h"
#include "platform/SafeFiles.h"
#include "platform/Ui.h"
#include "shell/RippleLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QEvent>
#include <QMenu>
#include <QWindow>

#include <cerrno>
#include <unistd.h>

namespace {

// The ripple is drawn with the picture's top-left at the window's.
constexpr QPoint RippleOrigin(0, 0);

struct RippleStroke {
    int radius;
    int height;
};
constexpr RippleStroke Stir{5, 80};
constexpr RippleStroke Splash{60, 500};

// The library draws its first field, which moves every second step: this
// many steps in a row without a change of the picture mean calm water.
constexpr int RestTicks = 8;

// Present means the effect is off; the content is the int 1.
const QByteArray MarkerContent("\x01\x00\x00\x00", 4);

}  // namespace

QString MainWindow::RippleMarkerFile() const
{
    // In the user's folder, never beside the program: an installation stays
    // as it was installed, whoever runs it.
    return RippleLink::UserDataFolder() + QStringLiteral("/a");
}

bool MainWindow::RippleMarkerPresent() const
{
    return QFileInfo::exists(RippleMarkerFile());
}

void MainWindow::InitRipple()
{
    // Every start makes sure the private copy is this program's library;
    // if that fails, a copy loaded before goes on serving.
    if (std::unique_ptr<RippleLink> link = RippleLink::Install(RippleLink::PrivateFolder()))
        ripple_ = std::move(link);
    timer_->setInterval(10);
    const QImage picture = ReadPicture(ui_.ProgramDirectory() + QStringLiteral("/qwrf.bmp"), "BMP");
    if (ripple_)
        ripple_->Init(picture);
    // Steps until the calm picture stands.
    WakeRipple();
}

void MainWindow::OnTimerTick()
{
    if (!RippleMarkerPresent()) {
        TickRipple();
        return;
    }
    // The effect is off: the next stroke tests the marker again.
    timer_->stop();
}

void MainWindow::TickRipple()
{
    if (!ripple_) {
        timer_->stop();
        return;
    }
    const QImage before = surface_;
    ripple_->Timer(surface_, RippleOrigin);
    update();
    quietTicks_ = surface_ == before ? quietTicks_ + 1 : 0;
    if (quietTicks_ >= RestTicks) {
        waterMoving_ = false;
        timer_->stop();
    }
}

bool MainWindow::RippleShown() const
{
    const QWindow* window = windowHandle();
    return isVisible() && !isMinimized() && !covered_ && window && window->isExposed();
}

void MainWindow::WakeRipple()
{
    waterMoving_ = true;
    quietTicks_ = 0;
    FollowVisibility();
}

void MainWindow::FollowVisibility()
{
    if (RippleShown() && waterMoving_ && ripple_)
        timer_->start();
    else
        timer_->stop();
}

void MainWindow::OnMouseMoved(QPoint position)
{
    if (!RippleMarkerPresent())
        StirRipple(position);
}

void MainWindow::StirRipple(QPoint position)
{
    if (!ripple_)
        return;
    ripple_->MouseAction(surface_, RippleOrigin, position, Stir.radius, Stir.height);
    update();
    WakeRipple();
}

void MainWindow::OnLeftPressed(QPoint position)
{
    if (!RippleMarkerPresent())
        SplashRipple(position);
}

void MainWindow::SplashRipple(QPoint position)
{
    if (!ripple_)
        return;
    ripple_->MouseAction(surface_, RippleOrigin, position, Splash.radius, Splash.height);
    update();
    WakeRipple();
}

void MainWindow::OnRightPressed(QPoint globalPosition)
{
    for (QAction* item : rippleMenu_->actions()) {
        item->setVisible(true);
        item->setEnabled(true);
    }
    rippleMenu_->popup(globalPosition);
}

void MainWindow::ShowRippleMarkerFailure(const QString& text, const QString& why)
{
    const QString message = text.arg(QDir::toNativeSeparators(RippleMarkerFile()), why);
    qWarning("%s", qUtf8Printable(message));
    ui_.PlaySound(Sound::Alert);
    ui_.Message(message, MessageCode::Error, QStringLiteral("错误"));
}

void MainWindow::OnShowRippleSelected()
{
    if (::unlink(QFile::encodeName(RippleMarkerFile()).constData()) != 0 && errno != ENOENT)
        ShowRippleMarkerFailure(QStringLiteral("无法删除水波纹的设置文件 %1：%2"), FileErrorText(errno));
    OnCreated();
}

void MainWindow::OnHideRippleSelected()
{
    const QString marker = RippleMarkerFile();
    QDir().mkpath(QFileInfo(marker).absolutePath());
    // A link in the marker's place is replaced, never written through.
    QString why;
    if (!ReplaceFile(marker, MarkerContent, &why, FileReplacement::ReplaceLink))
        ShowRippleMarkerFailure(QStringLiteral("无法写入水波纹的设置文件 %1：%2"), why);
    OnCreated();
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Minimising and covering reach the launcher as its window's exposure.
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    QWidget::showEvent(event);
    FollowVisibility();
}

void MainWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FollowVisibility();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FollowVisibility();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        FollowVisibility();
    return QWidget::eventFilter(watched, event);
}

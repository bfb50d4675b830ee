// The launcher's side of the water ripple: it installs and starts the ripple
// library and turns the window's timer and mouse events into library calls.
#include "shell/MainWindow.h"

#include "platform/Pictures.h"
#include "platform/Ui.h"
#include "shell/RippleLink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace {

// The ripple is drawn with the picture's top-left at the window's.
constexpr QPoint RippleOrigin(0, 0);

struct RippleStroke {
    int radius;
    int height;
};
constexpr RippleStroke Stir{5, 80};
constexpr RippleStroke Splash{60, 500};

// Present means the effect is off; the content is the int 1.
const QByteArray MarkerContent("\x01\x00\x00\x00", 4);

}  // namespace

QString MainWindow::RippleMarkerFile() const
{
    const QString programDirectory = ui_.ProgramDirectory();
    const bool writable = !programDirectory.isEmpty() && QFileInfo(programDirectory).isWritable();
    const QString folder =
        writable ? programDirectory : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder + QStringLiteral("/a");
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
    timer_->start(10);
    const QImage picture = ReadPicture(ui_.ProgramDirectory() + QStringLiteral("/qwrf.bmp"), "BMP");
    if (ripple_)
        ripple_->Init(picture);
}

void MainWindow::OnTimerTick()
{
    if (!RippleMarkerPresent())
        TickRipple();
}

void MainWindow::TickRipple()
{
    if (!ripple_)
        return;
    ripple_->Timer(surface_, RippleOrigin);
    update();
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
}

void MainWindow::OnRightPressed(QPoint globalPosition)
{
    for (QAction* item : rippleMenu_->actions()) {
        item->setVisible(true);
        item->setEnabled(true);
    }
    rippleMenu_->popup(globalPosition);
}

void MainWindow::OnShowRippleSelected()
{
    QFile::remove(RippleMarkerFile());
    OnCreated();
}

void MainWindow::OnHideRippleSelected()
{
    const QString marker = RippleMarkerFile();
    QDir().mkpath(QFileInfo(marker).absolutePath());
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(MarkerContent);
    OnCreated();
}

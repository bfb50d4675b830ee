// The demonstration video of each tool window.
#include "toolframe/ToolWindow.h"

#include "toolframe/SharedCommandTables.h"

#include <QFileInfo>
#include <QScrollArea>

VideoPlayer& ToolWindow::DemoPlayer()
{
    if (!player_) {
        // Over the scroll area, not on the surface it scrolls: the player
        // covers the client area wherever the controls are scrolled to.
        player_ = ui_.CreateVideoPlayer(clientArea_);
        player_->onError = [this](const QString&) {
            player_->SetVisible(false);
            player_->Stop();
            ui_.Message(QStringLiteral("演示文件无法播放"), MessageCode::Ok, QStringLiteral("提示："));
        };
    }
    return *player_;
}

void ToolWindow::OnShowDemoSelected()
{
    const QString path = ui_.ProgramDirectory() + QLatin1Char('/') + SharedMembersOf(kind_).demoFile;
    ui_.PlaySound(Sound::Click);
    if (!QFileInfo(path).isFile()) {
        ui_.Message(QStringLiteral("没有安装演示文件"), MessageCode::Ok, QStringLiteral("提示："));
        return;
    }
    const QSize screen = ui_.ScreenSize();
    VideoPlayer& player = DemoPlayer();
    player.SetVisible(true);
    player.SetGeometry(0, 0, screen.width() - 20, screen.height() - 80);
    player.Play(path);
}

void ToolWindow::OnCloseDemoSelected()
{
    ui_.PlaySound(Sound::Click);
    VideoPlayer& player = DemoPlayer();
    player.SetVisible(false);
    player.Stop();
}

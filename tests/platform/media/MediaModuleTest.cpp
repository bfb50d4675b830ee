// The program's Ui reaches sound and video through the module it loads by
// full path from beside the executable.
#include "platform/MediaModule.h"
#include "platform/ProgramModule.h"
#include "platform/QtUi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>
#include <dlfcn.h>

TEST(MediaModule, LoadsFromBesideTheProgramWithoutJoiningTheGlobalScope)
{
    const QString path = ProgramModulePath(QCoreApplication::applicationDirPath(), LANHE_MEDIA_MODULE);
    EXPECT_TRUE(QFileInfo(path).isAbsolute());
    ASSERT_NE(LoadedMediaModule(), nullptr) << path.toStdString();
    EXPECT_EQ(LoadedMediaModule(), LoadedMediaModule());
    // Loaded locally: its names cannot stand in for anyone else's.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, LANHE_MEDIA_ENTRY), nullptr);
}

TEST(MediaModule, TheUiPlayerIsTheModulesVideoArea)
{
    QWidget window;
    QtUi ui;
    const std::unique_ptr<VideoPlayer> player = ui.CreateVideoPlayer(&window);
    ASSERT_TRUE(player);
    player->SetGeometry(0, 0, 320, 240);
    const QWidget* area = window.findChild<QWidget*>(QStringLiteral("播放器1"));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->geometry(), QRect(0, 0, 320, 240));
    // Clips go to the module's sound output; with or without an audio
    // device this must neither fail nor block.
    ui.PlaySound(Sound::Click);
    ui.PlaySound(Sound::Click);
}

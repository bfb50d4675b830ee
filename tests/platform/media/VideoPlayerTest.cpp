// The demonstration player on Qt Multimedia's GStreamer backend.
#include "support/MjpegAvi.h"
#include "platform/media/QtVideoPlayer.h"
#include "support/EventLoopWait.h"

#include <QFile>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The backend is chosen once per process, at the first multimedia object:
// choose it before any test runs, as the program entry does.
[[maybe_unused]] const bool GStreamerBackend = qputenv("QT_MEDIA_BACKEND", "gstreamer");

struct QtPlayer : ::testing::Test {
    QTemporaryDir dir;
    QWidget window;
    QString Write(const char* name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    static bool WaitUntil(const std::function<bool()>& done, int milliseconds = 20000)
    {
        return RunEventsUntil(done, milliseconds);
    }
    // Waits for the media to load or fail; a player answers in well under this.
    static bool Settled(QtVideoPlayer& player, const bool& failed)
    {
        return WaitUntil([&] {
            const QMediaPlayer::MediaStatus s = player.Player()->mediaStatus();
            return failed || s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia ||
                   s == QMediaPlayer::EndOfMedia;
        });
    }
};
}  // namespace

TEST_F(QtPlayer, PlaysATinyMjpegAviFromTheStart)
{
    const QString path = Write("demo.avi", MjpegAvi(64, 48, {Qt::red, Qt::green, Qt::blue, Qt::white}));
    QtVideoPlayer player(&window);
    bool failed = false;
    QString reason;
    player.onError = [&](const QString& r) { failed = true; reason = r; };
    player.SetGeometry(0, 0, 1004, 688);
    player.SetVisible(true);
    player.Play(path);
    ASSERT_TRUE(Settled(player, failed));
    EXPECT_FALSE(failed) << reason.toStdString();
    EXPECT_EQ(player.Widget()->objectName(), "播放器1");
    EXPECT_EQ(player.Widget()->geometry(), QRect(0, 0, 1004, 688));
    EXPECT_GT(player.Player()->duration(), 0);
    player.Stop();
    player.SetVisible(false);
    EXPECT_FALSE(player.Widget()->isVisibleTo(&window));
}

TEST_F(QtPlayer, AFileThatIsNoVideoIsReported)
{
    const QString path = Write("broken.avi", QByteArray("RIFF\x10\0\0\0AVI garbage", 20));
    QtVideoPlayer player(&window);
    int reports = 0;
    player.onError = [&](const QString&) { ++reports; };
    player.Play(path);
    ASSERT_TRUE(WaitUntil([&] { return reports > 0; }));
    // An error and an invalid-media status come together: one report.
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(reports, 1);
}

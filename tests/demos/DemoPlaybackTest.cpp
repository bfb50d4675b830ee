// Every tool window's demonstration command plays the video the build
// recorded of that window, found beside the program as an installed one is
// found in its data folder.

#include "platform/MediaModule.h"
#include "platform/QtUi.h"
#include "platform/ScriptedUi.h"
#include "shell/MainWindow.h"
#include "shell/ProgramEntry.h"
#include "support/EventLoopWait.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The backend is chosen once per process, at the first multimedia object.
[[maybe_unused]] const bool GStreamerBackend = qputenv("QT_MEDIA_BACKEND", "gstreamer");

const struct Demo {
    const char* window;
    const char* heading;  // of the show item and of "关闭演示"
    const char* item;
    const char* file;
} Demos[] = {
    {"TraverseAdjustmentWindow", "操作演示", "演示", "平差技术说明.avi"},
    {"StraightSectionWindow", "操作演示", "演示", "直线技.avi"},
    {"CompositeCurveWindow", "操作演示", "演示", "综合曲线宣技.avi"},
    {"ForwardCalcWindow", "演示", "操作演示", "坐标正算技宣.avi"},
    {"InverseCalcWindow", "演示", "操作演示", "坐标反算宣.avi"},
    {"CircularCurveDeflectionWindow", "演示", "操作演示", "圆曲线偏角技术.avi"},
    {"ChordOffsetWindow", "演示", "操作演示", "弦线支距圆曲线技术.avi"},
    {"CoordinateConversionWindow", "演示", "操作演示", "坐标转换技术.avi"},
    {"ZoneChangeWindow", "演示", "操作演示", "带号转换技术.avi"},
    {"ArbitraryCurveWindow", "操作演示", "演示", "任意坐标技术.avi"},
};

// Scripted answers, with the program's own demonstration player.
class PlayingUi : public ScriptedUi {
public:
    std::unique_ptr<VideoPlayer> CreateVideoPlayer(QWidget* window) override
    {
        MediaModule* media = LoadedMediaModule();
        return media ? media->CreateVideoPlayer(window) : nullptr;
    }
};

// A player answers in well under this.
bool WaitUntil(const std::function<bool()>& done)
{
    return RunEventsUntil(done, 30000);
}

// The moment at which every video shows its window just opened, before
// anything is typed (make-demos holds that picture from 4.5 s to 6.5 s).
constexpr qint64 WindowOpenedAt = 5500;

// A small grey picture of the window's part of a screen picture (the tool
// window fills the screen above the caption band), so that the coder's
// noise along edges is smoothed away.
QImage Thumbnail(const QImage& picture)
{
    return picture.copy(0, 0, 1024, 738)
        .scaled(256, 184, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_Grayscale8);
}

// Pixels of two thumbnails that differ by more than the coder's noise.
int Differing(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 32 ? 1 : 0;
    return n;
}

int GreyLevels(const QImage& picture)
{
    std::vector<bool> seen(256);
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            seen[qGray(grey.pixel(x, y))] = true;
    return static_cast<int>(std::count(seen.begin(), seen.end(), true));
}

struct Session {
    ProgramState state;
    PlayingUi ui;
    MainWindow launcher{state, ui};
    Session()
    {
        // The program's font, which the recording had: it sets the rows' height.
        SetApplicationFont();
        ui.programDirectory = QtUi().ProgramDirectory();
        launcher.OnCreated();
        launcher.show();
    }
    ~Session()
    {
        delete Window();
        ReleaseProgramState(state);
    }
    ToolWindow* Open(const Demo& demo)
    {
        WindowKind kind;
        if (!WindowKindFromClassName(QString::fromUtf8(demo.window), kind))
            return nullptr;
        launcher.OpenTool(kind);
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        return Window();
    }
    ToolWindow* Window() const { return qobject_cast<ToolWindow*>(ui.modalWindow.data()); }
};

// The picture of each window as it opens, before anything is typed.
const std::map<QString, QImage>& OpenedWindows()
{
    static const std::map<QString, QImage> pictures = [] {
        std::map<QString, QImage> result;
        for (const Demo& demo : Demos) {
            Session session;
            if (ToolWindow* window = session.Open(demo))
                result[QString::fromUtf8(demo.window)] = Thumbnail(window->grab().toImage());
        }
        return result;
    }();
    return pictures;
}
}  // namespace

TEST(DemoPlayback, EveryWindowPlaysItsOwnRecordedVideoAndClosesIt)
{
    ASSERT_EQ(OpenedWindows().size(), std::size(Demos));
    for (const Demo& demo : Demos) {
        SCOPED_TRACE(demo.window);
        Session session;
        ToolWindow* window = session.Open(demo);
        ASSERT_NE(window, nullptr);
        QAction* show = window->MenuAction(QStringLiteral("%1/%2").arg(demo.heading, demo.item));
        QAction* close = window->MenuAction(QStringLiteral("%1/关闭演示").arg(demo.heading));
        ASSERT_TRUE(show && close);
        show->trigger();
        EXPECT_TRUE(session.ui.messages.empty()) << session.ui.messages.front().text.toStdString();

        auto* area = window->findChild<QVideoWidget*>(QStringLiteral("播放器1"));
        ASSERT_NE(area, nullptr);
        auto* player = area->findChild<QMediaPlayer*>();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(area->isVisible());
        EXPECT_EQ(area->geometry(), QRect(0, 0, 1004, 688));
        EXPECT_EQ(player->source().toLocalFile(),
                  session.ui.programDirectory + QLatin1Char('/') + QString::fromUtf8(demo.file));

        // Loaded and playing, about half a minute long.
        ASSERT_TRUE(WaitUntil([&] {
            const QMediaPlayer::MediaStatus s = player->mediaStatus();
            return player->playbackState() == QMediaPlayer::PlayingState &&
                   (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia);
        })) << player->errorString().toStdString();
        EXPECT_GE(player->duration(), 20000);
        EXPECT_LE(player->duration(), 40000);

        // The frame the player shows once the window has opened in the video:
        // not blank, and this window as it opens, unlike the other nine.
        QImage frame;
        QObject::connect(area->videoSink(), &QVideoSink::videoFrameChanged, area, [&](const QVideoFrame& f) {
            if (f.isValid() && f.startTime() >= WindowOpenedAt * 1000)
                frame = f.toImage();
        });
        player->pause();
        player->setPosition(WindowOpenedAt);
        ASSERT_TRUE(WaitUntil([&] { return !frame.isNull(); }));
        ASSERT_EQ(frame.size(), QSize(1024, 768));
        EXPECT_GT(GreyLevels(frame), 32);
        const QImage shown = Thumbnail(frame);
        const int own = Differing(shown, OpenedWindows().at(QString::fromUtf8(demo.window)));
        EXPECT_LT(own, 100);
        for (const auto& [name, picture] : OpenedWindows())
            if (name != QString::fromUtf8(demo.window)) {
                EXPECT_GT(Differing(shown, picture), own + 100) << name.toStdString();
            }

        close->trigger();
        EXPECT_FALSE(area->isVisible());
        EXPECT_TRUE(WaitUntil([&] { return player->playbackState() == QMediaPlayer::StoppedState; }));
    }
}

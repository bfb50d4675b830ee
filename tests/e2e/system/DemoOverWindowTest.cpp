// The demonstration video on a real X server with a window manager: what
// the screen shows where the traverse window's grid is, while the video
// plays and after it is closed, with the window's controls in their place
// and scrolled. Run on a private Xvfb with openbox by with-xvfb.sh; with
// LANHE_SCREENS_DIR set it also keeps a picture of the screen while the
// recorded demonstration plays (see take-screens.sh).
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"
#include "platform/media/QtVideoPlayer.h"
#include "shell/ProgramEntry.h"
#include "shell/ToolWindowFactory.h"
#include "support/EventLoopWait.h"
#include "support/MjpegAvi.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoWidget>
#include <gtest/gtest.h>

namespace {
[[maybe_unused]] const bool GStreamerBackend = qputenv("QT_MEDIA_BACKEND", "gstreamer");

constexpr char VideoFile[] = "平差技术说明.avi";

// Scripted answers on the real screen, with the program's own player.
struct ScreenUi : ScriptedUi {
    std::unique_ptr<VideoPlayer> CreateVideoPlayer(QWidget* window) override
    {
        return std::make_unique<QtVideoPlayer>(window);
    }
};

// What the screen shows there.
QImage ScreenPicture(const QRect& area)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_Grayscale8);
}

// The share of the pixels that differ clearly between two pictures.
double Changed(const QImage& before, const QImage& now)
{
    if (before.size() != now.size())
        return 1;
    qint64 changed = 0;
    for (int y = 0; y < before.height(); ++y) {
        const uchar* a = before.constScanLine(y);
        const uchar* b = now.constScanLine(y);
        for (int x = 0; x < before.width(); ++x)
            changed += std::abs(a[x] - b[x]) > 40 ? 1 : 0;
    }
    return double(changed) / (double(before.width()) * before.height());
}

struct DemoOverWindow : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        SetApplicationFont();
        screen = QGuiApplication::primaryScreen()->size();
        ui.screen = screen;
        ui.programDirectory = folder.path();
        // Ten seconds of a colour no window shows.
        QFile video(folder.filePath(QString::fromUtf8(VideoFile)));
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
        video.write(MjpegAvi(320, 240, std::vector<QColor>(50, QColor(200, 0, 200))));
        video.close();

        window = CreateToolWindow(WindowKind::TraverseAdjustment, state, ui);
        window->Create();
        for (int r = 3; r <= 30; ++r)
            for (int c = 1; c <= 9; ++c)
                window->Grid().SetText(r, c, QStringLiteral("%1.%2").arg(r * 100 + c).arg(c));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Settle();
    }
    void TearDown() override
    {
        window.reset();
        ReleaseProgramState(state);
    }

    static void Settle() { RunEventsUntil([] { return false; }, 300); }

    // Where the screen shows the grid within the player's place.
    QRect GridOnScreen() const
    {
        SheetView* grid = window->GridView();
        const QRect shown(grid->mapToGlobal(QPoint(0, 0)), grid->size());
        QScrollArea* area = window->ClientArea();
        const QRect player(area->mapToGlobal(QPoint(0, 0)), QSize(screen.width() - 20, screen.height() - 80));
        const QRect client(area->mapToGlobal(QPoint(0, 0)), area->size());
        return shown & player & client & QRect(QPoint(0, 0), screen);
    }

    // Plays the demonstration, checks that it covers the grid, closes it
    // and checks that the grid is back as it was.
    void PlayAndClose()
    {
        const QRect grid = GridOnScreen();
        ASSERT_GT(grid.width() * grid.height(), 10000);
        const QImage before = ScreenPicture(grid);
        double covered = 0;
        // On a loaded machine the player may fail to start its video in
        // time; it says so and hides, and the next show starts it again.
        for (int show = 0; show < 3 && covered <= 0.95; ++show) {
            ASSERT_TRUE(window->RunCommand("OnShowDemoSelected"));
            RunEventsUntil([&] { return (covered = Changed(before, ScreenPicture(grid))) > 0.95; }, 10000);
        }
        EXPECT_GT(covered, 0.95) << "of the grid's area covered by the video";

        ASSERT_TRUE(window->RunCommand("OnCloseDemoSelected"));
        double left = 1;
        RunEventsUntil([&] { return (left = Changed(before, ScreenPicture(grid))) < 0.002; }, 10000);
        EXPECT_LT(left, 0.002) << "of the grid's area still changed after the close";
    }

    QSize screen;
    QTemporaryDir folder;
    ProgramState state;
    ScreenUi ui;
    std::unique_ptr<ToolWindow> window;
};

TEST_F(DemoOverWindow, CoversTheGridAndGivesItBack)
{
    PlayAndClose();

    // A window made smaller than its layout, scrolled to its last corner.
    window->resize(screen / 2);
    Settle();
    QScrollArea* area = window->ClientArea();
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
        bar->setValue(bar->maximum());
    ASSERT_GT(area->verticalScrollBar()->value(), 0);
    Settle();
    PlayAndClose();
}

// Not a check: a picture of the recorded demonstration over the window.
TEST_F(DemoOverWindow, KeepsAPictureOfTheRecordedDemonstration)
{
    const QString root = qEnvironmentVariable("LANHE_SCREENS_DIR");
    const QString recorded = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromUtf8(VideoFile);
    if (root.isEmpty() || !QFileInfo::exists(recorded))
        GTEST_SKIP() << "no screenshot folder or no recorded demonstration";
    ui.programDirectory = QCoreApplication::applicationDirPath();
    window->RunCommand("OnShowDemoSelected");
    auto* player = window->findChild<QVideoWidget*>(QStringLiteral("播放器1"))->findChild<QMediaPlayer*>();
    ASSERT_TRUE(RunEventsUntil([&] { return player->position() > 12000; }, 30000));
    const QString path = QStringLiteral("%1/%2x%3").arg(root).arg(screen.width()).arg(screen.height());
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(path + QStringLiteral("/TraverseAdjustmentWindow-demo.png"), "PNG"));
}
}  // namespace

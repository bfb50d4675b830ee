// The demonstration video commands with the scripted player.
#include "SharedWindowFixture.h"

#include "platform/RecordingDevices.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using K = WindowKind;

// The video each window plays, looked up by name in the Ui's program directory.
const struct {
    K kind;
    const char* file;
} VideoFiles[] = {
    {K::TraverseAdjustment, "平差技术说明.avi"},
    {K::StraightSection, "直线技.avi"},
    {K::CompositeCurve, "综合曲线宣技.avi"},
    {K::ForwardCalc, "坐标正算技宣.avi"},
    {K::InverseCalc, "坐标反算宣.avi"},
    {K::CircularCurveDeflection, "圆曲线偏角技术.avi"},
    {K::ChordOffset, "弦线支距圆曲线技术.avi"},
    {K::CoordinateConversion, "坐标转换技术.avi"},
    {K::ZoneChange, "带号转换技术.avi"},
    {K::ArbitraryCurve, "任意坐标技术.avi"},
};

const ShownMessage NotInstalled{"没有安装演示文件", 0, "提示："};

// A dynamic_cast to a reference throws std::bad_cast if the window's player is not the recording
// one.
RecordingVideoPlayer& PlayerOf(BareWindowFixture& f)
{
    return dynamic_cast<RecordingVideoPlayer&>(f.window->DemoPlayer());
}

// A small four-byte file is enough for the show command to find the video.
void Install(const QTemporaryDir& dir, const char* file)
{
    QFile video(dir.filePath(QString::fromUtf8(file)));
    ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    video.write("RIFF");
}
}  // namespace

// Each window plays a click sound and shows one message, and its player is never shown or started.
TEST(DemoVideo, WithoutTheFilesEveryWindowSaysNoDemonstrationIsInstalled)
{
    QTemporaryDir dir;
    for (const auto& v : VideoFiles) {
        BareWindowFixture f(v.kind);
        f.ui.programDirectory = dir.path();
        ASSERT_TRUE(f.Run("OnShowDemoSelected"));
        EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0], NotInstalled);
        EXPECT_FALSE(PlayerOf(f).visible);
        EXPECT_EQ(PlayerOf(f).plays, 0);
    }
}

// Each window plays its own file in a player covering 1004 x 688 from the window's corner; a fresh
// folder per window keeps the other files out.
TEST(DemoVideo, EachWindowPlaysItsOwnFileOverTheWindow)
{
    for (const auto& v : VideoFiles) {
        QTemporaryDir dir;
        Install(dir, v.file);
        BareWindowFixture f(v.kind);
        SCOPED_TRACE(v.file);
        f.ui.programDirectory = dir.path();
        f.Run("OnShowDemoSelected");
        EXPECT_TRUE(f.ui.messages.empty());
        const RecordingVideoPlayer& player = PlayerOf(f);
        EXPECT_TRUE(player.visible);
        EXPECT_TRUE(player.playing);
        EXPECT_EQ(player.geometry, QRect(0, 0, 1004, 688));
        EXPECT_EQ(player.source, dir.filePath(QString::fromUtf8(v.file)));
    }
}

TEST(DemoVideo, ShowingAgainRestartsAndCloseHidesAndStops)
{
    QTemporaryDir dir;
    Install(dir, "坐标正算技宣.avi");
    BareWindowFixture f(K::ForwardCalc);
    f.ui.programDirectory = dir.path();
    f.ui.screen = QSize(1280, 1024);
    f.Run("OnShowDemoSelected");
    f.Run("OnShowDemoSelected");
    EXPECT_EQ(PlayerOf(f).plays, 2);
    // Showing twice counts two plays, and with a 1280 x 1024 screen the player covers 1260 x 944.
    EXPECT_EQ(PlayerOf(f).geometry, QRect(0, 0, 1260, 944));
    f.ui.events.clear();
    f.Run("OnCloseDemoSelected");
    // Closing plays the click sound, then hides the player and only then stops it; the source
    // stays set.
    EXPECT_EQ(f.ui.events, (QStringList{"sound: ClickSound", "player: hide", "player: stop"}));
    EXPECT_FALSE(PlayerOf(f).visible);
    EXPECT_FALSE(PlayerOf(f).playing);
    EXPECT_EQ(PlayerOf(f).source, dir.filePath("坐标正算技宣.avi"));
}

// Closing with nothing shown hides and stops the empty player without a message and leaves the
// grid's text as it was.
TEST(DemoVideo, CloseBeforeAnyShowOnlyHidesTheEmptyPlayer)
{
    BareWindowFixture f(K::ZoneChange);
    f.FillSheet();
    f.Run("OnCloseDemoSelected");
    EXPECT_EQ(f.ui.events, (QStringList{"sound: ClickSound", "player: hide", "player: stop"}));
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_EQ(f.grid().Text(5, 5), "x");
}

TEST(DemoVideo, AVideoThatCannotBePlayedIsReportedAndTheBlackPlayerHidden)
{
    QTemporaryDir dir;
    Install(dir, "直线技.avi");
    BareWindowFixture f(K::StraightSection);
    f.ui.programDirectory = dir.path();
    f.Run("OnShowDemoSelected");
    // A playback failure reported by the player is shown as a message, and the player is both
    // hidden and stopped.
    PlayerOf(f).Fail("no decoder");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"演示文件无法播放", 0, "提示："}));
    EXPECT_FALSE(PlayerOf(f).visible);
    EXPECT_FALSE(PlayerOf(f).playing);
}

// A folder that carries the video's name counts as not installed.
TEST(DemoVideo, AFolderNamedLikeTheVideoIsNoVideo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("坐标反算宣.avi"));
    BareWindowFixture f(K::InverseCalc);
    f.ui.programDirectory = dir.path();
    f.Run("OnShowDemoSelected");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], NotInstalled);
}

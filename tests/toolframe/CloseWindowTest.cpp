// Closing a tool window with unsaved changes asks first, by every way out.
#include "control/ForwardCalcWindow.h"
#include "control/ZoneChangeWindow.h"
#include "support/WindowFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const ShownMessage AskToSave{"文件已经被修改，是否保存？", 35, "询问"};

struct CloseWindow : ::testing::Test {
    WindowFixture<ForwardCalcWindow> f;
    void SetUp() override { f.window->show(); }
    void Type() { f.Set(3, 1, "1000"); }
    // The three ways out: the button, the file menu, the frame's close box.
    const std::vector<std::function<void()>> ways = {
        [this] { f.Run("OnExitWindowClicked"); },
        [this] { f.window->MenuAction(QStringLiteral("文件/关闭"))->trigger(); },
        [this] { f.window->close(); },
    };
};
}  // namespace

TEST_F(CloseWindow, WithoutChangesEveryWayClosesWithoutAQuestion)
{
    for (const auto& way : ways) {
        f.Open();
        f.window->show();
        way();
        EXPECT_FALSE(f.window->isVisible());
    }
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST_F(CloseWindow, CancelKeepsTheWindowOpenWithItsData)
{
    Type();
    for (const auto& way : ways) {
        f.ui.AnswerNextMessage(MessageAnswer::Cancel);
        way();
        EXPECT_TRUE(f.window->isVisible());
        EXPECT_EQ(f.Text(3, 1), "1000");
    }
    EXPECT_EQ(f.ui.messages, std::vector<ShownMessage>(3, AskToSave));
    EXPECT_EQ(f.state.FileState(WindowKind::ForwardCalc).modified, 1);
}

TEST_F(CloseWindow, NoDiscardsAndCloses)
{
    Type();
    f.ui.AnswerNextMessage(MessageAnswer::No);
    f.Run("OnExitWindowClicked");
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.state.FileState(WindowKind::ForwardCalc).modified, 0);
}

TEST_F(CloseWindow, YesSavesThenCloses)
{
    QTemporaryDir dir;
    Type();
    f.ui.AnswerNextMessage(MessageAnswer::Yes);
    f.ui.AnswerNextFileDialog(dir.filePath("kept.grd"));
    f.window->close();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath("kept.grd")));
    EXPECT_EQ(f.state.FileState(WindowKind::ForwardCalc).modified, 0);
}

TEST_F(CloseWindow, YesWithACancelledSaveKeepsTheWindowOpen)
{
    Type();
    f.ui.AnswerNextMessage(MessageAnswer::Yes);
    f.ui.CancelNextFileDialog();
    f.window->close();
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.Text(3, 1), "1000");
}

// The zone window saves nothing (its file items do nothing), so it has
// nothing to ask about: after a compute it closes by its frame at once.
TEST(CloseZoneWindow, AfterAComputeClosesWithoutAQuestion)
{
    WindowFixture<ZoneChangeWindow> f;
    f.window->show();
    f.Set(3, 1, "117.5");
    f.Run("OnLongitudeToZone6Clicked");
    ASSERT_EQ(f.Text(3, 2), "20");
    EXPECT_FALSE(f.window->HasCommand("OnSaveSelected"));
    EXPECT_TRUE(f.window->close());
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.ui.fileDialogs.empty());
}

/*
 * Tests the launcher window through a ScriptedUi, which records the tips, sounds, delays, messages
 * and file dialogs the launcher produces and hands out scripted answers. The Launcher fixture
 * builds a fresh MainWindow over a temporary program folder, and each test presses or hovers its
 * buttons and checks what was recorded and which tool window opened. Any tool window a test leaves
 * in ui.modalWindow is closed in TearDown.
 */
#include "platform/PictureButton.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "shell/MainWindow.h"
#include "shell/ProgramEntry.h"
#include "shell/ToolWindowFactory.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QApplication>
#include <QIcon>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// main is a unique_ptr so it can be built in SetUp, after ui.programDirectory points at the
// temporary folder.
struct Launcher : ::testing::Test {
    QTemporaryDir programDir;
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<MainWindow> main;

    void SetUp() override
    {
        ui.programDirectory = programDir.path();
        main = std::make_unique<MainWindow>(state, ui);
        main->OnCreated();
        main->show();
    }
    void TearDown() override
    {
        // Events are flushed after the close so that a closing tool window is handled before the
        // fixture is destroyed.
        if (auto* w = qobject_cast<ToolWindow*>(ui.modalWindow))
            w->close();
        QApplication::processEvents();
    }
    // The move goes straight to the button at point (3,3) inside it, not through the window
    // system. A failed ASSERT_NE here only leaves Hover, so the test's later tip check fails as
    // well.
    void Hover(const char* name)
    {
        PictureButton* button = main->Button(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    }
};
}  // namespace

TEST_F(Launcher, WindowAndButtons)
{
    EXPECT_EQ(main->windowTitle(), "岚禾公路测量软件");
    EXPECT_EQ(main->geometry().size(), QSize(519, 354));
    EXPECT_EQ(main->Button("坐标反算按钮")->geometry(), QRect(16, 136, 184, 40));
    EXPECT_EQ(main->Button("坐标系转换")->geometry(), QRect(256, 176, 184, 40));
    EXPECT_EQ(main->Button("关")->geometry(), QRect(312, 256, 120, 40));
    EXPECT_DOUBLE_EQ(state.DrawingTextHeight, 2.0);
}

TEST_F(Launcher, EachButtonShowsItsOwnTipOnEveryMove)
{
    Hover("导线");
    // Hovering the same button twice must record its tip twice, so the tip is shown on every move
    // and not only on entering the button.
    Hover("圆曲线支距");
    Hover("圆曲线支距");
    Hover("坐标系转换");
    EXPECT_EQ(ui.tips, (QStringList{" 对导线进行平差计算。",
                                    "用于小半径的圆曲线，不适合用经纬仪，用钢尺轮圆又受地形限制。用于园林、市政道路的喇叭口等。",
                                    "用于小半径的圆曲线，不适合用经纬仪，用钢尺轮圆又受地形限制。用于园林、市政道路的喇叭口等。",
                                    " 坐标系转换：厂区坐标转成大地坐标，大地坐标转成厂区坐标。"}));
}

TEST_F(Launcher, ButtonsPlayTheirLaunchSoundAndOpenTheirTool)
{
    const struct {
        const char* button;
        const char* window;
        const char* sound;
    } cases[] = {
        {"坐标反算按钮", "InverseCalcWindow", "LaunchSoundLong"},
        {"导线", "TraverseAdjustmentWindow", "LaunchSoundShort"},
        {"圆曲线支距", "ChordOffsetWindow", "ClickSound"},
        {"任意坐标", "ArbitraryCurveWindow", "LaunchSoundLong"},
    };
    for (const auto& c : cases) {
        // The sounds are cleared for each case so that value(0) is the sound of this click; if no
        // sound was recorded, value(0) returns an empty string and the check fails instead of
        // crashing.
        ui.sounds.clear();
        main->Button(QString::fromUtf8(c.button))->click();
        ASSERT_NE(ui.modalWindow, nullptr);
        EXPECT_EQ(ui.modalWindow->objectName(), c.window);
        EXPECT_EQ(ui.sounds.value(0), c.sound);
        ui.modalWindow->close();
        // The window is closed and events are flushed so that the next case's click opens its own
        // window into ui.modalWindow.
        QApplication::processEvents();
    }
}

TEST_F(Launcher, CloseWithoutTraverseChangesEndsAfterHalfASecond)
{
    main->Button("关")->click();
    EXPECT_EQ(ui.sounds, QStringList{"ClickSound"});
    // The half-second pause is recorded in ui.delays, so the test does not actually wait for it.
    EXPECT_EQ(ui.delays, std::vector<int>{500});
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(main->isVisible());
}

TEST_F(Launcher, CloseAsksAboutUnsavedTraverseWorkAndCanBeCancelled)
{
    // What a traverse window leaves when it closes with changes still unsaved.
    WindowFileState& traverse = state.FileState(WindowKind::TraverseAdjustment);
    // This is set directly on the shared ProgramState, because the launcher's close reads the
    // traverse state from there.
    traverse.modified = 1;
    traverse.keptSheet = std::make_shared<Sheet>(60, 10);
    traverse.keptSheet->SetText(8, 3, "12°0′0″");

    ui.AnswerNextMessage(MessageAnswer::Cancel);
    main->Button("关")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], (ShownMessage{"文件已经被修改，是否保存？", 35, "询问"}));
    EXPECT_TRUE(main->isVisible());

    // Yes saves the sheet the traverse window left, then the program ends.
    const QString path = programDir.filePath("traverse.grd");
    ui.AnswerNextMessage(MessageAnswer::Yes);
    ui.AnswerNextFileDialog(path);
    // This second attempt answers Yes and then the file dialog, and expects the grd file to be
    // written and the modified flag to be cleared.
    main->close();  // the frame's close box takes the same way
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.fileDialogs.back().filter, "文件(*.grd)|*.grd");
    EXPECT_FALSE(main->isVisible());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(traverse.modified, 0);
}

// The desktop shows the program's own icon on the launcher, every tool window
// and their dialogs, sharp at each size it asks for.
TEST(ProgramIcon, EveryWindowCarriesItAtEachDrawnSize)
{
    SetApplicationIcon();
    ProgramState state;
    ScriptedUi ui;
    MainWindow launcher(state, ui);
    std::unique_ptr<ToolWindow> tool = CreateToolWindow(WindowKind::TraverseAdjustment, state, ui);
    // The casts give the initializer list a single element type.
    for (QWidget* window : {static_cast<QWidget*>(&launcher), static_cast<QWidget*>(tool.get())}) {
        const QIcon icon = window->windowIcon();
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        for (int size : {48, 256})
            EXPECT_EQ(icon.pixmap(size).size(), QSize(size, size));
    }
    // The application icon is cleared so that later tests in the same process do not inherit it.
    QApplication::setWindowIcon(QIcon());
}

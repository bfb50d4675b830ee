#pragma once
// A tool window whose drawing commands reach the drawing program (registered,
// writing into a private folder), with the launcher's text height.

#include "support/CadTestFixture.h"
#include "support/DrawingEntities.h"
#include "support/WindowFixture.h"

#include <QStringList>

template <typename Window>
class ToolCadTest : public DrawingProgramFixture {
protected:
    void SetUp() override
    {
        DrawingProgramFixture::SetUp();
        f.state.DrawingTextHeight = 2.0;
    }

    // The entities of the drawing written so far.
    std::vector<DxfReadEntity> Drawn() { return ReadDrawing().entities; }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const ShownMessage& m : f.ui.messages)
            texts << m.text;
        return texts;
    }

    // Runs a command that shows one message after the alert sound.
    void RunWarned(const char* command, const char* text, const char* caption)
    {
        f.ui.messages.clear();
        f.ui.sounds.clear();
        f.Run(command);
        ASSERT_EQ(f.ui.messages.size(), 1u);
        EXPECT_EQ(f.ui.messages[0].text, text);
        EXPECT_EQ(f.ui.messages[0].caption, caption);
        EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
    }

    WindowFixture<Window> f;
};

// What a drawing command shows when the drawing program is not installed:
// the start fails, then every step that looks for the running program says so.
inline ::testing::AssertionResult NotInstalledMessages(const QStringList& texts)
{
    if (texts.size() < 2 || texts[0] != "您的系统未安装AUTOCAD软件！" || texts[1] != "运行CAD程序失败！")
        return ::testing::AssertionFailure() << texts.join(" | ").toStdString();
    for (qsizetype i = 2; i < texts.size(); ++i)
        if (texts[i] != "请先运行CAD程序！")
            return ::testing::AssertionFailure() << "message " << i << ": " << texts[i].toStdString();
    return ::testing::AssertionSuccess();
}

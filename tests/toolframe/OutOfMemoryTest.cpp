// A command that runs out of memory is undone and the user told, even when
// the undo runs short too; a command that does not is left alone.
#include "platform/ScriptedUi.h"
#include "toolframe/OutOfMemory.h"

#include <gtest/gtest.h>

#include <new>

namespace {
const QString Shortage = QStringLiteral("内存不足，操作没有完成！");
}

TEST(OutOfMemory, ACommandThatRunsShortIsUndoneAndSaysSo)
{
    const struct {
        const char* name;
        bool commandRunsShort;
        bool undoRunsShort;
        bool done;
        int undos;
    } cases[] = {
        {"a command that is done", false, false, true, 0},
        {"a command that runs short", true, false, false, 1},
        {"a command and its undo that run short", true, true, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        int undos = 0;
        const bool done = RunWithinMemory(
            ui,
            [&] {
                if (c.commandRunsShort)
                    throw std::bad_alloc();
            },
            [&] {
                ++undos;
                if (c.undoRunsShort)
                    throw std::bad_alloc();
            });
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(undos, c.undos);
        ASSERT_EQ(ui.messages.size(), c.done ? 0u : 1u);
        if (!c.done) {
            EXPECT_EQ(ui.messages[0].text, Shortage);
            EXPECT_EQ(ui.sounds, QStringList{"AlertSound"});
        }
    }
}

// The launcher's guard holds the tool window's: the inner one tells, the
// outer one goes on as if its command were done.
TEST(OutOfMemory, AGuardWithinAGuardTellsOnce)
{
    ScriptedUi ui;
    bool inner = true;
    const bool outer = RunWithinMemory(ui, [&] { inner = RunWithinMemory(ui, [] { throw std::bad_alloc(); }); });
    EXPECT_TRUE(outer);
    EXPECT_FALSE(inner);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, Shortage);
}

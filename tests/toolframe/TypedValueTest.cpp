// A value typed into a cell, Enter not yet pressed, belongs to the grid
// before anything else runs: a menu command, a save, a close, a compute.
#include "SharedWindowFixture.h"

#include "platform/SheetView.h"
#include "route/ArbitraryCurveWindow.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {
// Whether a cell's editor is open in the grid.
bool Editing(SheetView* view)
{
    const QList<QLineEdit*> editors = view->viewport()->findChildren<QLineEdit*>();
    return std::any_of(editors.begin(), editors.end(), [](QLineEdit* e) { return e->isVisible(); });
}

const ShownMessage AskToSave{"文件已经被修改，是否保存？", 35, "询问"};

// Opens the cell's editor and types into it, as a person does before
// reaching for the menu.
void TypeWithoutEnter(ToolWindow& window, int row, int col, const QString& text)
{
    SheetView* view = window.GridView();
    const QModelIndex at = window.Grid().index(row - 1, col - 1);
    view->setCurrentIndex(at);
    view->edit(at);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    ASSERT_TRUE(Editing(view));
}

QAction* ActionCaptioned(ToolWindow& window, const QString& caption)
{
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == caption)
            return action;
    return nullptr;
}

// The alignment's worked example: K0+000 to K0+100 on a circle of radius 300.
void FillAlignment(Sheet& grid)
{
    const std::pair<std::pair<int, int>, const char*> cells[] = {
        {{3, 1}, "0"},    {{3, 2}, "100"}, {{3, 3}, "3000"}, {{3, 4}, "5000"}, {{5, 1}, "300"},
        {{5, 2}, "300"},  {{5, 3}, "20"},  {{5, 4}, "30°0′0″"},
    };
    for (const auto& [at, text] : cells)
        grid.SetText(at.first, at.second, QString::fromUtf8(text));
}
}  // namespace

// A menu item of every window ("关闭演示" is in all ten) first ends the edit.
TEST(TypedValue, EveryWindowsMenuCommandTakesItFirst)
{
    for (const WindowKind kind : AllWindowKinds) {
        SCOPED_TRACE(WindowClassName(kind).toStdString());
        BareWindowFixture f(kind);
        f.window->show();
        TypeWithoutEnter(*f.window, 3, 2, "12.5");
        ASSERT_EQ(f.grid().Text(3, 2), "");
        QAction* item = ActionCaptioned(*f.window, "关闭演示");
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(f.grid().Text(3, 2), "12.5");
        EXPECT_FALSE(Editing(f.window->GridView()));
        EXPECT_EQ(f.window->FileState().modified, 1);
    }
}

// The alignment window, a value typed into its stake interval (20 becomes 50).
TEST(TypedValue, CommandsAfterItUseIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("typed.grd");
    struct Case {
        const char* what;
        std::function<void(WindowFixture<ArbitraryCurveWindow>&)> act;
        std::function<void(WindowFixture<ArbitraryCurveWindow>&)> check;
    };
    const auto asked = [](WindowFixture<ArbitraryCurveWindow>& f) {
        EXPECT_EQ(f.ui.messages, std::vector<ShownMessage>{AskToSave});
        EXPECT_TRUE(f.window->isVisible());  // the question was cancelled
        EXPECT_EQ(f.Text(5, 3), "50");
    };
    const Case cases[] = {
        {"文件/保存",
         [&](auto& f) {
             f.ui.AnswerNextFileDialog(path);
             f.window->MenuAction("文件/保存")->trigger();
         },
         [&](auto& f) {
             WindowFixture<ArbitraryCurveWindow> reopened;
             reopened.window->LoadFile(path);
             EXPECT_EQ(reopened.Text(5, 3), "50");
             EXPECT_EQ(f.window->FileState().modified, 0);
         }},
        {"文件/关闭",
         [](auto& f) {
             f.ui.AnswerNextMessage(MessageAnswer::Cancel);
             f.window->MenuAction("文件/关闭")->trigger();
         },
         asked},
        {"the frame's close",
         [](auto& f) {
             f.ui.AnswerNextMessage(MessageAnswer::Cancel);
             f.window->close();
         },
         asked},
        {"进行计算/我要计算结果", [](auto& f) { f.window->MenuAction("进行计算/我要计算结果")->trigger(); },
         [](auto& f) {
             EXPECT_EQ(f.Text(7, 1), "K0+0");
             EXPECT_EQ(f.Text(8, 1), "K0+50");
             EXPECT_EQ(f.Text(9, 1), "K0+100");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowFixture<ArbitraryCurveWindow> f;
        FillAlignment(f.grid());
        f.window->FileState().modified = 0;
        f.window->show();
        TypeWithoutEnter(*f.window, 5, 3, "50");
        c.act(f);
        c.check(f);
    }
}

// Long work lets events through while its dialog is up; a command that
// arrives then (a click on another button) does not start inside it.
TEST(TypedValue, NoCommandStartsWhileAnotherRuns)
{
    WindowFixture<ArbitraryCurveWindow> f;
    f.Set(7, 1, "K0+0");
    bool inner = true;
    f.window->BindCommand("Probe", [&] { inner = f.Run("OnClearDataClicked"); });
    EXPECT_TRUE(f.Run("Probe"));
    EXPECT_FALSE(inner);
    EXPECT_EQ(f.Text(7, 1), "K0+0");
    // Once the first has ended, the next runs.
    EXPECT_TRUE(f.Run("OnClearDataClicked"));
    EXPECT_EQ(f.Text(7, 1), "");
}

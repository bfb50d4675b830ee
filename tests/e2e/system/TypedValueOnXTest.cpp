// A value typed into a cell on a real X server (xdotool types and clicks as
// a person does; openbox manages the window), Enter never pressed, reaches
// the grid before the menu's save, the window manager's close and the
// menu's compute; and after the keys that jump, Delete and typing act on the
// one highlighted cell, in view. Run on a private Xvfb with openbox by
// with-xvfb.sh.
#include "platform/GridFile.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"
#include "route/ArbitraryCurveWindow.h"
#include "support/EventLoopWait.h"
#include "toolframe/ProgramState.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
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

// Runs xdotool while this program keeps answering the X server.
void Xdotool(const QStringList& args)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), args);
    RunEventsUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10000);
    // The events it sent arrive through the event loop.
    RunEventsUntil([] { return false; }, 150);
}

void ClickAt(QPoint global)
{
    Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

// "heading/item" through the menu bar, as a mouse does it.
void ClickMenu(QMainWindow& window, const QString& path)
{
    const QStringList parts = path.split(QLatin1Char('/'));
    QMenu* menu = window.findChild<QMenu*>(parts[0]);
    ASSERT_NE(menu, nullptr) << path.toStdString();
    QMenuBar* bar = window.menuBar();
    ClickAt(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()));
    ASSERT_TRUE(RunEventsUntil([&] { return menu->isVisible(); }, 5000)) << path.toStdString();
    for (QAction* action : menu->actions())
        if (action->text() == parts[1]) {
            ClickAt(menu->mapToGlobal(menu->actionGeometry(action).center()));
            return;
        }
    ADD_FAILURE() << "no item " << path.toStdString();
}

struct TypedValueOnX : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        ui.screen = QGuiApplication::primaryScreen()->size();
        window = std::make_unique<ArbitraryCurveWindow>(state, ui);
        window->Create();
        // The worked example: K0+000 to K0+100 on a circle of radius 300, stakes every 20 m.
        const std::tuple<int, int, const char*> inputs[] = {{3, 1, "0"},   {3, 2, "100"}, {3, 3, "3000"},
                                                            {3, 4, "5000"}, {5, 1, "300"}, {5, 2, "300"},
                                                            {5, 3, "20"},  {5, 4, "30°0′0″"}};
        for (const auto& [row, col, text] : inputs)
            window->Grid().SetText(row, col, QString::fromUtf8(text));
        window->FileState().modified = 0;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override
    {
        window.reset();
        ReleaseProgramState(state);
    }

    // Types into the stake interval's cell as a person does: a click on the
    // cell, then the keys; no Enter.
    void TypeInterval(const char* text)
    {
        SheetView* view = window->GridView();
        const QString before = window->Grid().Text(5, 3);
        const QModelIndex cell = window->Grid().index(5 - 1, 3 - 1);
        view->scrollTo(cell);
        ClickAt(view->viewport()->mapToGlobal(view->visualRect(cell).center()));
        Xdotool({"type", "--delay", "40", QString::fromUtf8(text)});
        ASSERT_TRUE(RunEventsUntil([&] { return Editing(view); }, 5000));
        ASSERT_EQ(window->Grid().Text(5, 3), before) << "the edit ended before the command";
    }

    // Clicks a cell as a person does.
    void ClickCell(int row, int col)
    {
        SheetView* view = window->GridView();
        const QModelIndex cell = window->Grid().index(row - 1, col - 1);
        view->scrollTo(cell);
        ClickAt(view->viewport()->mapToGlobal(view->visualRect(cell).center()));
    }

    QTemporaryDir folder;
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<ArbitraryCurveWindow> window;
};
}  // namespace

TEST_F(TypedValueOnX, ReachesTheGridBeforeSaveCloseAndCompute)
{
    // 文件/保存: the file holds the typed value.
    const QString path = folder.filePath("typed.grd");
    ui.AnswerNextFileDialog(path);
    TypeInterval("50");
    ClickMenu(*window, "文件/保存");
    ASSERT_TRUE(RunEventsUntil([&] { return QFile::exists(path); }, 5000));
    Sheet saved(1, 1);
    ASSERT_TRUE(LoadGridFile(saved, path));
    EXPECT_EQ(saved.Text(5, 3), "50");

    // Alt+F4 through the window manager: the window asks about the change.
    ui.AnswerNextMessage(MessageAnswer::Cancel);
    TypeInterval("40");
    Xdotool({"key", "alt+F4"});
    ASSERT_TRUE(RunEventsUntil([&] { return !ui.messages.empty(); }, 5000)) << "closed without asking";
    EXPECT_EQ(ui.messages.back().text, "文件已经被修改，是否保存？");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Grid().Text(5, 3), "40");

    // 进行计算/我要计算结果 computes from the typed interval.
    TypeInterval("25");
    ClickMenu(*window, "进行计算/我要计算结果");
    ASSERT_TRUE(RunEventsUntil([&] { return !window->Grid().Text(8, 1).isEmpty(); }, 5000));
    EXPECT_EQ(window->Grid().Text(7, 1), "K0+0");
    EXPECT_EQ(window->Grid().Text(8, 1), "K0+25");
    EXPECT_EQ(window->Grid().Text(11, 1), "K0+100");
}

// The alignment window of the worked example, a value typed in (3,1): after
// each jump the cursor, the selection and what the window shows agree, so
// Delete and typing never reach a cell the user cannot see.
TEST_F(TypedValueOnX, DeleteAndTypingActOnTheHighlightedCellAfterEachJump)
{
    Sheet& grid = window->Grid();
    SheetView* view = window->GridView();
    ClickCell(3, 1);
    Xdotool({"type", "--delay", "40", "123"});
    Xdotool({"key", "Return"});
    ASSERT_TRUE(RunEventsUntil([&] { return grid.Text(3, 1) == "123"; }, 5000));

    for (const char* jump : {"ctrl+Down", "ctrl+End", "ctrl+Home"}) {
        SCOPED_TRACE(jump);
        ClickCell(3, 1);
        Xdotool({"key", jump});
        const QModelIndex current = view->currentIndex();
        ASSERT_TRUE(current.isValid());
        const int row = current.row() + 1, col = current.column() + 1;
        EXPECT_NE(SheetBlock({row, col, 1, 1}), SheetBlock({3, 1, 1, 1})) << "the jump moved";
        // The highlight went with the cursor: the cell, or the merge it heads.
        const SheetBlock* merge = grid.MergeAt(row, col);
        EXPECT_EQ(grid.Selection(), merge ? *merge : SheetBlock({row, col, 1, 1}));
        // The cell stands whole in the part of the grid the window shows.
        const QRect cell(view->viewport()->mapTo(window.get(), view->visualRect(current).topLeft()),
                         view->visualRect(current).size());
        const QRect shown = QRect(view->viewport()->mapTo(window.get(), QPoint()), view->viewport()->size())
                                .intersected(window->rect());
        EXPECT_TRUE(shown.contains(cell)) << row << "," << col;

        Xdotool({"key", "Delete"});
        EXPECT_EQ(grid.Text(row, col), "") << row << "," << col;
        EXPECT_EQ(grid.Text(3, 1), "123") << "the value typed before stays";
        Xdotool({"type", "--delay", "40", "77"});
        Xdotool({"key", "Return"});
        EXPECT_TRUE(RunEventsUntil([&] { return grid.Text(row, col) == "77"; }, 5000)) << row << "," << col;
        EXPECT_EQ(grid.Text(3, 1), "123");
    }
}

/*
 * Builds every kind of tool window through the factory and checks the frame they share: size and
 * canvas geometry, captions and menus, that menu items without a handler change nothing, that each
 * menu command and canvas button names a known command, and that scrolling reaches every cell and
 * control on three screen sizes. Opened runs a window's Create step before any test looks at it.
 * MenuLayout flattens the menu bar into text so a whole menu can be compared in one expectation.
 * Each test shares one ProgramState and one ScriptedUi among the windows it opens.
 */
#include "platform/PictureButton.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"
#include "shell/ToolWindowFactory.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Every test opens windows here, so no window is examined before its Create step has run.
std::unique_ptr<ToolWindow> Opened(WindowKind kind, ProgramState& state, ScriptedUi& ui)
{
    std::unique_ptr<ToolWindow> w = CreateToolWindow(kind, state, ui);
    w->Create();
    return w;
}

// Headings come out unindented, their items with two leading spaces, and a separator as "  -". A
// heading with two items and a separator between them adds four strings, so the ZoneChange count
// of 18 counts headings and separators alike.
QStringList MenuLayout(ToolWindow& w)
{
    QStringList out;
    for (QAction* heading : w.menuBar()->actions()) {
        out << heading->text();
        for (QAction* item : heading->menu()->actions())
            out << (item->isSeparator() ? QStringLiteral("  -") : QStringLiteral("  ") + item->text());
    }
    return out;
}
}  // namespace

// Every kind opens at 1024 by 738. A window without a canvas only has its grid checked, at (5, 5)
// and 1014 by 718, while a canvas window is checked control by control.
TEST(ToolWindowFrame, CanvasLayoutOnA1024By768Screen)
{
    ProgramState state;
    ScriptedUi ui;
    for (WindowKind kind : AllWindowKinds) {
        std::unique_ptr<ToolWindow> w = Opened(kind, state, ui);
        EXPECT_EQ(w->size(), QSize(1024, 738)) << WindowClassName(kind).toStdString();
        if (!w->Traits().hasCanvas) {
            EXPECT_EQ(w->GridView()->geometry(), QRect(5, 5, 1014, 718));
            continue;
        }
        // Looks a control up by object name anywhere below the client widget and gives its
        // geometry relative to its parent.
        auto at = [&](const char* name) { return w->Client()->findChild<QWidget*>(QString::fromUtf8(name))->geometry(); };
        EXPECT_EQ(at("画板1"), QRect(206, 11, 592, 311));
        EXPECT_EQ(at("底框"), QRect(202, 7, 600, 322));
        EXPECT_EQ(at("横幅"), QRect(3, 7, 1009, 40));
        EXPECT_EQ(at("图形操作板"), QRect(3, 48, 1009, 281));
        // Before showing, the grid still has the layout's box: a top of 334 plus a height of 718
        // puts its bottom at 1051, below the 738-high window, which the reach test below deals
        // with.
        EXPECT_EQ(at("表格1"), QRect(5, 334, 1014, 718));   // not shown yet: the layout's box
        EXPECT_EQ(w->GridBox(), QRect(5, 334, 1014, 718));
        EXPECT_EQ(at("透明标签1").topLeft(), QPoint(28, 7));
        EXPECT_EQ(at("透明标签2").topLeft(), QPoint(836, 7));
        EXPECT_EQ(at("点此计算").topLeft(), QPoint(874, 202));
        EXPECT_EQ(at("清数").topLeft(), QPoint(874, 240));
        EXPECT_EQ(at("退出窗口").topLeft(), QPoint(874, 278));
        const std::vector<QString>& stack = w->Traits().canvasButtons;
        // Canvas buttons stack in the order the traits list them, 36 pixels apart from y 62; the
        // third, i = 2, sits at (14, 134).
        for (size_t i = 0; i < stack.size(); ++i)
            EXPECT_EQ(at(stack[i].toUtf8().constData()).topLeft(), QPoint(14, 62 + 36 * static_cast<int>(i)));
    }
}

// Checks the ForwardCalc menu item by item, the ZoneChange menu only by count and two
// ArbitraryCurve items by path. It then checks, for every kind, that a freshly opened window takes
// its caption from its traits.
TEST(ToolWindowFrame, EveryWindowHasItsCaptionAndMenus)
{
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<ToolWindow> forward = Opened(WindowKind::ForwardCalc, state, ui);
    EXPECT_EQ(forward->windowTitle(), "岚禾公路测量软件之坐标正算");
    EXPECT_EQ(MenuLayout(*forward),
              (QStringList{"文件", "  打开", "  保存", "  -", "  打印", "  打印预览", "  -", "  关闭",
                           "编辑", "  复制", "  粘贴", "  清除内容", "  -", "  加所选中表格线", "  清除选中表格线",
                           "补度分秒单位", "  补单位", "图形中文字大小", "  文字大小",
                           "画图", "  外部CAD画图", "  -", "  全屏看图", "  清除画板内容", "  标注坐标",
                           "  保存画板图形", "  退出全屏", "  打印图形",
                           "演示", "  操作演示", "  关闭演示", "关于", "  关于作者"}));

    std::unique_ptr<ToolWindow> zone = Opened(WindowKind::ZoneChange, state, ui);
    EXPECT_EQ(zone->windowTitle(), "岚禾公路测量软件之换带计算");
    EXPECT_EQ(MenuLayout(*zone).size(), 18);

    std::unique_ptr<ToolWindow> arbitrary = Opened(WindowKind::ArbitraryCurve, state, ui);
    // MenuAction finds an item by a path of captions joined by '/', and gives null when none
    // matches.
    EXPECT_NE(arbitrary->MenuAction("输出到Execl/退出Execl"), nullptr);
    EXPECT_NE(arbitrary->MenuAction("起点切线方位角补单位/写单位度分秒"), nullptr);
    for (WindowKind kind : AllWindowKinds)
        EXPECT_EQ(Opened(kind, state, ui)->windowTitle(), TraitsOf(kind).caption);
}

TEST(ToolWindowFrame, ItemsWithoutAHandlerDoNothing)
{
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<ToolWindow> zone = Opened(WindowKind::ZoneChange, state, ui);
    // A value in row 3, column 1 that any clear or paste would overwrite, so the check below shows
    // that the items left the grid alone.
    zone->Grid().SetText(3, 1, "117.5");
    for (const char* path : {"文件/打开", "文件/保存", "文件/关闭", "编辑/复制", "编辑/粘贴", "编辑/清除内容"}) {
        QAction* action = zone->MenuAction(QString::fromUtf8(path));
        ASSERT_NE(action, nullptr) << path;
        // Each item is triggered directly; none may reach the UI, the grid or the window's file
        // state.
        action->trigger();
    }
    EXPECT_TRUE(ui.events.isEmpty());
    EXPECT_EQ(zone->Grid().Text(3, 1), "117.5");
    // No open or save may have recorded a file name for the ZoneChange window.
    EXPECT_EQ(state.FileState(WindowKind::ZoneChange).currentFileName, "");
}

// A misspelt command in the menu table would give a silent menu item.
TEST(ToolWindowFrame, EveryCommandAMenuOrButtonNamesHasAHandler)
{
    ProgramState state;
    ScriptedUi ui;
    for (WindowKind kind : AllWindowKinds) {
        std::unique_ptr<ToolWindow> w = Opened(kind, state, ui);
        const QString window = WindowClassName(kind);
        for (const MenuHeadingSpec& heading : TraitsOf(kind).menus)
            for (const MenuItemSpec& item : heading.items)
                if (!item.command.isEmpty()) {
                    // Items with an empty command carry no handler and are skipped, so only named
                    // commands must be known to HasCommand.
                    EXPECT_TRUE(w->HasCommand(item.command))
                        << window.toStdString() << " " << heading.caption.toStdString() << "/"
                        << item.caption.toStdString() << ": " << item.command.toStdString();
                }
        int buttons = 0;
        for (PictureButton* button : w->Client()->findChildren<PictureButton*>())
            if (w->Button(button->objectName()) == button) {
                ++buttons;
                EXPECT_TRUE(w->HasCommand(ButtonCommand(button->objectName())))
                    << window.toStdString() << " " << button->objectName().toStdString();
            }
        // A canvas window has ten such buttons and a window without a canvas none, so a missing or
        // extra button fails here even when every handler exists.
        EXPECT_EQ(buttons, w->Traits().hasCanvas ? 10 : 0) << window.toStdString();
    }
}

// The rectangle of a widget in another one's coordinates.
QRect RectIn(const QWidget* widget, const QWidget* ancestor)
{
    // mapTo gives the widget's top-left in the ancestor's coordinates, and the size carries over
    // as it is.
    return QRect(widget->mapTo(ancestor, QPoint(0, 0)), widget->size());
}

// The layout's grid box reaches below the window; the part shown ends at the
// client area, so the last cell and both scroll bars are in reach. A window
// made smaller than its layout scrolls to every control.
class ToolWindowReach : public ::testing::TestWithParam<QSize> {};

// Runs once for each screen size in the suite below. ScriptedUi's screen is set before any window
// opens, so each layout sees that size.
TEST_P(ToolWindowReach, EveryCellAndEveryControlCanBeReached)
{
    ProgramState state;
    ScriptedUi ui;
    ui.screen = GetParam();
    for (WindowKind kind : AllWindowKinds) {
        SCOPED_TRACE(WindowClassName(kind).toStdString());
        std::unique_ptr<ToolWindow> w = Opened(kind, state, ui);
        w->show();
        // Geometry is only final once the window is exposed, so the checks wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QWidget* client = w->Client();
        QWidget* viewport = w->ClientArea()->viewport();
        SheetView* grid = w->GridView();

        // At the layout's size the window does not scroll; the grid keeps
        // its place and width and ends above the client's lower edge.
        EXPECT_EQ(client->size(), viewport->size());
        // Shown, the grid keeps the box's left, top and width, yet must fit inside the client even
        // though the layout box reaches below the window.
        EXPECT_EQ(grid->pos(), w->GridBox().topLeft());
        EXPECT_EQ(grid->width(), w->GridBox().width());
        EXPECT_TRUE(client->rect().contains(grid->geometry()));
        // Only visible scroll bars are checked; a bar the grid does not need is hidden and has
        // nothing to reach.
        for (QScrollBar* bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()})
            if (bar->isVisible()) {
                EXPECT_TRUE(viewport->rect().contains(RectIn(bar, viewport)));
            }
        // Scrolling both bars to their maximum brings the last cell into the grid's viewport. Its
        // rectangle, mapped through the grid viewport, must then lie within the client's viewport.
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
        grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
        // RowCount and ColumnCount minus one give the bottom-right cell; an empty visual rect
        // would mean it is not in view at all.
        const QRect last = grid->visualRect(w->Grid().index(w->Grid().RowCount() - 1, w->Grid().ColumnCount() - 1));
        ASSERT_FALSE(last.isEmpty());
        EXPECT_TRUE(viewport->rect().contains(QRect(grid->viewport()->mapTo(viewport, last.topLeft()), last.size())));

        // Un-maximised and smaller: the client scrolls to each control.
        w->resize(480, 320);
        // Lets the resize and the scroll area's relayout take effect before any geometry is read.
        QApplication::processEvents();
        EXPECT_TRUE(client->rect().contains(grid->geometry()));
        // Only the client's direct children are checked; the grid and hidden widgets are left out.
        for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (control == grid || control->isHidden())
                continue;
            // All of the client can be scrolled into sight.
            EXPECT_TRUE(client->rect().contains(control->geometry())) << control->objectName().toStdString();
            // A control larger than the viewport can never be wholly in view, so only its
            // containment in the client is checked.
            if (control->width() > viewport->width() || control->height() > viewport->height())
                continue;
            // Margins of 0, so the control's edges themselves must fall within the viewport.
            w->ClientArea()->ensureWidgetVisible(control, 0, 0);
            EXPECT_TRUE(viewport->rect().contains(RectIn(control, viewport))) << control->objectName().toStdString();
        }
        // Closed before the next kind opens, so each window is checked on its own.
        w->close();
    }
}

// Names each instance by its screen, such as 1024x768, so a failure shows which size broke.
INSTANTIATE_TEST_SUITE_P(Screens, ToolWindowReach, ::testing::Values(QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

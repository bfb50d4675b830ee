// A newcomer's walk through every window at two screen sizes: the launcher,
// then each tool opened from it with its worked example typed in, computed
// and drawn; every window's grid then scrolls to its last column and row,
// which must lie within the window. With LANHE_SCREENS_DIR set, each window
// is saved as a PNG under <dir>/<W>x<H>/ (see take-screens.sh), and the
// whole screen once more with the traverse scrolled to its last columns.

#include "ScriptRunner.h"
#include "shell/MainWindow.h"
#include "shell/ProgramEntry.h"
#include "platform/QtCanvas.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"
#include "toolframe/ToolWindow.h"

#include <QApplication>
#include <QDir>
#include <QFontInfo>
#include <QJsonArray>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Names the screen size in test output ("1024x768").
void PrintTo(const QSize& size, std::ostream* out)
{
    *out << size.width() << "x" << size.height();
}

namespace {

struct WindowWalk {
    const char* window;
    const char* script;  // typed after "open <window>"
};

const WindowWalk Walks[] = {
    {"TraverseAdjustmentWindow",
     "set 3 2 1000\nset 3 3 1000\nset 4 2 1200\nset 4 3 1150\nset 5 2 1350\nset 5 3 2150\nset 6 2 1500\n"
     "set 6 3 2300\nset 8 2 221°49′22.6″\nset 9 2 206°57′2.8″\nset 10 2 138°43′8.3″\nset 11 2 194°19′54.9″\n"
     "set 12 2 146°18′41.8″\nset 9 3 254.961\nset 10 3 259.635\nset 11 3 277.338\nset 12 3 254.991\n"
     "click 点此计算\nclick 画图按钮1\nclick 标坐标按钮\n"},
    {"StraightSectionWindow",
     "set 3 2 1000\nset 3 3 2000\nset 3 4 90°0′0″\nset 3 5 1000\nset 3 6 20\nset 3 7 3\nset 3 8 5\nset 3 9 6\n"
     "click 点此计算\nclick 画图按钮1\nclick 标坐标按钮\n"},
    {"ForwardCalcWindow",
     "set 3 1 1000\nset 3 2 2000\nset 3 3 100\nset 3 4 30°0′0″\nclick 点此计算\nclick 画图按钮1\nclick 标坐标按钮\n"},
    {"InverseCalcWindow",
     "set 3 1 1000\nset 3 2 1000\nset 3 3 1100\nset 3 4 1100\nset 4 1 1000\nset 4 2 1000\nset 4 3 900\n"
     "set 4 4 1100\nset 5 1 1000\nset 5 2 1000\nset 5 3 900\nset 5 4 900\nset 6 1 1000\nset 6 2 1000\n"
     "set 6 3 1100\nset 6 4 900\nclick 点此计算\nclick 画图按钮1\nclick 标坐标按钮\n"},
    {"ZoneChangeWindow",
     "set 3 1 117.5\nclick 按钮1\nset 7 1 20\nclick 按钮2\nset 11 1 117.5\nclick 按钮3\nset 15 1 120\n"
     "click 按钮4\nset 19 1 20500123.456\nclick 按钮5\n"},
    {"ArbitraryCurveWindow",
     "set 3 1 0\nset 3 2 100\nset 3 3 3000\nset 3 4 5000\nset 3 6 5\nset 3 7 6\nset 5 1 300\nset 5 2 300\n"
     "set 5 3 20\nset 5 4 30°0′0″\nclick 点此计算\nclick 画图按钮\nclick 标坐标按钮\n"},
    {"CompositeCurveWindow",
     "set 2 2 300\nset 2 4 60\nset 2 6 20\nset 2 8 1000\nset 2 10 20\nset 3 10 30°0′0″\n"
     "click 点此计算\nclick 画图按钮1\nclick 标坐标按钮\n"},
    {"ChordOffsetWindow", "set 2 2 100\nset 3 2 40\nset 4 2 4\nclick 按钮1\n"},
    {"CircularCurveDeflectionWindow",
     "set 2 2 20\nset 2 4 100\nset 2 6 50\nset 2 8 1000\nclick 点此计算\nclick 画图按钮1\nclick 标坐标按钮\n"},
    {"CoordinateConversionWindow",
     "set 3 1 100\nset 3 2 50\nset 3 3 1000\nset 3 4 2000\nset 3 5 30\nclick 按钮1\n"
     "set 19 1 1061.603\nset 19 2 2093.301\nset 19 3 1000\nset 19 4 2000\nset 19 5 30\nclick 按钮2\n"},
};

// Lets the shown window take its pending layout and paint events.
void Settle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

int DarkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).lightness() < 60 ? 1 : 0;
    return n;
}

template <typename T>
T* ShownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

class ScreenWalk : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        SetApplicationFont();
        options_.screenWidth = GetParam().width();
        options_.screenHeight = GetParam().height();
        options_.outputFolder = output_.path();
        // The tests sit beside the program and its assets.
        options_.programDirectory = QCoreApplication::applicationDirPath();
    }

    // Saves the window's picture (or, without a window, the whole screen
    // with the window manager's frames) when a screenshot folder is given.
    void Keep(QWidget* window, const QString& name) const
    {
        const QString root = qEnvironmentVariable("LANHE_SCREENS_DIR");
        if (root.isEmpty())
            return;
        const QString folder = QStringLiteral("%1/%2x%3").arg(root).arg(GetParam().width()).arg(GetParam().height());
        ASSERT_TRUE(QDir().mkpath(folder));
        const QPixmap shot = window ? window->grab() : QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG"));
    }

    QTemporaryDir output_;
    ScriptOptions options_;
};

TEST_P(ScreenWalk, Launcher)
{
    ScriptRunner runner(options_);
    ASSERT_TRUE(runner.Run(QString()));
    Settle();
    MainWindow* launcher = ShownWindow<MainWindow>();
    ASSERT_NE(launcher, nullptr);
    // Chinese texts need one of the two CJK families, or they show as boxes.
    const QString family = QFontInfo(QApplication::font()).family();
    EXPECT_TRUE(family == "Noto Sans CJK SC" || family == "WenQuanYi Micro Hei") << family.toStdString();
    Keep(launcher, QStringLiteral("MainWindow"));
}

TEST_P(ScreenWalk, ToolWindows)
{
    for (const WindowWalk& walk : Walks) {
        SCOPED_TRACE(walk.window);
        ScriptRunner runner(options_);
        const QString script = QStringLiteral("open %1\n").arg(walk.window) + QString::fromUtf8(walk.script);
        ASSERT_TRUE(runner.Run(script)) << runner.Transcript()["error"].toString().toStdString();
        EXPECT_TRUE(runner.Transcript()["messages"].toArray().isEmpty());
        Settle();
        ToolWindow* window = ShownWindow<ToolWindow>();
        ASSERT_NE(window, nullptr);
        // The canvas shows the figure just drawn, lines and labels in black.
        if (QWidget* canvas = window->CanvasWidget()) {
            EXPECT_GT(DarkPixels(canvas->grab().toImage()), 500);
        }
        Keep(window, QString::fromUtf8(walk.window));

        // The last column and the last row scroll into the window.
        SheetView* view = window->GridView();
        view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        Settle();
        const Sheet& grid = window->Grid();
        const QRect corner = view->visualRect(grid.index(grid.RowCount() - 1, grid.ColumnCount() - 1));
        ASSERT_FALSE(corner.isEmpty());
        const QRect inWindow(view->viewport()->mapTo(window, corner.topLeft()), corner.size());
        EXPECT_TRUE(window->rect().contains(inWindow)) << "last cell at " << inWindow.x() << "," << inWindow.y();
        if (QString::fromUtf8(walk.window) == QStringLiteral("TraverseAdjustmentWindow")) {
            view->verticalScrollBar()->setValue(0);
            Settle();
            Keep(nullptr, QStringLiteral("TraverseAdjustmentWindow-last-columns"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenWalk, ::testing::Values(QSize(1024, 768), QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

}  // namespace

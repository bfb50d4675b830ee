// A newcomer's walk through every window at two screen sizes: the launcher,
// then each tool opened from it with its worked example typed in, computed
// and drawn; every window's grid then scrolls to its last column and row,
// which must lie within the window. With LANHE_SCREENS_DIR set, each window
// is saved as a PNG under <dir>/<W>x<H>/ (see take-screens.sh), and the
// whole screen once more with the traverse scrolled to its last columns.

#include "ScriptRunner.h"
#include "support/WorkedExamples.h"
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
    const char* figure;  // typed after the window's worked example
};

const WindowWalk Walks[] = {
    {"TraverseAdjustmentWindow", "click 画图按钮1\nclick 标坐标按钮\n"},
    {"StraightSectionWindow", "click 画图按钮1\nclick 标坐标按钮\n"},
    {"ForwardCalcWindow", "click 画图按钮1\nclick 标坐标按钮\n"},
    {"InverseCalcWindow", "click 画图按钮1\nclick 标坐标按钮\n"},
    {"ZoneChangeWindow", ""},
    {"ArbitraryCurveWindow", "click 画图按钮\nclick 标坐标按钮\n"},
    {"CompositeCurveWindow", "click 画图按钮1\nclick 标坐标按钮\n"},
    {"ChordOffsetWindow", ""},
    {"CircularCurveDeflectionWindow", "click 画图按钮1\nclick 标坐标按钮\n"},
    {"CoordinateConversionWindow", ""},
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
        const QString script = WorkedExampleScript(QString::fromUtf8(walk.window)) + QString::fromUtf8(walk.figure);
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

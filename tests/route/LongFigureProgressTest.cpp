// The canvas and drawing commands of the two tools with large tables show
// their progress over a table of thousands of stakes; a cancel clears the
// half-drawn canvas and writes no drawing.
#include "route/ArbitraryCurveWindow.h"
#include "route/StraightSectionWindow.h"
#include "support/RecordingCanvas.h"
#include "support/ToolCadFixture.h"

#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <map>

namespace {

constexpr int Stakes = 6000;
// Far enough that every command has read its rows and drawn a part.
constexpr int CancelStep = 2;

// Stake rows due east from the given row on, as the computes write them.
void FillStakes(Sheet& grid, int firstRow)
{
    for (int k = 0; k < Stakes; ++k) {
        grid.SetText(firstRow + k, 1, QStringLiteral("K%1+%2").arg(k / 50).arg(k % 50 * 20));
        grid.SetText(firstRow + k, 2, QStringLiteral("1000.000"));
        grid.SetText(firstRow + k, 3, QString::number(2000 + 20 * k));
    }
}

// The commands in a row as a user may run them: each cancelled once before
// or after it has run whole (a label command needs a figure).
struct Run {
    const char* command;
    const char* progress;
    bool drawing;   // a drawing command, else a canvas one
    bool cancel;
};

const Run Runs[] = {
    {"OnDrawClicked", "正在画图…", false, true},
    {"OnDrawClicked", "正在画图…", false, false},
    {"OnLabelCoordinatesClicked", "正在标注坐标…", false, false},
    {"OnLabelCoordinatesClicked", "正在标注坐标…", false, true},
    {"OnExternalCadSelected", "正在输出到CAD…", true, true},
    {"OnExternalCadSelected", "正在输出到CAD…", true, false},
    {"OnCadLabelCoordinatesSelected", "正在标注坐标…", true, false},
    {"OnCadLabelCoordinatesSelected", "正在标注坐标…", true, true},
};

template <typename Window>
class LongFigureTest : public ToolCadTest<Window> {
protected:
    using ToolCadTest<Window>::f;

    // The drawing files written so far, by name.
    std::map<QString, QByteArray> Files()
    {
        std::map<QString, QByteArray> files;
        for (QDirIterator it(this->folder.path(), QDir::Files); it.hasNext();) {
            QFile file(it.next());
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files[file.fileName()] = file.readAll();
        }
        return files;
    }

    void CheckEveryCommand(int firstRow)
    {
        RecordingCanvas canvas(700, 400);
        f.window->UseCanvas(&canvas);
        f.Set(4, 2, "中桩坐标X");   // the straight section's result headers
        f.Set(4, 3, "中桩坐标Y");
        FillStakes(f.grid(), firstRow);
        for (const Run& run : Runs) {
            SCOPED_TRACE(::testing::Message() << run.command << (run.cancel ? " cancelled" : ""));
            const auto files = Files();
            canvas.ClearLog();
            f.ui.progresses.clear();
            if (run.cancel)
                f.ui.CancelNextProgressAt(CancelStep);
            ASSERT_TRUE(f.Run(run.command));
            ASSERT_EQ(f.ui.progresses.size(), 1u);
            const ShownProgress& shown = f.ui.progresses.front();
            EXPECT_EQ(shown.text, QString::fromUtf8(run.progress));
            EXPECT_EQ(shown.cancelled, run.cancel);
            if (!run.cancel) {
                EXPECT_GT(shown.steps, CancelStep);
                EXPECT_EQ(shown.lastDone, shown.total);
                if (run.drawing) {
                    // Nothing of a cancelled drawing is left to be written with the next.
                    const auto drawn = this->Drawn();
                    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                                            [](const DxfReadEntity& e) { return e.type == "CIRCLE"; }),
                              Stakes);
                }
                continue;
            }
            EXPECT_EQ(shown.steps, CancelStep);
            EXPECT_EQ(Files(), files) << "no drawing written";
            if (!run.drawing) {
                ASSERT_FALSE(canvas.Calls().empty());
                EXPECT_EQ(canvas.Calls().back().op, "Clear");
                EXPECT_TRUE(f.state.plot.horizontalCopy.empty());
            }
        }
    }
};

using StraightSectionFigureProgress = LongFigureTest<StraightSectionWindow>;
using ArbitraryCurveFigureProgress = LongFigureTest<ArbitraryCurveWindow>;

}  // namespace

TEST_F(StraightSectionFigureProgress, EveryCommandShowsItsProgressAndACancelLeavesNoFigure)
{
    CheckEveryCommand(StraightSectionWindow::FirstStakeRow);
}

TEST_F(ArbitraryCurveFigureProgress, EveryCommandShowsItsProgressAndACancelLeavesNoFigure)
{
    CheckEveryCommand(ArbitraryCurveWindow::FirstResultRow);
}

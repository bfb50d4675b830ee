// The real progress dialog over the two computes that can fill a whole
// sheet: past half a second it is up over the window, with a percentage
// that moves on while the stakes are worked out and their rows written.
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/StraightSectionWindow.h"
#include "support/RealProgressUi.h"
#include "toolframe/ProgramState.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {
struct Cell {
    int row;
    int col;
    const char* text;
};

struct LargeRun {
    const char* window;
    std::function<std::unique_ptr<ToolWindow>(ProgramState&, Ui&)> make;
    std::vector<Cell> inputs;
    Cell lastStake;   // the last row's chainage, written only at the end
};
}  // namespace

TEST(LargeRunDialog, ShowsAMovingPercentageUntilTheRowsAreWritten)
{
    const LargeRun runs[] = {
        {"StraightSectionWindow",
         [](ProgramState& s, Ui& u) { return std::make_unique<StraightSectionWindow>(s, u); },
         {{3, 2, "1000"}, {3, 3, "2000"}, {3, 4, "90°0′0″"}, {3, 5, "0"}, {3, 6, "1"}, {3, 7, "290000"},
          {3, 8, "5"}, {3, 9, "6"}},
         {290005, 1, "K290+000"}},
        {"ArbitraryCurveWindow",
         [](ProgramState& s, Ui& u) { return std::make_unique<ArbitraryCurveWindow>(s, u); },
         {{3, 1, "0"}, {3, 2, "290000"}, {3, 3, "3000"}, {3, 4, "5000"}, {3, 5, "3"}, {3, 6, "5"}, {3, 7, "6"},
          {5, 3, "1"}, {5, 4, "30°0′0″"}},
         {290007, 1, "K290+0"}},
    };
    for (const LargeRun& run : runs) {
        SCOPED_TRACE(run.window);
        ProgramState state;
        RealProgressUi ui;
        std::unique_ptr<ToolWindow> window = run.make(state, ui);
        window->Create();
        window->show();
        for (const Cell& c : run.inputs)
            window->Grid().SetText(c.row, c.col, QString::fromUtf8(c.text));

        ProgressWatch watch;
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(window->RunCommand("OnComputeClicked"));
        const qint64 took = clock.elapsed();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
        EXPECT_EQ(window->Grid().Text(run.lastStake.row, run.lastStake.col), run.lastStake.text);

        ASSERT_FALSE(watch.seen.empty()) << "no dialog in a run of " << took << " ms";
        std::set<int> values;
        for (const ProgressWatch::Sight& s : watch.seen) {
            EXPECT_EQ(s.parent, window.get());
            EXPECT_EQ(s.modality, Qt::WindowModal);
            EXPECT_GT(s.maximum, 0);   // a percentage, not a busy bar
            values.insert(s.value);
        }
        EXPECT_GE(values.size(), 2u) << "the percentage stood still";
        ReleaseProgramState(state);
    }
}

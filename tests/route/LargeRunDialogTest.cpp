// The real progress dialog over the two computes that can fill a whole
// sheet: it is up over the window, with a percentage that moves on while
// the stakes are worked out and their rows written, and its cancel puts the
// grid back even while the rows are written.
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/StraightSectionWindow.h"
#include "SheetSnapshot.h"
#include "support/RealProgressUi.h"
#include "toolframe/ProgramState.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <algorithm>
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

// Each run twice: whole, the dialog looked at throughout; then cancelled
// once the sheet has begun to grow, which puts the grid back.
TEST(LargeRunDialog, ShowsAMovingPercentageUntilTheRowsAreWritten)
{
    const LargeRun runs[] = {
        {"StraightSectionWindow",
         [](ProgramState& s, Ui& u) { return std::make_unique<StraightSectionWindow>(s, u); },
         {{3, 2, "1000"}, {3, 3, "2000"}, {3, 4, "90°0′0″"}, {3, 5, "0"}, {3, 6, "1"}, {3, 7, "20000"},
          {3, 8, "5"}, {3, 9, "6"}},
         {20005, 1, "K20+000"}},
        {"ArbitraryCurveWindow",
         [](ProgramState& s, Ui& u) { return std::make_unique<ArbitraryCurveWindow>(s, u); },
         {{3, 1, "0"}, {3, 2, "20000"}, {3, 3, "3000"}, {3, 4, "5000"}, {3, 5, "3"}, {3, 6, "5"}, {3, 7, "6"},
          {5, 3, "1"}, {5, 4, "30°0′0″"}},
         {20007, 1, "K20+0"}},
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
        const Sheet& grid = window->Grid();
        const int rowsBefore = grid.RowCount();
        const SheetSnapshot before(grid);
        const int modifiedBefore = window->FileState().modified;

        {
            ProgressWatch watch;
            std::vector<int> rowsSeen;
            watch.onSight = [&](QProgressDialog&) { rowsSeen.push_back(grid.RowCount()); };
            QElapsedTimer clock;
            clock.start();
            ASSERT_TRUE(window->RunCommand("OnComputeClicked"));
            const qint64 took = clock.elapsed();
            EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
            EXPECT_EQ(grid.Text(run.lastStake.row, run.lastStake.col), run.lastStake.text);

            ASSERT_FALSE(watch.seen.empty()) << "no dialog in a run of " << took << " ms";
            std::set<int> values;
            for (const ProgressWatch::Sight& s : watch.seen) {
                EXPECT_EQ(s.parent, window.get());
                EXPECT_EQ(s.modality, Qt::WindowModal);
                EXPECT_GT(s.maximum, 0);   // a percentage, not a busy bar
                values.insert(s.value);
            }
            EXPECT_GE(values.size(), 2u) << "the percentage stood still";
            EXPECT_TRUE(std::any_of(rowsSeen.begin(), rowsSeen.end(),
                                    [&](int rows) { return rows > rowsBefore && rows < run.lastStake.row; }))
                << "no dialog while the rows were written";
        }

        // The same run again on the grid as it was, cancelled part way
        // through writing its rows.
        window->Grid().Assign(before.before);
        window->FileState().modified = modifiedBefore;
        ProgressWatch watch;
        bool cancelled = false;
        watch.onSight = [&](QProgressDialog& dialog) {
            if (grid.RowCount() > rowsBefore && !dialog.wasCanceled()) {
                dialog.cancel();
                cancelled = true;
            }
        };
        ASSERT_TRUE(window->RunCommand("OnComputeClicked"));
        ASSERT_TRUE(cancelled) << "no dialog to cancel while the rows were written";
        EXPECT_TRUE(before.Unchanged(grid));
        EXPECT_EQ(window->FileState().modified, modifiedBefore);
        ReleaseProgramState(state);
    }
}

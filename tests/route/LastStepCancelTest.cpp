// A cancel on the real progress dialog at the last step of a long command,
// the moment the bar reaches its end: the command writes nothing and the
// grid stays as it was.
#include "drivers/standins/xlsx/XlsxWriter.h"
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/StraightSectionWindow.h"
#include "SheetSnapshot.h"
#include "SpreadsheetFixture.h"
#include "support/RealProgressUi.h"
#include "toolframe/ProgramState.h"

#include <QDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
struct Cell {
    int row;
    int col;
    const char* text;
};

// 3,000 stakes of the straight section, the same of the alignment.
const Cell StraightInputs[] = {{3, 2, "1000"}, {3, 3, "2000"}, {3, 4, "90°0′0″"}, {3, 5, "0"}, {3, 6, "1"},
                               {3, 7, "3000"}, {3, 8, "5"}, {3, 9, "6"}};
const Cell ArbitraryInputs[] = {{3, 1, "0"}, {3, 2, "3000"}, {3, 3, "3000"}, {3, 4, "5000"}, {3, 5, "3"},
                                {3, 6, "5"}, {3, 7, "6"}, {5, 3, "1"}, {5, 4, "30°0′0″"}};

// One command under test: how to build its window, the cells to type first, and whether a compute
// must run before the snapshot.
struct LastStep {
    const char* command;
    std::function<std::unique_ptr<ToolWindow>(ProgramState&, Ui&)> make;
    std::vector<Cell> inputs;
    bool computeFirst;   // the command works on a computed table
};
}  // namespace

TEST(LastStepCancel, WritesNothingAndLeavesTheGridAsItWas)
{
    const auto straight = [](ProgramState& s, Ui& u) { return std::make_unique<StraightSectionWindow>(s, u); };
    const auto arbitrary = [](ProgramState& s, Ui& u) { return std::make_unique<ArbitraryCurveWindow>(s, u); };
    const std::vector<Cell> straightInputs(std::begin(StraightInputs), std::end(StraightInputs));
    const std::vector<Cell> arbitraryInputs(std::begin(ArbitraryInputs), std::end(ArbitraryInputs));
    // The export runs on a computed straight table, and the import reads the workbook written
    // below into the alignment window.
    const LastStep commands[] = {
        {"OnComputeClicked", straight, straightInputs, false},
        {"OnComputeClicked", arbitrary, arbitraryInputs, false},
        {"OnExportToExcelSelected", straight, straightInputs, true},
        {"OnImportFromExcelSelected", arbitrary, arbitraryInputs, false},
    };
    // It registers the spreadsheet program with its output folder set to a temporary directory,
    // which must still be empty after each cancelled run.
    SpreadsheetFixture spreadsheet;
    // The workbook the import reads: 3,000 full rows.
    QTemporaryDir source;
    const QString workbook = source.filePath("rows.xlsx");
    // Its single sheet has 3000 rows of 9 columns, each cell holding r*10+c, so row 2, column 3
    // reads "23".
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    for (int r = 1; r <= 3000; ++r)
        for (int c = 1; c <= 9; ++c)
            book.sheets[0].SetText(r, c, QString::number(r * 10 + c));
    ASSERT_TRUE(WriteXlsx(book, workbook));

    for (const LastStep& run : commands) {
        ProgramState state;
        RealProgressUi ui;
        // Any file the command asks the ui for is answered with this workbook.
        ui.fileAnswer = workbook;
        SetStandinMessages(&ui);
        std::unique_ptr<ToolWindow> window = run.make(state, ui);
        SCOPED_TRACE(std::string(window->metaObject()->className()) + " " + run.command);
        window->Create();
        window->show();
        SetStandinWindow(window.get());
        for (const Cell& c : run.inputs)
            window->Grid().SetText(c.row, c.col, QString::fromUtf8(c.text));
        if (run.computeFirst) {
            ASSERT_TRUE(window->RunCommand("OnComputeClicked"));
        }
        // The snapshot is taken after any compute, so the check below compares against the
        // computed table and not the bare inputs.
        const SheetSnapshot before(window->Grid());
        const int modifiedBefore = window->FileState().modified;

        ProgressWatch watch;
        bool cancelled = false;
        // The dialog is cancelled only the first time its value equals its maximum, which is the
        // last step; the flag keeps later sightings from cancelling again.
        watch.onSight = [&](QProgressDialog& dialog) {
            if (dialog.value() == dialog.maximum() && !cancelled) {
                dialog.cancel();
                cancelled = true;
            }
        };
        ASSERT_TRUE(window->RunCommand(run.command));
        // This flushes any deferred workbook write, so that the empty output folder checked below
        // shows nothing was exported.
        SpreadsheetProgram::WritePendingWorkbooks();
        EXPECT_TRUE(cancelled) << "the bar never reached its end";
        EXPECT_TRUE(before.Unchanged(window->Grid()));
        EXPECT_EQ(window->FileState().modified, modifiedBefore);
        EXPECT_EQ(QDir(spreadsheet.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
        SetStandinWindow(nullptr);
        SetStandinMessages(nullptr);
        // The window goes before the program state it was built on is released.
        window.reset();
        ReleaseProgramState(state);
    }
}

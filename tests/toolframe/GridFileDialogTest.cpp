// The real progress dialog over saving and opening a grid file: it is up
// over the window, with a percentage of all the work that moves.
#include "platform/GridFile.h"
#include "platform/Sheet.h"
#include "support/RealProgressUi.h"
#include "toolframe/GridFileCommands.h"
#include "toolframe/ProgramState.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {
// Enough rows that every pass reports more than once.
constexpr int Rows = 20000;
constexpr int Columns = 4;

// One shared text a column.
QString ColumnText(int col)
{
    // The column number goes into the text, so the check on the last cell of the loaded sheet can
    // tell column 4 from the other columns.
    return QStringLiteral("左边桩X L=%1 K123+456.789 3001234.567 500123.456").arg(col);
}
}  // namespace

// The save and the open run through their commands with the real progress dialog. A ProgressWatch
// records each time a dialog is seen, so parent, modality, range and the spread of values can be
// checked per command.
TEST(GridFileDialog, ASaveAndAnOpenOfAFullSheetShowAMovingPercentage)
{
    RealProgressUi ui;
    QWidget window;
    // The recorded dialogs must have this window as parent and be window-modal to it.
    window.show();
    // 20000 rows by 4 columns gives 80000 filled cells to write and read back.
    Sheet sheet(Rows, Columns);
    for (int c = 1; c <= Columns; ++c) {
        const QString text = ColumnText(c);
        for (int r = 1; r <= Rows; ++r)
            sheet.SetText(r, c, text);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.grd"));
    WindowFileState file;
    FileDialogSettings dialog;
    // The test needs the save to write to this temporary path, because the open below reads `path`
    // and the loaded sheet is then checked against what was saved.
    ui.fileAnswer = path;
    // The sheet starts at 1 by 1, so the row count check after the loop proves the open replaced
    // it.
    Sheet loaded(1, 1);

    // The order is needed: the open reads the file the save has just written. Only the save's
    // return value is checked.
    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"save", [&] { EXPECT_EQ(SaveGridFileCommand(file, sheet, ui, dialog, &window), 0); }},
        {"open", [&] { LoadGridFileCommand(file, loaded, ui, &window, path, false); }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.command);
        // A fresh watch for each command keeps one command's dialogs out of the other's checks.
        // The elapsed time only feeds the failure message.
        ProgressWatch watch;
        QElapsedTimer clock;
        clock.start();
        command.run();
        const qint64 took = clock.elapsed();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
        // After the save and again after the open, the window's file is marked unmodified.
        EXPECT_EQ(file.modified, 0);

        ASSERT_FALSE(watch.seen.empty()) << "no dialog in " << took << " ms";
        std::set<int> values;
        for (const ProgressWatch::Sight& s : watch.seen) {
            EXPECT_EQ(s.parent, &window);
            EXPECT_EQ(s.modality, Qt::WindowModal);
            // Both commands share one total, so each percentage counts against
            // GridFileProgressTotal.
            EXPECT_EQ(s.maximum, GridFileProgressTotal);
            values.insert(s.value);
        }
        // At least two different values, say a start value and any later one, shows the bar moved.
        EXPECT_GE(values.size(), 2u) << "the percentage stood still";
    }
    EXPECT_EQ(loaded.RowCount(), Rows);
    EXPECT_EQ(loaded.Text(Rows, Columns), ColumnText(Columns));
}

// A cancel at the last step, the bar at its end: the save leaves the old
// file and the unsaved flag, the open leaves the grid as it was.
TEST(GridFileDialog, ACancelAtTheLastStepWritesAndLoadsNothing)
{
    RealProgressUi ui;
    QWidget window;
    window.show();
    // Only column 1 is filled, yet all 20000 rows are kept, so the dialog still has work to
    // report.
    Sheet sheet(Rows, Columns);
    for (int r = 1; r <= Rows; ++r)
        sheet.SetText(r, 1, ColumnText(1));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.grd"));
    QString why;
    // The old file is written straight through SaveGridFile, with no dialog, and its bytes are
    // kept to prove the cancelled save left them alone.
    ASSERT_TRUE(SaveGridFile(Sheet(2, 2), path, &why));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray oldBytes = before.readAll();
    before.close();

    WindowFileState file;
    // A modified flag of 1 marks unsaved work that a cancelled save must keep.
    file.modified = 1;
    FileDialogSettings dialog;
    ui.fileAnswer = path;
    ProgressWatch watch;
    bool cancelled = false;
    // The cancel fires once, at the first sight where value equals maximum. The flag stops a
    // second cancel and is reset before the open reuses this handler.
    watch.onSight = [&](QProgressDialog& shown) {
        if (shown.value() == shown.maximum() && !cancelled) {
            shown.cancel();
            cancelled = true;
        }
    };
    SaveGridFileCommand(file, sheet, ui, dialog, &window);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(file.modified, 1);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    EXPECT_EQ(before.readAll(), oldBytes);
    before.close();

    // The full sheet is then written directly, so the open has enough rows to show the dialog that
    // gets cancelled.
    ASSERT_TRUE(SaveGridFile(sheet, path, &why));
    // A 3 by 3 sheet with one known cell shows after the cancel that neither size nor text was
    // replaced.
    Sheet loaded(3, 3);
    loaded.SetText(1, 1, QStringLiteral("原有"));
    cancelled = false;
    LoadGridFileCommand(file, loaded, ui, &window, path, false);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(loaded.RowCount(), 3);
    EXPECT_EQ(loaded.Text(1, 1), QStringLiteral("原有"));
    // A cancel is not reported to the user as an error.
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(" | ").toStdString();
}

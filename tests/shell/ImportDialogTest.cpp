// The spreadsheet program's own progress while it reads a large workbook,
// with the real dialog, in a tool window the launcher's way opened: the
// dialog sits over that window, which takes no click while it is up.
#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/Standins.h"
#include "drivers/standins/xlsx/XlsxWriter.h"
#include "platform/PictureButton.h"
#include "platform/Sheet.h"
#include "shell/ToolWindowFactory.h"
#include "support/RealProgressUi.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <tuple>

namespace {
// Enough cells that their reading reports more than once (one text in all
// of them, which the writer stores once).
constexpr int WorkbookRows = 20000;

ToolWindow* OpenToolWindowShown()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* tool = qobject_cast<ToolWindow*>(window); tool && tool->isVisible())
            return tool;
    return nullptr;
}
}  // namespace

TEST(ImportDialog, AClickOnTheWindowWhileTheWorkbookIsReadDoesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("large.xlsx");
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    for (int r = 1; r <= WorkbookRows; ++r)
        for (int c = 1; c <= 9; ++c)
            book.sheets[0].SetText(r, c, QStringLiteral("文字"));
    ASSERT_TRUE(WriteXlsx(book, path));

    RegisterStandinPrograms();
    SpreadsheetProgram::SetOutputFolder(dir.path());
    ProgramState state;
    RealProgressUi ui;
    ui.fileAnswer = path;
    SetStandinMessages(&ui);

    bool clicked = false;
    bool overTheWindow = false;
    QStringList soundsAtTheClick;
    ProgressWatch watch;
    watch.onSight = [&](QProgressDialog& dialog) {
        if (clicked)
            return;
        clicked = true;
        ToolWindow* window = OpenToolWindowShown();
        overTheWindow = dialog.parentWidget() == window && dialog.windowModality() == Qt::WindowModal;
        soundsAtTheClick = ui.sounds;
        // As a person clicks: through the window system, which knows what the dialog blocks.
        PictureButton* compute = window->Button("点此计算");
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, compute->mapTo(window, compute->rect().center()));
        dialog.cancel();
    };
    QString resultAfter = "unset";
    QTimer::singleShot(0, [&] {
        ToolWindow* window = OpenToolWindowShown();
        ASSERT_NE(window, nullptr);
        // A compute the click would run: the alignment's worked example.
        Sheet& grid = window->Grid();
        for (const auto& [row, col, text] : {std::tuple{3, 1, "0"}, {3, 2, "100"}, {3, 3, "3000"}, {3, 4, "5000"},
                                             {5, 1, "300"}, {5, 2, "300"}, {5, 3, "20"}, {5, 4, "30°0′0″"}})
            grid.SetText(row, col, QString::fromUtf8(text));
        window->RunCommand("OnImportFromExcelSelected");
        resultAfter = grid.Text(7, 1);
        window->FileState().modified = 0;
        window->close();
    });
    OpenToolWindow(WindowKind::ArbitraryCurve, state, ui);

    ASSERT_TRUE(clicked) << "no dialog came up";
    EXPECT_TRUE(overTheWindow);
    for (const ProgressWatch::Sight& s : watch.seen)
        EXPECT_GT(s.maximum, 0);   // a percentage, not a busy bar
    EXPECT_EQ(ui.sounds, soundsAtTheClick);   // the compute's click sound never came
    EXPECT_EQ(resultAfter, "");
    SetStandinMessages(nullptr);
    SpreadsheetProgram::SetOutputFolder(QString());
    SpreadsheetProgram::Unregister();
    ReleaseProgramState(state);
}

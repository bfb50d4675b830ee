/*
 * Tests the canvas commands shared by the tool windows: full screen and back, clearing, wheel
 * zoom, saving the picture as a BMP, printing, and the menu entries that forward to them. Each
 * test opens a window through CanvasFixture, so drawing goes to a recording canvas and messages,
 * sounds, file dialogs and printer calls go to the scripted Ui, where the test reads them back.
 * Most tests call Plot first so the canvas holds a figure before the command runs. Printing is
 * checked twice: once by the printer's call list, and once by the pictures pulled back out of the
 * PDF the scripted printer writes.
 */
#include "CanvasTestWindow.h"

#include "platform/PictureButton.h"
#include "platform/QtCanvas.h"
#include "platform/SheetView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Finds a child widget of the window's client area by object name; findChild gives null when no
// child has that name, so the callers rely on the common layout having made it.
QWidget* Control(CanvasFixture& f, const char* name)
{
    return f.window->Client()->findChild<QWidget*>(QString::fromUtf8(name));
}

// The expected full-screen result for one window: the enlarged canvas height, whether the exit
// button is hidden too, and whether the compute panel is already hidden when the redraw runs.
struct FullScreenCase {
    WindowKind kind;
    int height;
    bool hidesExitButton;
    bool hidesBeforeDrawing;
};

class FullScreen : public ::testing::TestWithParam<FullScreenCase> {};

// OnDrawClicked is rebound to record the panel's visibility and the canvas rectangle at the moment
// of each redraw, so the test checks the number of redraws, and whether hiding comes before
// drawing, without drawing anything.
TEST_P(FullScreen, EnlargesTheCanvasRedrawsAndHidesTheComputePanel)
{
    const FullScreenCase& c = GetParam();
    CanvasFixture f(c.kind);
    std::vector<std::pair<bool, QRect>> draws;  // panel hidden, canvas rectangle
    f.window->BindCommand("OnDrawClicked", [&] {
        draws.emplace_back(Control(f, "点此计算")->isHidden(), f.window->CanvasWidget()->geometry());
    });
    f.window->RunCommand("OnFullScreenClicked");
    ASSERT_EQ(draws.size(), 1u);
    // For TraverseAdjustment the panel is hidden before the redraw and the canvas is 673 high; the
    // other windows redraw first, at 683 high.
    EXPECT_EQ(draws[0], std::make_pair(c.hidesBeforeDrawing, QRect(5, 7, 1004, c.height)));
    for (const char* name : {"点此计算", "清数", "透明标签1", "透明标签2"})
        EXPECT_TRUE(Control(f, name)->isHidden()) << name;
    EXPECT_EQ(Control(f, "退出窗口")->isHidden(), c.hidesExitButton);
    // The canvas's own buttons must stay usable while the canvas covers the window.
    for (const QString& name : f.window->Traits().canvasButtons)
        EXPECT_FALSE(f.window->Button(name)->isHidden());
    EXPECT_TRUE(f.ui.sounds.isEmpty());

    f.window->RunCommand("OnExitFullScreenClicked");
    ASSERT_EQ(draws.size(), 2u);
    // On the way back the redraw still sees the panel hidden (true) for every window, so the panel
    // reappears only after drawing.
    EXPECT_EQ(draws[1], std::make_pair(true, QRect(206, 7, 592, 319)));
    for (const char* name : {"点此计算", "清数", "透明标签1", "透明标签2", "退出窗口"})
        EXPECT_FALSE(Control(f, name)->isHidden()) << name;
}

// InverseCalc is the only window that also hides its exit button; TraverseAdjustment is the only
// one that is 673 high and hides before drawing.
INSTANTIATE_TEST_SUITE_P(Windows, FullScreen,
                         ::testing::Values(FullScreenCase{WindowKind::TraverseAdjustment, 673, false, true},
                                           FullScreenCase{WindowKind::StraightSection, 683, false, false},
                                           FullScreenCase{WindowKind::ForwardCalc, 683, false, false},
                                           FullScreenCase{WindowKind::InverseCalc, 683, true, false},
                                           FullScreenCase{WindowKind::CircularCurveDeflection, 683, false, false},
                                           FullScreenCase{WindowKind::CompositeCurve, 683, false, false},
                                           FullScreenCase{WindowKind::ArbitraryCurve, 683, false, false}));

// Qt paints sibling widgets in the order of the parent's child list, later ones on top. So the
// canvas must come after the grid view, and every picture button after the canvas, to stay
// clickable over the enlarged canvas.
TEST(CanvasCommands, TheEnlargedCanvasCoversTheGridButNotThePictureButtons)
{
    CanvasFixture f(WindowKind::TraverseAdjustment);
    f.window->RunCommand("OnFullScreenClicked");
    const QObjectList order = f.window->Client()->children();
    const qsizetype canvas = order.indexOf(f.window->CanvasWidget());
    EXPECT_GT(canvas, order.indexOf(f.window->GridView()));
    for (QObject* child : order) {
        if (qobject_cast<PictureButton*>(child)) {
            EXPECT_GT(order.indexOf(child), canvas) << child->objectName().toStdString();
        }
    }
}

// InverseCalc starts at (206, 11, 592, 311); leaving full screen without entering it still sets
// the common (206, 7, 592, 319).
TEST(CanvasCommands, ExitFullScreenInAWindowNotEnlargedStillAppliesItsRectangle)
{
    CanvasFixture f(WindowKind::InverseCalc);
    EXPECT_EQ(f.window->CanvasWidget()->geometry(), QRect(206, 11, 592, 311));
    f.window->RunCommand("OnExitFullScreenClicked");
    EXPECT_EQ(f.window->CanvasWidget()->geometry(), QRect(206, 7, 592, 319));
}

// The clear is one Clear call with a click sound; plot.horizontalCopy keeps its two points, so the
// figure can still be zoomed or printed from the plot state.
TEST(CanvasCommands, ClearCanvasClicksAndClearsButKeepsThePlotState)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    f.Plot({{0, 0}, {100, 100}});
    f.canvas.ClearLog();
    f.window->RunCommand("OnClearCanvasClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    ASSERT_EQ(f.canvas.Calls().size(), 1u);
    EXPECT_EQ(f.canvas.Calls()[0].op, "Clear");
    EXPECT_EQ(f.state.plot.horizontalCopy.size(), 2u);
}

// One wheel notch (120, no modifier) at (170, 380) redraws the two points at (170, 380) and (551,
// -1); the second may land above the canvas edge.
TEST(CanvasCommands, TheCanvasWheelSignalZoomsTheFigure)
{
    CanvasFixture f(WindowKind::ForwardCalc);
    f.Plot({{0, 0}, {100, 100}});
    f.canvas.ClearLog();
    emit f.window->CanvasWidget()->Wheel(120, Qt::NoModifier, QPoint(170, 380));
    EXPECT_EQ(f.Circles(), (std::vector<QPoint>{{170, 380}, {551, -1}}));
}

// Points the program directory at a private temporary folder, so a test can check that nothing was
// written there; Path names a file inside it.
struct SaveFixture : CanvasFixture {
    QTemporaryDir folder;
    SaveFixture() : CanvasFixture(WindowKind::CompositeCurve) { ui.programDirectory = folder.path(); }
    QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }
};

// BMP keeps no alpha, so the canvas image is converted to the saved image's format before the
// pixels are compared.
TEST(SavePicture, WritesTheCanvasAsABmpAndReportsSuccess)
{
    SaveFixture f;
    f.Plot({{0, 0}, {100, 100}});
    f.ui.AnswerNextFileDialog(f.Path("figure.bmp"));
    f.window->RunCommand("OnSavePictureClicked");
    const QImage saved(f.Path("figure.bmp"), "BMP");
    EXPECT_EQ(saved.size(), QSize(700, 400));
    EXPECT_EQ(saved, f.canvas.Image().convertToFormat(saved.format()));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"成功保存了文件", 0, "提示：保存成功"}));
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    const FileDialogSettings& dialog = f.ui.fileDialogs.at(0);
    EXPECT_EQ(dialog.title, "保存：保存为bmp");
    EXPECT_EQ(dialog.kind, 1);
    // Left to the Ui's choice of the user's folders, never the program's.
    EXPECT_EQ(dialog.initialFolder, "");
    EXPECT_EQ(dialog.defaultExtension, "bmp");
    EXPECT_EQ(dialog.filter, "bmp");
}

// The grid save dialog shows its own title, filter and grd extension and an empty name even after
// a picture was saved; the third dialog still offers the picture path answered in the first.
// Cancelled dialogs are recorded too, which is why three are counted.
TEST(SavePicture, ThePictureAndGridDialogsKeepTheirOwnSettings)
{
    CanvasFixture f(WindowKind::TraverseAdjustment);
    QTemporaryDir folder;
    const QString picture = folder.filePath("figure.bmp");
    f.ui.AnswerNextFileDialog(picture);
    f.window->RunCommand("OnSavePictureClicked");
    f.ui.CancelNextFileDialog();
    f.window->RunCommand("OnSaveSelected");
    f.ui.CancelNextFileDialog();
    f.window->RunCommand("OnSavePictureClicked");

    ASSERT_EQ(f.ui.fileDialogs.size(), 3u);
    const FileDialogSettings& grid = f.ui.fileDialogs[1];
    EXPECT_EQ(grid.title, "请输入欲保存到的文件名：");
    EXPECT_EQ(grid.filter, "文件(*.grd)|*.grd");
    EXPECT_EQ(grid.defaultExtension, "grd");
    EXPECT_EQ(grid.fileName, "");
    EXPECT_EQ(f.ui.fileDialogs[2].fileName, picture);
    EXPECT_EQ(f.ui.fileDialogs[2].filter, "bmp");
}

// A file name left over from an earlier grid dialog must not lead to a write when the picture
// dialog is cancelled: no message and an empty folder.
TEST(SavePicture, ACancelledDialogWritesNothingAndSaysNothing)
{
    SaveFixture f;
    f.window->FileDialog().fileName = f.Path("earlier.grd");
    f.ui.CancelNextFileDialog();
    f.window->RunCommand("OnSavePictureClicked");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(QDir(f.folder.path()).isEmpty());
}

// The first save targets a folder that does not exist and fails with a message. After a clear, the
// blank canvas still saves, and its pixel at (170, 380) is white.
TEST(SavePicture, AFailedWriteIsReportedAndABlankCanvasStillSaves)
{
    SaveFixture f;
    f.ui.AnswerNextFileDialog(f.Path("missing/figure.bmp"));
    f.window->RunCommand("OnSavePictureClicked");
    f.window->RunCommand("OnClearCanvasClicked");
    f.ui.AnswerNextFileDialog(f.Path("blank.bmp"));
    f.window->RunCommand("OnSavePictureClicked");
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"保存失败\n文件或文件夹不存在", 0, "提示：保存失败"}));
    EXPECT_EQ(f.ui.messages[1].text, "成功保存了文件");
    EXPECT_EQ(QImage(f.Path("blank.bmp"), "BMP").pixel(170, 380), qRgb(255, 255, 255));
}

// The pictures a PDF page holds, through poppler's extractor.
std::vector<QImage> PdfImages(const QString& pdf, const QString& folder)
{
    // pdfimages writes each picture as image-NNN.png; waitForFinished blocks up to its default
    // timeout. If the tool cannot run, no files appear and the list comes back empty.
    QProcess extract;
    extract.start("pdfimages", {"-png", pdf, folder + "/image"});
    extract.waitForFinished();
    std::vector<QImage> images;
    // Sorting by name keeps the pictures in the order they appear in the PDF.
    for (const QString& name : QDir(folder).entryList({"image*.png"}, QDir::Files, QDir::Name))
        images.emplace_back(folder + "/" + name);
    return images;
}

// True when any pixel's grey level is under 100; an all-white blank canvas gives false.
bool HasDarkPixels(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

// Uses a 592 x 311 canvas by default. The scripted printer writes its page to page.pdf in a
// private folder, which Printed reads back.
struct PrintFixture : CanvasFixture {
    QTemporaryDir folder;
    explicit PrintFixture(WindowKind kind, int width = 592, int height = 311) : CanvasFixture(kind, width, height)
    {
        ui.programDirectory = folder.path();
        ui.printer.pdfPath = folder.filePath("page.pdf");
    }
    std::vector<QImage> Printed() { return PdfImages(ui.printer.pdfPath, folder.path()); }
};

TEST(PrintPicture, DrawsThePictureToTheCanvasProportionsWithTheFooter)
{
    PrintFixture f(WindowKind::ForwardCalc);
    const QStringList before = QDir::temp().entryList({"lanhe-print-*"});
    f.Plot({{0, 0}, {100, 100}});
    f.window->RunCommand("OnPrintPictureClicked");
    // The footer carries today's date in ISO form, so it is built at run time rather than fixed in
    // the test.
    const QString footer = "text 1000 1950 岚禾公路测量软件    " + QDate::currentDate().toString(Qt::ISODate);
    // The picture is 2500 wide at (100, 100), and its height keeps the canvas proportions: 2500 *
    // 311 / 592 = 1313.3, truncated to 1313.
    EXPECT_EQ(f.ui.printer.calls, (QStringList{"document 岚禾公路测量软件打印图形", "start",
                                               "picture 100 100 2500 1313 1", footer, "end"}));
    EXPECT_TRUE(f.ui.sounds.isEmpty());
    const auto images = f.Printed();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].size(), QSize(592, 311));
    // The print must leave no lanhe-print-* files in the temporary folder and no BMP in the
    // program folder.
    EXPECT_EQ(QDir::temp().entryList({"lanhe-print-*"}), before);
    EXPECT_EQ(QDir(f.folder.path()).entryList({"*.bmp"}), QStringList());
    for (const QString& name : f.window->Traits().canvasButtons)
        EXPECT_FALSE(f.window->Button(name)->isHidden());
}

// Each expected size fits both 2500 wide and 1800 high, keeping the canvas proportions. 1004 x 683
// gives 2500 * 683 / 1004 = 1700.7, so 1700 high. 1260 x 939 would be 1863 high, so the height is
// held at 1800 and the width becomes 1800 * 1260 / 939 = 2415. 300 x 900 gives 1800 high and 600
// wide.
TEST(PrintPicture, ATallCanvasIsScaledDownAboveTheFooter)
{
    const struct {
        int width, height;
        const char* picture;
    } cases[] = {
        {1004, 683, "picture 100 100 2500 1700 1"},    // full screen at 1024 x 768
        {1260, 939, "picture 100 100 2415 1800 1"},    // full screen at 1280 x 1024
        {300, 900, "picture 100 100 600 1800 1"},
    };
    for (const auto& c : cases) {
        PrintFixture f(WindowKind::InverseCalc, c.width, c.height);
        f.window->RunCommand("OnPrintPictureClicked");
        EXPECT_TRUE(f.ui.printer.calls.contains(c.picture)) << f.ui.printer.calls.join("; ").toStdString();
    }
}

// Without a printer the job stops after start; the message follows the click and then the alert
// sound, and the canvas buttons stay shown.
TEST(PrintPicture, WithoutAPrinterSaysSo)
{
    PrintFixture f(WindowKind::CompositeCurve);
    f.Plot({{0, 0}, {100, 100}});
    f.ui.printer.available = false;
    f.window->RunCommand("OnPrintPictureClicked");
    EXPECT_EQ(f.ui.printer.calls, (QStringList{"document 岚禾公路测量软件打印图形", "start"}));
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"没有找到可用的打印机，不能打印图形！", 0, "提示：无法打印"}));
    EXPECT_EQ(f.ui.sounds, (QStringList{"ClickSound", "AlertSound"}));
    for (const QString& name : f.window->Traits().canvasButtons)
        EXPECT_FALSE(f.window->Button(name)->isHidden());
}

struct SourceCase {
    WindowKind kind;
    bool keptPicture;
};

class PrintSource : public ::testing::TestWithParam<SourceCase> {};

// After a clear the first three windows print the blank canvas, the others
// the figure their last plot kept.
TEST_P(PrintSource, IsTheCanvasOrTheKeptPictureOfTheLastPlot)
{
    PrintFixture f(GetParam().kind);
    f.Plot({{0, 0}, {100, 100}});
    // The canvas is cleared directly rather than by the command, so only a picture kept by the
    // plot can still hold the figure.
    f.canvas.Clear();
    f.window->RunCommand("OnPrintPictureClicked");
    // Only the windows that print their kept picture play a click sound.
    EXPECT_EQ(f.ui.sounds, GetParam().keptPicture ? QStringList{"ClickSound"} : QStringList());
    const auto images = f.Printed();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(HasDarkPixels(images[0]), GetParam().keptPicture);
}

INSTANTIATE_TEST_SUITE_P(Windows, PrintSource,
                         ::testing::Values(SourceCase{WindowKind::TraverseAdjustment, false},
                                           SourceCase{WindowKind::ForwardCalc, false},
                                           SourceCase{WindowKind::InverseCalc, false},
                                           SourceCase{WindowKind::StraightSection, true},
                                           SourceCase{WindowKind::CompositeCurve, true},
                                           SourceCase{WindowKind::CircularCurveDeflection, true},
                                           SourceCase{WindowKind::ArbitraryCurve, true}));

// Before any plot the job still ends once, but the page holds no picture, only the footer text.
TEST(PrintPicture, BeforeAnyPlotPrintsTheFooterAlone)
{
    for (WindowKind kind : {WindowKind::ForwardCalc, WindowKind::CompositeCurve}) {
        PrintFixture f(kind);
        f.window->RunCommand("OnPrintPictureClicked");
        EXPECT_EQ(f.ui.printer.endedJobs, 1);
        EXPECT_TRUE(f.Printed().empty());
    }
}

// OnDrawClicked is bound to do nothing, so full screen changes only the geometry. Each menu entry
// is checked by the effect of the command it forwards to: the label counter, both rectangles, a
// Clear call, one file dialog and one ended print job.
TEST(CanvasCommands, MenuHandlersForwardToTheirCommands)
{
    SaveFixture f;
    int labels = 0;
    f.window->BindCommand("OnLabelCoordinatesClicked", [&] { ++labels; });
    f.window->BindCommand("OnDrawClicked", [] {});
    f.window->RunCommand("OnLabelCoordinatesMenuSelected");
    EXPECT_EQ(labels, 1);
    f.window->RunCommand("OnFullScreenMenuSelected");
    EXPECT_EQ(f.window->CanvasWidget()->geometry(), QRect(5, 7, 1004, 683));
    f.window->RunCommand("OnExitFullScreenMenuSelected");
    EXPECT_EQ(f.window->CanvasWidget()->geometry(), QRect(206, 7, 592, 319));
    f.window->RunCommand("OnClearCanvasMenuSelected");
    EXPECT_EQ(f.canvas.Calls().back().op, "Clear");
    f.window->RunCommand("OnSavePictureMenuSelected");
    EXPECT_EQ(f.ui.fileDialogs.size(), 1u);
    f.window->RunCommand("OnPrintPictureMenuSelected");
    EXPECT_EQ(f.ui.printer.endedJobs, 1);
}

}  // namespace

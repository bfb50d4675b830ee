// Print and print preview of every window: preparations, follow-ups and
// the pages themselves, read back from PDF output.
#include "SharedWindowFixture.h"

#include "control/ForwardCalcWindow.h"
#include "route/ChordOffsetWindow.h"
#include "route/StraightSectionWindow.h"
#include "support/PdfPages.h"
#include "support/WindowFixture.h"
#include "toolframe/GridTemplate.h"

#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
using K = WindowKind;

// Every cell coloured blue, so a preparation's colours show.
void ColourAllBlue(Sheet& g)
{
    g.SetTextColour({1, 1, g.RowCount(), g.ColumnCount()}, ColourBlue);
}

// Reads the colour from the window's own grid, not the printed page, so the tests can show that
// printing leaves the grid untouched.
int ColourAt(BareWindowFixture& f, int r, int c)
{
    return f.grid().Style(r, c).textColour;
}
}  // namespace

// Each window's print command is run once with the set-up cancelled and once with it confirmed.
// The colours are read from the page sheet given to print set-up, while the grid must stay blue
// throughout.
TEST(Print, EachWindowsPreparationColoursThePageButNeverTheGrid)
{
    // present is whether the window has the command at all. title, row3 and row4 are the page
    // colours expected after preparation, and firstEvent is the first event the UI records. For
    // example, StraightSection blackens the title and row 3 but keeps row 4 and the last row blue,
    // while CoordinateConversion keeps every cell blue.
    const struct {
        K kind;
        bool present;
        int title;     // page colour of (1,1)
        int row3;      // of (3,10)
        int row4;      // of (4,10) and the last row
        const char* firstEvent;
    } cases[] = {
        {K::TraverseAdjustment, true, ColourBlack, ColourBlack, ColourBlack, "print setup"},
        {K::CompositeCurve, true, ColourBlack, ColourBlack, ColourBlack, "print setup"},
        {K::ForwardCalc, true, ColourBlack, ColourBlack, ColourBlack, "print setup"},
        {K::InverseCalc, true, ColourBlack, ColourBlack, ColourBlack, "print setup"},
        {K::CircularCurveDeflection, true, ColourBlack, ColourBlack, ColourBlack, "print setup"},
        {K::StraightSection, true, ColourBlack, ColourBlack, ColourBlue, "print setup"},
        {K::CoordinateConversion, true, ColourBlue, ColourBlue, ColourBlue, "print setup"},
        {K::ArbitraryCurve, true, ColourBlue, ColourBlue, ColourBlue, "sound: ClickSound"},
        {K::ChordOffset, true, ColourBlue, ColourBlue, ColourBlue, "printer: start"},
    };
    // Each kind gets a fresh fixture per run, so a cancelled run leaves nothing behind for the
    // confirmed one.
    for (const auto& c : cases)
        for (const bool confirmed : {false, true}) {
            BareWindowFixture f(c.kind);
            SCOPED_TRACE(WindowClassName(c.kind).toStdString() + (confirmed ? " confirmed" : " cancelled"));
            // The whole grid is painted blue first, so any colour the preparation writes shows on
            // the page.
            ColourAllBlue(f.grid());
            // Only the confirmed run scripts an answer to print set-up. Without one, the set-up
            // counts as cancelled and nothing is printed.
            if (confirmed)
                f.ui.AnswerNextPrintSetup(QString());
            ASSERT_EQ(f.Run("OnPrintSelected"), c.present);
            EXPECT_EQ(f.ui.events.value(0), QString::fromUtf8(c.firstEvent));
            EXPECT_EQ(f.ui.printedSheets, confirmed ? 1 : 0);
            // The page exists in both runs, so it is prepared before the set-up dialog, whatever
            // the answer.
            ASSERT_TRUE(f.ui.printSetupSheet);
            const Sheet& page = *f.ui.printSetupSheet;
            EXPECT_EQ(page.Style(1, 1).textColour, c.title);
            EXPECT_EQ(page.Style(3, 10).textColour, c.row3);
            EXPECT_EQ(page.Style(4, 10).textColour, c.row4);
            EXPECT_EQ(page.Style(page.RowCount(), 1).textColour, c.row4);
            // Every grid cell must still be blue, so the colours checked above belong to the page
            // alone.
            for (int r = 1; r <= f.grid().RowCount(); ++r)
                for (int col = 1; col <= f.grid().ColumnCount(); ++col)
                    ASSERT_EQ(ColourAt(f, r, col), ColourBlue) << r << "," << col;
        }
    // The zone window has no print command: Run returns false and no event is recorded.
    BareWindowFixture zone(K::ZoneChange);
    EXPECT_FALSE(zone.Run("OnPrintSelected"));
    EXPECT_TRUE(zone.ui.events.isEmpty());
}

// Collects whole cells, text and style, in row order, so == compares the entire grid.
std::vector<SheetCell> Cells(const Sheet& g)
{
    std::vector<SheetCell> cells;
    for (int r = 1; r <= g.RowCount(); ++r)
        for (int c = 1; c <= g.ColumnCount(); ++c)
            cells.push_back(g.Cell(r, c));
    return cells;
}

// Uses the real tool template, whose red cells must survive alongside the blue added over rows 5
// onward. The grid is compared after a cancelled set-up and again after a print.
template <typename Window>
void ExpectPrintsLeaveTheGridAsItWas()
{
    WindowFixture<Window> f;
    f.grid().SetTextColour({5, 1, 3, 10}, ColourBlue);
    const std::vector<SheetCell> before = Cells(f.grid());
    // Without a red cell to begin with, the check could not show that red survives.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                            [](const SheetCell& cell) { return cell.style.textColour == ColourRed; }));
    f.ui.CancelNextPrintSetup();
    f.Run("OnPrintSelected");
    EXPECT_TRUE(Cells(f.grid()) == before) << "after a cancelled set-up";
    f.ui.AnswerNextPrintSetup(QString());
    f.Run("OnPrintSelected");
    EXPECT_TRUE(Cells(f.grid()) == before) << "after a print";
}

TEST(Print, TheTemplatesRedAndBlueSurviveAPrintAndACancelledSetUp)
{
    ExpectPrintsLeaveTheGridAsItWas<StraightSectionWindow>();
    ExpectPrintsLeaveTheGridAsItWas<ForwardCalcWindow>();
}

// The figure page goes to the printer before the grid's set-up, so cancelling the grid still
// prints it. The 400 by 300 box is drawn at (100, 100), 1700 wide and 1700 × 300 / 400 = 1275
// high.
TEST(Print, ChordOffsetPrintsTheFigurePageFirstEvenWhenTheGridIsCancelled)
{
    BareWindowFixture f(K::ChordOffset);
    // The window finds the figure box by the object name "图片框1" among the client's children.
    auto* box = new QLabel(f.window->Client());
    box->setObjectName("图片框1");
    QPixmap figure(400, 300);
    figure.fill(Qt::white);
    box->setPixmap(figure);
    box->setGeometry(10, 10, 400, 300);
    f.ui.CancelNextPrintSetup();
    f.Run("OnPrintSelected");
    EXPECT_EQ(f.ui.printer.calls, (QStringList{"start", "picture 100 100 1700 1275 -16777215", "end"}));
    EXPECT_EQ(f.ui.events.last(), "print setup");
}

TEST(Print, ChordOffsetWindowsFigureKeepsItsBoxProportions)
{
    QTemporaryDir dir;
    WindowFixture<ChordOffsetWindow> f;
    const QLabel* box = f.window->findChild<QLabel*>("图片框1");
    ASSERT_NE(box, nullptr);
    f.ui.printer.pdfPath = dir.filePath("figure.pdf");
    f.Run("OnPrintSelected");
    // The height keeps the box's proportions, truncated to an int as the window does.
    const int height = static_cast<int>(1700.0 * box->height() / box->width());
    EXPECT_EQ(f.ui.printer.calls,
              (QStringList{"start", QStringLiteral("picture 100 100 1700 %1 -16777215").arg(height), "end"}));
    // The grid set-up gets no answer here, so the PDF holds only the figure page.
    EXPECT_EQ(PdfPageCount(f.ui.printer.pdfPath), 1);
}

// With no figure box there is no picture call, yet the page is still started and ended.
TEST(Print, ChordOffsetWithoutAFigurePrintsAnEmptyFigurePage)
{
    BareWindowFixture f(K::ChordOffset);
    f.Run("OnPrintSelected");
    EXPECT_EQ(f.ui.printer.calls, (QStringList{"start", "end"}));
}

TEST(Print, ForwardPageHoldsTitleAndValuesInBlack)
{
    QTemporaryDir dir;
    WindowFixture<ForwardCalcWindow> f;
    f.Set(3, 1, "1000");
    f.Set(3, 2, "2000");
    f.Set(3, 3, "100");
    f.Set(3, 4, "30°0′0″");
    f.Run("OnComputeClicked");
    // The computed value must be in place before printing, so the page can show it.
    ASSERT_EQ(f.Text(3, 5), "1086.603");
    const QString pdf = dir.filePath("forward.pdf");
    f.ui.AnswerNextPrintSetup(pdf);
    f.Run("OnPrintSelected");

    const QString text = WithoutBlanks(PdfText(pdf));
    EXPECT_TRUE(text.contains("坐标正算")) << text.toStdString();
    for (const char* value : {"1000", "2000", "100", "30°0′0″", "1086.603", "2050.000"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
    const QImage page = PdfPageImage(pdf);
    ASSERT_FALSE(page.isNull());
    // The rendered page has neither red nor blue pixels, yet the grid's red title cell keeps its
    // colour.
    EXPECT_EQ(CountPixels(page, IsRed), 0);
    EXPECT_EQ(CountPixels(page, IsBlue), 0);
    EXPECT_EQ(f.grid().Style(3, 1).textColour, ColourRed);
}

// Unlike the forward window, this window prints colours unchanged. The red 70-size text and the
// blue background of (3,1)-(3,2) must both show up as pixels in the PDF.
TEST(Print, CoordinateConversionPrintsItsColoursAsTheyAre)
{
    QTemporaryDir dir;
    BareWindowFixture f(K::CoordinateConversion);
    Sheet& g = f.grid();
    g.SetText(2, 1, "红色红色红色");
    g.SetFontSize({2, 1, 1, 1}, 70);
    g.SetTextColour({2, 1, 1, 1}, ColourRed);
    g.SetBackColour({3, 1, 1, 2}, ColourBlue);
    g.SetText(3, 1, " ");
    const QString pdf = dir.filePath("conversion.pdf");
    f.ui.AnswerNextPrintSetup(pdf);
    f.Run("OnPrintSelected");
    const QImage page = PdfPageImage(pdf);
    EXPECT_GT(CountPixels(page, IsRed), 20);
    EXPECT_GT(CountPixels(page, IsBlue), 100);
}

// Preview records exactly one event in every window that has the command. The grid's blue is left
// as it was.
TEST(PrintPreview, ShowsTheGridsPagesInEveryWindowButTheZoneWindow)
{
    for (K kind : AllWindowKinds) {
        BareWindowFixture f(kind);
        SCOPED_TRACE(WindowClassName(kind).toStdString());
        ColourAllBlue(f.grid());
        const bool present = kind != K::ZoneChange;
        ASSERT_EQ(f.Run("OnPrintPreviewSelected"), present);
        EXPECT_EQ(f.ui.events, present ? QStringList{"print preview"} : QStringList{});
        EXPECT_EQ(ColourAt(f, 2, 2), ColourBlue);
    }
}

// The preview's PDF holds the same title and typed value that a print would.
TEST(PrintPreview, PreviewPagesAreThePrintedPages)
{
    QTemporaryDir dir;
    WindowFixture<ForwardCalcWindow> f;
    f.Set(3, 1, "4321.5");
    f.ui.previewPdf = dir.filePath("preview.pdf");
    f.Run("OnPrintPreviewSelected");
    const QString text = WithoutBlanks(PdfText(f.ui.previewPdf));
    EXPECT_TRUE(text.contains("坐标正算"));
    EXPECT_TRUE(text.contains("4321.5"));
    // The preview does not touch the colours.
    EXPECT_EQ(f.grid().Style(3, 1).textColour, ColourRed);
}

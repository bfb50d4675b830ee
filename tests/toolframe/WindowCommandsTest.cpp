// Clear data, exit, fill unit, about and text size of every window.
#include "SharedWindowFixture.h"

#include "toolframe/DmsText.h"
#include "toolframe/GridTemplate.h"

#include <gtest/gtest.h>

namespace {
using K = WindowKind;

struct ClearCase {
    K kind;
    const char* sound;   // nullptr: the window has no clear-data command
    int row, col, lastCol;
};
// There are ten kinds in all. Each of the three with a nullptr sound must report that it has no
// clear-data handler, and its filler must be left untouched.
const ClearCase ClearCases[] = {
    {K::TraverseAdjustment, "ClickSound", 2, 4, 9},
    {K::StraightSection, "ClickSound", 5, 1, 10},
    {K::CompositeCurve, "ClickSound", 5, 1, 10},
    {K::ForwardCalc, "ClickSound", 2, 5, 10},
    {K::InverseCalc, "ClickSound", 2, 5, 10},
    {K::CircularCurveDeflection, "ClickSound", 3, 1, 10},
    {K::ArbitraryCurve, "ClearSound", 6, 1, 10},
    {K::ChordOffset, nullptr, 0, 0, 0},
    {K::CoordinateConversion, nullptr, 0, 0, 0},
    {K::ZoneChange, nullptr, 0, 0, 0},
};
}  // namespace

// Each window's sheet is filled first. The bottom-right check below shows that FillSheet leaves
// "x" in the cells. Clear-data must then empty exactly the expected block and keep every other
// cell.
TEST(ClearData, EmptiesTheWindowsBlockToTheLastRowAndNothingElse)
{
    for (const ClearCase& c : ClearCases) {
        BareWindowFixture f(c.kind);
        SCOPED_TRACE(WindowClassName(c.kind).toStdString());
        f.FillSheet();
        // The filling may itself play sounds, so the list is emptied to leave only the command's
        // own sound to compare.
        f.ui.sounds.clear();
        // Run reports whether the window has the named handler. Because this is an ASSERT, a
        // mismatch ends the whole test, not just this window's case.
        ASSERT_EQ(f.Run("OnClearDataClicked"), c.sound != nullptr);
        if (!c.sound) {
            // With no command, the last cell still holding its "x" shows that nothing was cleared.
            EXPECT_EQ(f.grid().Text(f.grid().RowCount(), f.grid().ColumnCount()), "x");
            continue;
        }
        EXPECT_EQ(f.ui.sounds, QStringList{QString::fromUtf8(c.sound)});
        const Sheet& g = f.grid();
        for (int r = 1; r <= g.RowCount(); ++r)
            for (int col = 1; col <= g.ColumnCount(); ++col) {
                // For ArbitraryCurve (row 6, columns 1 to 10), cell (5,3) must keep its text and
                // cell (6,3) must be empty.
                const bool cleared = r >= c.row && col >= c.col && col <= c.lastCol;
                // The ASSERT stops at the first wrong cell, so a failure names one coordinate
                // instead of hundreds.
                ASSERT_EQ(g.Text(r, col).isEmpty(), cleared) << r << "," << col;
            }
    }
}

TEST(ExitWindow, ClicksWaitsInThreeWindowsAndCloses)
{
    // delays is the list of waits the window's exit records in ui.delays. Only three kinds wait,
    // each for 300; the rest record none.
    const struct {
        K kind;
        bool present;
        std::vector<int> delays;
    } cases[] = {
        {K::StraightSection, true, {300}},       {K::CompositeCurve, true, {300}},
        {K::CircularCurveDeflection, true, {300}}, {K::TraverseAdjustment, true, {}},
        {K::ForwardCalc, true, {}},              {K::InverseCalc, true, {}},
        {K::ArbitraryCurve, true, {}},           {K::ChordOffset, false, {}},
        {K::CoordinateConversion, false, {}},    {K::ZoneChange, false, {}},
    };
    for (const auto& c : cases) {
        BareWindowFixture f(c.kind);
        SCOPED_TRACE(WindowClassName(c.kind).toStdString());
        // The window is shown first, so a false isVisible afterwards proves that the exit command
        // closed it.
        f.window->show();
        ASSERT_EQ(f.Run("OnExitWindowClicked"), c.present);
        if (!c.present)
            continue;
        EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
        EXPECT_EQ(f.ui.delays, c.delays);
        EXPECT_FALSE(f.window->isVisible());
    }
}

// In ArbitraryCurve the close item of this menu path closes the window with the same click sound,
// driven through the menu action as a user would.
TEST(ExitWindow, ArbitraryCurveFileCloseIsTheExitCommand)
{
    BareWindowFixture f(K::ArbitraryCurve);
    f.window->show();
    f.window->MenuAction(QStringLiteral("文件/关闭"))->trigger();
    EXPECT_FALSE(f.window->isVisible());
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
}

TEST(FillUnit, WritesTheAngleTemplateIntoTheWindowsCells)
{
    // cells is the block that must receive DmsTemplate, tested with contains(). red asks for those
    // cells' text colour to be ColourRed. sound says whether exactly one sound plays; ForwardCalc
    // fills silently.
    const struct {
        K kind;
        const char* menu;   // nullptr: no fill-unit command
        SheetBlock cells;
        bool red;
        bool sound;
    } cases[] = {
        {K::TraverseAdjustment, "补度分秒单位/补度分秒", {8, 2, 43, 1}, false, true},
        {K::StraightSection, "补写度分秒/写度分秒", {3, 4, 1, 1}, false, true},
        {K::CompositeCurve, "补度分秒单位/补度分秒", {3, 10, 1, 1}, true, true},
        {K::ForwardCalc, "补度分秒单位/补单位", {3, 4, 1, 1}, false, false},
        {K::ArbitraryCurve, "起点切线方位角补单位/写单位度分秒", {5, 4, 1, 1}, false, true},
        {K::InverseCalc, nullptr, {}, false, false},
        {K::CircularCurveDeflection, nullptr, {}, false, false},
        {K::ChordOffset, nullptr, {}, false, false},
        {K::CoordinateConversion, nullptr, {}, false, false},
        {K::ZoneChange, nullptr, {}, false, false},
    };
    for (const auto& c : cases) {
        BareWindowFixture f(c.kind);
        SCOPED_TRACE(WindowClassName(c.kind).toStdString());
        f.FillSheet();
        f.ui.sounds.clear();
        // Kinds without a menu path are only checked for having no fill handler at all.
        if (!c.menu) {
            EXPECT_FALSE(f.Run("OnFillDmsUnitSelected"));
            continue;
        }
        // Triggering the menu action, not Run, also checks that the menu path is wired to the
        // command.
        f.window->MenuAction(QString::fromUtf8(c.menu))->trigger();
        EXPECT_EQ(f.ui.sounds.size(), c.sound ? 1 : 0);
        const Sheet& g = f.grid();
        for (int r = 1; r <= g.RowCount(); ++r)
            for (int col = 1; col <= g.ColumnCount(); ++col) {
                const bool inside = c.cells.contains(r, col);
                // Outside the block every cell keeps "x" and black text, so the command writes
                // nowhere else.
                ASSERT_EQ(g.Text(r, col), inside ? DmsTemplate : QStringLiteral("x")) << r << "," << col;
                ASSERT_EQ(g.Style(r, col).textColour, inside && c.red ? ColourRed : ColourBlack) << r << "," << col;
            }
    }
}

// The events log interleaves sounds and dialogs in call order: the about click and dialog come
// first, then those of text size. ZoneChange has neither command and must log nothing.
TEST(AboutAndTextSize, OpenTheirDialogsInTheWindowsThatHaveThem)
{
    const struct {
        K kind;
        bool about;
        bool textSize;
    } cases[] = {
        {K::TraverseAdjustment, true, true}, {K::StraightSection, true, true},  {K::CompositeCurve, true, true},
        {K::ForwardCalc, true, true},        {K::InverseCalc, true, true},      {K::CircularCurveDeflection, true, true},
        {K::ChordOffset, true, false},       {K::CoordinateConversion, true, false}, {K::ArbitraryCurve, true, false},
        {K::ZoneChange, false, false},
    };
    for (const auto& c : cases) {
        BareWindowFixture f(c.kind);
        SCOPED_TRACE(WindowClassName(c.kind).toStdString());
        EXPECT_EQ(f.Run("OnAboutSelected"), c.about);
        EXPECT_EQ(f.Run("OnTextSizeSelected"), c.textSize);
        QStringList expected;
        if (c.about)
            expected << "sound: ClickSound" << "dialog: 岚禾公路测量软件 | ";
        if (c.textSize)
            expected << "sound: ClickSound" << "dialog: 文字大小修改 | 2";
        EXPECT_EQ(f.ui.events, expected);
    }
}

// Answering "3.5" sets the drawing text height. Closing the next dialog by its frame leaves it at
// 3.5. Both openings still show 2, whatever the current height.
TEST(AboutAndTextSize, TextSizeSetsTheDrawingTextHeightAndReopensWithTwo)
{
    BareWindowFixture f(K::ForwardCalc);
    f.state.DrawingTextHeight = 2;
    f.ui.AnswerNextDialog("3.5");
    f.Run("OnTextSizeSelected");
    EXPECT_DOUBLE_EQ(f.state.DrawingTextHeight, 3.5);
    f.ui.CloseNextDialog();
    f.Run("OnTextSizeSelected");
    EXPECT_DOUBLE_EQ(f.state.DrawingTextHeight, 3.5);
    EXPECT_EQ(f.ui.events.filter("dialog:"), (QStringList{"dialog: 文字大小修改 | 2", "dialog: 文字大小修改 | 2"}));
    // The window's click, then the dialog's own on OK.
    EXPECT_EQ(f.ui.sounds, (QStringList{"ClickSound", "ClickSound", "ClickSound"}));
}

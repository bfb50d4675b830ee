// Copy, paste, clear contents, border lines, the right-press menu and the
// arbitrary-alignment window's rows and single-cell clipboard commands.
#include "SharedWindowFixture.h"

#include "platform/SheetLimits.h"
#include "platform/SheetView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using K = WindowKind;

// One row per window kind, saying which edit commands it offers. Every test that loops over this
// table checks each kind against these flags.
struct EditCase {
    K kind;
    bool copyPaste;
    bool clearContents;
    bool lines;
    bool sound;   // ClickSound before copy and paste
};
// ChordOffset lacks clear contents, and ZoneChange has none of these commands. Only ArbitraryCurve
// sounds on copy and paste.
const EditCase EditCases[] = {
    {K::TraverseAdjustment, true, true, true, false},
    {K::StraightSection, true, true, true, false},
    {K::CompositeCurve, true, true, true, false},
    {K::ForwardCalc, true, true, false, false},
    {K::InverseCalc, true, true, false, false},
    {K::CircularCurveDeflection, true, true, true, false},
    {K::ChordOffset, true, false, true, false},
    {K::CoordinateConversion, true, true, false, false},
    {K::ArbitraryCurve, true, true, true, true},
    {K::ZoneChange, false, false, false, false},
};

// A shown window whose grid has the keyboard focus; keys go where a
// person's would, to the widget with the focus (the cell editor once one
// is open).
struct KeyboardWindow : BareWindowFixture {
    // active records whether the window became active. Tests assert it before sending keys, so a
    // failure to activate is reported as such rather than as wrong cell contents.
    explicit KeyboardWindow(K kind) : BareWindowFixture(kind)
    {
        window->show();
        window->activateWindow();
        active = QTest::qWaitForWindowActive(window.get());
        view()->setFocus();
    }
    SheetView* view() { return window->GridView(); }
    // Selects as a mouse drag does: the first cell becomes the current one.
    void Select(int row, int col, int rows = 1, int cols = 1)
    {
        // Rows and columns are 1-based as in the Sheet API, while the view's model is 0-based. The
        // block's last cell is row + rows - 1, hence row + rows - 2 in the model.
        view()->setCurrentIndex(grid().index(row - 1, col - 1));
        view()->selectionModel()->select(
            QItemSelection(grid().index(row - 1, col - 1), grid().index(row + rows - 2, col + cols - 2)),
            QItemSelectionModel::ClearAndSelect);
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to whichever widget has the focus now, so once typing has opened a cell editor the
        // key goes to the editor.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void Type(const char* text)
    {
        for (QChar ch : QString::fromUtf8(text))
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    }
    // 1-based, with the row as x and the column as y.
    QPoint Current() { return {view()->currentIndex().row() + 1, view()->currentIndex().column() + 1}; }
    bool active = false;
};
}  // namespace

// By the menu's commands, and by Ctrl+C and Ctrl+V in the grid, which the
// menu items show beside them.
TEST(EditCommands, CopyAndPasteMoveTheSelectedBlockByCommandAndByKeys)
{
    // Each kind is run twice, by menu command and by key. The result of Run is compared with
    // copyPaste.
    for (const bool keys : {false, true})
        for (const EditCase& c : EditCases) {
            KeyboardWindow f(c.kind);
            SCOPED_TRACE(WindowClassName(c.kind).toStdString() + (keys ? " by keys" : " by command"));
            ASSERT_TRUE(f.active);
            Sheet& g = f.grid();
            g.SetText(3, 1, "a");
            g.SetText(3, 2, "b");
            g.SetText(4, 1, "c");
            f.Select(3, 1, 2, 2);
            ASSERT_EQ(g.Selection(), (SheetBlock{3, 1, 2, 2}));
            // A marker left in the scripted clipboard shows whether copy wrote to it.
            f.ui.clipboard = "kept";
            if (keys)
                f.Press(Qt::Key_C, Qt::ControlModifier);
            else
                ASSERT_EQ(f.Run("OnCopySelected"), c.copyPaste);
            f.Select(10, 5);
            if (keys)
                f.Press(Qt::Key_V, Qt::ControlModifier);
            else
                f.Run("OnPasteSelected");
            // ArbitraryCurve's block copy sits under a different item name; its single-cell
            // clipboard items are tested at the end of this file.
            const QString copyItem = c.kind == K::ArbitraryCurve ? "编辑/表格内部复制" : "编辑/复制";
            const QKeySequence copyKey = f.window->MenuAction(copyItem)->shortcut();
            const QKeySequence pasteKey = f.window->MenuAction("编辑/粘贴")->shortcut();
            // Kinds without copy and paste must leave the clipboard and the target alone, and have
            // no shortcuts on those items.
            if (!c.copyPaste) {
                EXPECT_EQ(f.ui.clipboard, "kept");
                EXPECT_EQ(g.Text(10, 5), "");
                EXPECT_TRUE(copyKey.isEmpty() && pasteKey.isEmpty());
                continue;
            }
            EXPECT_EQ(copyKey, QKeySequence(QKeySequence::Copy));
            EXPECT_EQ(pasteKey, QKeySequence(QKeySequence::Paste));
            // Rows are joined by a newline and cells by a tab. The empty cell (4,2) still leaves
            // its tab, giving a\tb\nc\t. Pasting at the single cell (10,5) writes the whole 2x2
            // block.
            EXPECT_EQ(f.ui.clipboard, "a\tb\nc\t");
            EXPECT_EQ(g.Text(10, 5), "a");
            EXPECT_EQ(g.Text(10, 6), "b");
            EXPECT_EQ(g.Text(11, 5), "c");
            EXPECT_EQ(g.Text(11, 6), "");
            EXPECT_EQ(f.ui.sounds.size(), c.sound ? 2 : 0);
        }
}

TEST(EditCommands, PasteWritesRowsFromOutsideAtTheSelection)
{
    BareWindowFixture f(K::TraverseAdjustment);
    Sheet& g = f.grid();
    g.SetText(4, 4, "old");
    g.SetSelection({4, 3, 3, 3});
    // Text from another program: CRLF line ends, a final line break that adds no third row, and an
    // empty last field. The 3x3 selection only supplies the top-left corner, so row 6 stays empty
    // and the old text at (4,4) is replaced.
    f.ui.clipboard = "1000.000\t2000.000\r\n1200.5\t\r\n";
    f.Run("OnPasteSelected");
    EXPECT_EQ(g.Text(4, 3), "1000.000");
    EXPECT_EQ(g.Text(4, 4), "2000.000");
    EXPECT_EQ(g.Text(5, 3), "1200.5");
    EXPECT_EQ(g.Text(5, 4), "");
    EXPECT_EQ(g.Text(6, 3), "");
    // A paste marks the window's file as modified.
    EXPECT_EQ(f.window->FileState().modified, 1);

    // More rows than a sheet may hold are refused before anything is written.
    const int rows = g.RowCount();
    g.SetSelection({10, 1, 1, 1});
    // MaxRows lines would fill a whole sheet on their own, so started at row 10 they cannot fit.
    f.ui.clipboard = QString("x\n").repeated(SheetLimits::MaxRows);
    f.Run("OnPasteSelected");
    EXPECT_EQ(g.RowCount(), rows);
    EXPECT_EQ(g.Text(10, 1), "");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0].text, QString("粘贴的行数过多，表格最多 %1 行").arg(SheetLimits::MaxRows));
    EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
}

// A block that does not fit between the selection and the last column is
// not pasted in part: the message says what would be left out.
TEST(EditCommands, PasteRefusesABlockWiderThanTheColumnsLeft)
{
    BareWindowFixture f(K::ForwardCalc);
    Sheet& g = f.grid();
    // From column col there is room for last - col + 1 columns.
    const int last = g.ColumnCount();
    // Starting at last - 2 leaves three columns: a 5-wide block is refused and a 3-wide one fits
    // exactly. At the last column only 1 wide fits. A block wider than the sheet is refused even
    // from column 1.
    const struct {
        int col;
        int width;
        bool fits;
    } cases[] = {{last - 2, 5, false}, {last - 2, 3, true}, {last, 1, true}, {last, 2, false}, {1, last + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at column " << c.col << ", " << c.width << " wide");
        f.ui.messages.clear();
        f.ui.sounds.clear();
        // Cleared each round so cells left by an earlier fitting paste cannot satisfy this round's
        // checks.
        g.ClearBlock({1, 1, g.RowCount(), last});
        QStringList cells;
        for (int i = 1; i <= c.width; ++i)
            cells << QString("c%1").arg(i);
        // Two identical rows, so the second row's last column shows that a fitting paste reached
        // the edge.
        f.ui.clipboard = cells.join('\t') + "\n" + cells.join('\t');
        g.SetSelection({12, c.col, 1, 1});
        f.Run("OnPasteSelected");
        EXPECT_EQ(g.Text(12, c.col), c.fits ? "c1" : "");
        EXPECT_EQ(g.Text(13, last), c.fits ? cells.last() : "");
        if (c.fits) {
            EXPECT_TRUE(f.ui.messages.empty());
            continue;
        }
        ASSERT_EQ(f.ui.messages.size(), 1u);
        // For column last - 2 and a 5-wide block, the message gives last columns, start column
        // last - 2, 3 that fit and 5 copied.
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QString("粘贴的列数过多，表格最多 %1 列：从第 %2 列起只能放下 %3 列，复制的有 %4 列")
                                                      .arg(last)
                                                      .arg(c.col)
                                                      .arg(last - c.col + 1)
                                                      .arg(c.width),
                                                  0, "提示"}));
        EXPECT_EQ(f.ui.sounds, QStringList{"AlertSound"});
    }
}

TEST(EditCommands, ClearContentsAndBorderLinesActOnTheSelection)
{
    for (const EditCase& c : EditCases) {
        BareWindowFixture f(c.kind);
        SCOPED_TRACE(WindowClassName(c.kind).toStdString());
        // FillSheet gives every cell text, so the emptied block stands apart from the cells around
        // it.
        f.FillSheet();
        Sheet& g = f.grid();
        g.SetSelection({4, 2, 2, 3});
        ASSERT_EQ(f.Run("OnClearContentsSelected"), c.clearContents);
        ASSERT_EQ(f.Run("OnAddGridLinesSelected"), c.lines);
        // Rows 3 to 6 and columns 1 to 5 add a one-cell ring around the 2x3 selection, checking
        // that nothing outside it changes.
        for (int r = 3; r <= 6; ++r)
            for (int col = 1; col <= 5; ++col) {
                const bool inside = r >= 4 && r <= 5 && col >= 2 && col <= 4;
                EXPECT_EQ(g.Text(r, col).isEmpty(), inside && c.clearContents) << r << "," << col;
                EXPECT_EQ(g.Style(r, col).borders, inside && c.lines ? BorderEdge::All : 0) << r << "," << col;
            }
        if (!c.lines)
            continue;
        // A single cell inside the lined block, so it has lined neighbours on every side.
        g.SetSelection({4, 3, 1, 1});
        f.Run("OnRemoveGridLinesSelected");
        EXPECT_EQ(g.Style(4, 3).borders, 0);
        // The neighbours keep their lines except along the removed cell.
        EXPECT_EQ(g.Style(4, 2).borders, BorderEdge::All & ~BorderEdge::Right);
        EXPECT_EQ(g.Style(5, 3).borders, BorderEdge::All & ~BorderEdge::Top);
        EXPECT_TRUE(f.ui.sounds.isEmpty());
    }
}

TEST(EditCommands, RightPressPopsUpTheEditMenuExceptInTheZoneWindow)
{
    for (const EditCase& c : EditCases) {
        BareWindowFixture f(c.kind);
        SCOPED_TRACE(WindowClassName(c.kind).toStdString());
        f.window->show();
        QMenu* edit = f.window->MenuNamed(QStringLiteral("编辑"));
        ASSERT_NE(edit, nullptr);
        f.window->OnGridRightPressed(QPoint(40, 40));
        // ZoneChange is the one kind whose right press shows no menu.
        EXPECT_EQ(edit->isVisible(), c.kind != K::ZoneChange);
        // Hidden so no popup stays open while the next kind is tested.
        edit->hide();
    }
}

TEST(GridKeys, InACellBeingEditedCtrlVPastesIntoTheCellOnly)
{
    KeyboardWindow f(K::ForwardCalc);
    ASSERT_TRUE(f.active);
    // Two clipboards are kept apart here. The scripted one holds a block that must not be pasted,
    // and the system clipboard holds the text the cell editor pastes.
    f.ui.clipboard = "x\ty";
    QApplication::clipboard()->setText("5");
    f.Select(5, 1);
    // Typing opens the cell editor with 7. Ctrl+V then inserts the system clipboard's 5 after it,
    // giving 75, while (5,2) and the scripted clipboard stay unchanged.
    f.Type("7");
    f.Press(Qt::Key_V, Qt::ControlModifier);
    f.Press(Qt::Key_Return);
    EXPECT_EQ(f.grid().Text(5, 1), "75");
    EXPECT_EQ(f.grid().Text(5, 2), "");
    EXPECT_EQ(f.ui.clipboard, "x\ty");
}

TEST(GridKeys, DeleteEmptiesTheSelectedCellsInEveryWindow)
{
    for (const EditCase& c : EditCases) {
        KeyboardWindow f(c.kind);
        SCOPED_TRACE(WindowClassName(c.kind).toStdString());
        ASSERT_TRUE(f.active);
        f.FillSheet();
        // Reset so the check after Delete shows that Delete itself marks the file modified.
        f.window->FileState().modified = 0;
        f.Select(4, 2, 2, 3);
        // Unlike the clear-contents command, Delete must empty the block in every kind in the
        // table, ChordOffset and ZoneChange included.
        f.Press(Qt::Key_Delete);
        for (int r = 3; r <= 6; ++r)
            for (int col = 1; col <= 5; ++col) {
                const bool inside = r >= 4 && r <= 5 && col >= 2 && col <= 4;
                EXPECT_EQ(f.grid().Text(r, col).isEmpty(), inside) << r << "," << col;
            }
        EXPECT_EQ(f.window->FileState().modified, 1);
        EXPECT_TRUE(f.ui.sounds.isEmpty());
    }
}

TEST(GridKeys, EnterKeepsEachTypedValueAndMovesDownTabMovesRight)
{
    KeyboardWindow f(K::TraverseAdjustment);
    ASSERT_TRUE(f.active);
    Sheet& g = f.grid();
    f.Select(3, 1);
    f.Type("10");
    // Return commits 10 and moves to row 4. Keypad Enter does the same for 20, leaving row 5
    // current and the only cell selected.
    f.Press(Qt::Key_Return);
    f.Type("20");
    f.Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(g.Text(3, 1), "10");
    EXPECT_EQ(g.Text(4, 1), "20");
    EXPECT_EQ(f.Current(), QPoint(5, 1));
    EXPECT_EQ(g.Selection(), (SheetBlock{5, 1, 1, 1}));

    f.Type("a");
    // Tab commits a and moves right. The Return after b moves down from column 2, so the current
    // cell becomes (6,2), not a cell back in column 1.
    f.Press(Qt::Key_Tab);
    f.Type("b");
    f.Press(Qt::Key_Return);
    EXPECT_EQ(g.Text(5, 1), "a");
    EXPECT_EQ(g.Text(5, 2), "b");
    EXPECT_EQ(f.Current(), QPoint(6, 2));

    // Without an edit Enter only moves; in the last row it stays.
    f.Press(Qt::Key_Return);
    EXPECT_EQ(f.Current(), QPoint(7, 2));
    // In the last row the first Return commits 9 and the second, with nothing to commit, leaves
    // the current cell where it is.
    f.Select(g.RowCount(), 3);
    f.Type("9");
    f.Press(Qt::Key_Return);
    f.Press(Qt::Key_Return);
    EXPECT_EQ(g.Text(g.RowCount(), 3), "9");
    EXPECT_EQ(f.Current(), QPoint(g.RowCount(), 3));
}

TEST(AddRows, InsertsTheAcceptedCountOfBorderedRowsAfterTheLast)
{
    BareWindowFixture f(K::ArbitraryCurve);
    Sheet& g = f.grid();
    const int rows = g.RowCount();
    g.SetText(rows, 1, "last");
    // The scripted dialog answers 5, as if typed and confirmed.
    f.ui.AnswerNextDialog("5");
    f.window->MenuAction(QStringLiteral("增加表格行数/增加行数"))->trigger();
    ASSERT_EQ(g.RowCount(), rows + 5);
    EXPECT_EQ(g.Text(rows, 1), "last");
    for (int r = rows + 1; r <= rows + 5; ++r)
        for (int c = 1; c <= g.ColumnCount(); ++c) {
            EXPECT_EQ(g.Text(r, c), "");
            EXPECT_EQ(g.Style(r, c).borders, BorderEdge::All);
        }
    // Existing rows keep their borders: row 2 lined, row 1 not.
    EXPECT_EQ(g.Style(2, 1).borders, BorderEdge::All);
    EXPECT_EQ(g.Style(1, 1).borders, 0);
    EXPECT_EQ(f.ui.sounds, (QStringList{"ClickSound", "ClickSound"}));
}

TEST(AddRows, ADialogClosedByItsFrameUsesTheEarlierCount)
{
    BareWindowFixture f(K::ArbitraryCurve);
    const int rows = f.grid().RowCount();
    // The first run uses the fixture's starting AddRowsCount, which adds no rows. After the count
    // is set to 3, a dialog closed by its frame adds 3.
    f.ui.CloseNextDialog();
    f.Run("OnAddRowsSelected");
    EXPECT_EQ(f.grid().RowCount(), rows);
    f.state.AddRowsCount = 3;
    f.ui.CloseNextDialog();
    f.Run("OnAddRowsSelected");
    EXPECT_EQ(f.grid().RowCount(), rows + 3);
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(AddRows, ACountTooLargeForTheGridIsRefusedWithAMessage)
{
    BareWindowFixture f(K::ArbitraryCurve);
    const int rows = f.grid().RowCount();
    // Each of these is refused with a message and adds no rows: just above 10000, beyond 32-bit
    // int, and far beyond any integer.
    for (const char* typed : {"10001", "2000000000", "1e300"}) {
        f.ui.AnswerNextDialog(typed);
        f.Run("OnAddRowsSelected");
        EXPECT_EQ(f.grid().RowCount(), rows) << typed;
    }
    // A negative count adds nothing and shows no message, so three messages are expected in all.
    f.ui.AnswerNextDialog("-3");
    f.Run("OnAddRowsSelected");
    EXPECT_EQ(f.grid().RowCount(), rows);
    ASSERT_EQ(f.ui.messages.size(), 3u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"一次最多增加10000行", 0, "提示："}));
}

TEST(AddRows, OnlyTheArbitraryCurveWindowHasTheRowAndClipboardCommands)
{
    for (const EditCase& c : EditCases) {
        BareWindowFixture f(c.kind);
        // The three commands exist only on ArbitraryCurve, by the same names Run takes.
        const bool arbitrary = c.kind == K::ArbitraryCurve;
        EXPECT_EQ(f.window->HasCommand("OnAddRowsSelected"), arbitrary);
        EXPECT_EQ(f.window->HasCommand("OnCopyToClipboardSelected"), arbitrary);
        EXPECT_EQ(f.window->HasCommand("OnPasteFromClipboardSelected"), arbitrary);
    }
}

TEST(Clipboard, OneCellGoesOutAndTheWholeTextComesBackIntoOneCell)
{
    BareWindowFixture f(K::ArbitraryCurve);
    Sheet& g = f.grid();
    g.SetText(7, 2, "12.5");
    g.SetText(7, 3, "other");
    // A 2x2 selection, yet only its top-left cell (7,2) goes to the clipboard; the other text at
    // (7,3) is left out.
    g.SetSelection({7, 2, 2, 2});
    f.window->MenuAction(QStringLiteral("编辑/复制到剪贴板"))->trigger();
    EXPECT_EQ(f.ui.clipboard, "12.5");

    // Line breaks and a tab are not split up: the whole text lands in (9,1), the selection's
    // top-left cell, and its neighbours stay empty.
    f.ui.clipboard = "first line\nsecond\tcolumn\r\nthird";
    g.SetSelection({9, 1, 3, 4});
    f.window->MenuAction(QStringLiteral("编辑/从剪贴板粘贴"))->trigger();
    EXPECT_EQ(g.Text(9, 1), "first line\nsecond\tcolumn\r\nthird");
    EXPECT_EQ(g.Text(9, 2), "");
    EXPECT_EQ(g.Text(10, 1), "");
    EXPECT_TRUE(f.ui.sounds.isEmpty());
}

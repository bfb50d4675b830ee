// The grid view draws the sheet's presentation values and edits in place.
#include "platform/GridFile.h"
#include "platform/Sheet.h"
#include "platform/SheetPainting.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct View : ::testing::Test {
    Sheet sheet{40, 10};
    SheetView view{&sheet};
    void SetUp() override
    {
        view.resize(1100, 700);
        view.show();
    }
    // The pixels of one cell as the view shows it.
    QImage CellImage(int row, int col)
    {
        const QRect rect = view.visualRect(sheet.index(row - 1, col - 1));
        return view.viewport()->grab(rect).toImage();
    }
};

int Count(const QImage& image, const std::function<bool(QColor)>& match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}
bool Reddish(QColor c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
bool Dark(QColor c) { return c.lightness() < 60; }
}  // namespace

TEST(SheetLook, FontSizesStylesAlignmentsAndColours)
{
    const QFont base(QStringLiteral("Noto Sans CJK SC"), 9);
    const struct {
        int size, style;
        int pixels;
        QFont::Weight weight;
    } fonts[] = {{0, 0, 12, QFont::Normal}, {44, 0, 13, QFont::Normal}, {42, 0, 13, QFont::Normal},
                 {70, 1, 21, QFont::Bold},  {44, 2, 13, QFont::DemiBold}};
    for (const auto& f : fonts) {
        CellStyle style;
        style.fontSize = f.size;
        style.textStyle = f.style;
        const QFont font = CellFont(style, base);
        EXPECT_EQ(font.pixelSize(), f.pixels) << f.size;
        EXPECT_EQ(font.weight(), f.weight) << f.style;
    }
    CellStyle centred;
    centred.alignment = 5;
    CellStyle left;
    left.alignment = 4;
    EXPECT_EQ(CellAlignment(centred), Qt::AlignCenter);
    EXPECT_EQ(CellAlignment(left), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(ColourOf(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ColourOf(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(ColourOf(0xECECEC), QColor(0xEC, 0xEC, 0xEC));
}

TEST(SheetLook, EachSharedBorderEdgeIsDrawnOnceByTheCellBeforeIt)
{
    Sheet s(5, 5);
    s.AddBorders({2, 2, 2, 2});
    const struct {
        int row, col, edges;
    } cases[] = {
        {2, 2, BorderEdge::Right | BorderEdge::Bottom},   // its top and left belong to the cells before
        {1, 2, BorderEdge::Bottom},                        // draws the block's top line
        {2, 1, BorderEdge::Right},                         // draws the block's left line
        {3, 3, BorderEdge::Right | BorderEdge::Bottom},
        {4, 4, 0},
        {1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleEdges(s, {c.row, c.col, 1, 1}), c.edges) << c.row << "," << c.col;
    s.AddBorders({1, 1, 1, 1});
    EXPECT_EQ(VisibleEdges(s, {1, 1, 1, 1}), BorderEdge::All);   // the sheet's outer edges are its own
}

TEST_F(View, SizesAndMergesComeFromTheSheetAndTheViewsGridIsOff)
{
    sheet.SetRowHeight(1, 100);
    sheet.SetColumnWidth(5, 350);
    sheet.Merge({1, 1, 1, 10});
    EXPECT_FALSE(view.showGrid());
    EXPECT_EQ(view.rowHeight(0), 100);
    EXPECT_EQ(view.rowHeight(1), SheetLook::DefaultRowHeight);
    EXPECT_EQ(view.columnWidth(4), 350);
    EXPECT_EQ(view.columnWidth(0), SheetLook::DefaultColumnWidth);
    EXPECT_EQ(view.columnSpan(0, 0), 10);
    sheet.SetRowHeight(1, 0);
    EXPECT_EQ(view.rowHeight(0), SheetLook::DefaultRowHeight);
    sheet.InsertRows(1, 2);
    EXPECT_EQ(view.columnSpan(2, 0), 10);
    EXPECT_EQ(view.columnSpan(0, 0), 1);
}

TEST_F(View, TextColourBackgroundAndBorderLinesAreDrawn)
{
    sheet.SetText(3, 2, QStringLiteral("红色文字红色"));
    sheet.SetTextColour({3, 2, 1, 1}, 0x0000FF);
    sheet.SetFontSize({3, 2, 1, 1}, 70);
    sheet.SetBackColour({5, 5, 1, 1}, 0xC0C0C0);
    sheet.AddBorders({7, 7, 1, 1});
    EXPECT_GT(Count(CellImage(3, 2), Reddish), 10);
    const QImage grey = CellImage(5, 5);
    EXPECT_EQ(grey.pixelColor(grey.width() / 2, grey.height() / 2), QColor(0xC0, 0xC0, 0xC0));
    // A bordered cell has a dark frame; a plain one none, the view's grid being off.
    const QImage bordered = CellImage(7, 7);
    EXPECT_TRUE(Dark(bordered.pixelColor(bordered.width() - 1, bordered.height() / 2)));
    EXPECT_TRUE(Dark(bordered.pixelColor(bordered.width() / 2, bordered.height() - 1)));
    EXPECT_EQ(Count(CellImage(9, 9), Dark), 0);
}

TEST_F(View, EditingInPlaceWritesTheCell)
{
    const QModelIndex at = sheet.index(4, 2);
    view.setCurrentIndex(at);
    view.edit(at);
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("1234.5"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();   // the delegate commits on the next turn of the loop
    EXPECT_EQ(sheet.Text(5, 3), "1234.5");
}

namespace {
// A column of two runs of data with empty rows between them, a row with a
// gap, and the last used cell far below the first screen.
struct KeyedView : ::testing::Test {
    Sheet sheet{200, 10};
    SheetView view{&sheet};
    void SetUp() override
    {
        for (int r = 3; r <= 8; ++r)
            sheet.SetText(r, 2, QString::number(r));
        for (int r = 15; r <= 20; ++r)
            sheet.SetText(r, 2, QString::number(r));
        sheet.SetText(3, 5, QStringLiteral("右"));
        sheet.SetText(150, 7, QStringLiteral("末"));
        view.resize(800, 400);
        view.show();
        view.setFocus();
        view.setCurrentIndex(sheet.index(2, 1));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&view, &press);
    }
    // The cell the keyboard is on: current, the one selected block and in view.
    void ExpectOn(int row, int col, const std::string& step)
    {
        EXPECT_EQ(view.currentIndex(), sheet.index(row - 1, col - 1)) << step;
        EXPECT_EQ(sheet.Selection(), (SheetBlock{row, col, 1, 1})) << step;
        EXPECT_TRUE(view.viewport()->rect().contains(view.visualRect(view.currentIndex()))) << step;
    }
    QImage CellImage(int row, int col)
    {
        return view.viewport()->grab(view.visualRect(sheet.index(row - 1, col - 1))).toImage();
    }
};
}  // namespace

TEST_F(KeyedView, CtrlMovesTakeTheSelectionToTheDataEdgesAndKeepItInView)
{
    const struct {
        Qt::Key key;
        int row, col;
        const char* step;
    } moves[] = {
        {Qt::Key_Down, 8, 2, "end of the first run"},   {Qt::Key_Down, 15, 2, "start of the next run"},
        {Qt::Key_Down, 20, 2, "end of the next run"},   {Qt::Key_Down, 200, 2, "no more data: the edge"},
        {Qt::Key_Up, 20, 2, "back to the last run"},    {Qt::Key_End, 150, 7, "last used cell"},
        {Qt::Key_Home, 1, 1, "first cell"},             {Qt::Key_Down, 3, 1, "first cell of column 1"},
        {Qt::Key_Right, 3, 2, "a filled cell"},         {Qt::Key_Right, 3, 5, "across the gap"},
        {Qt::Key_Right, 3, 10, "the row's edge"},       {Qt::Key_Left, 3, 5, "back across"},
    };
    sheet.SetText(3, 1, QStringLiteral("左"));
    for (const auto& m : moves) {
        Press(m.key);
        ExpectOn(m.row, m.col, m.step);
    }
}

TEST_F(KeyedView, DeleteTypingAndTheFrameFollowTheKeyboard)
{
    Press(Qt::Key_End);
    Press(Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(sheet.Text(150, 7), "");
    EXPECT_EQ(sheet.Text(3, 2), "3");

    Press(Qt::Key_Home);
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
    QApplication::sendEvent(&view, &typed);
    view.CommitEdit();
    EXPECT_EQ(sheet.Text(1, 1), "9");

    // Shift extends from where the cursor was.
    view.setCurrentIndex(sheet.index(2, 1));
    Press(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.currentIndex(), sheet.index(7, 1));
    EXPECT_EQ(sheet.Selection(), (SheetBlock{3, 2, 6, 1}));

    // Only the current cell of the selection is framed.
    const QColor frame = view.palette().highlight().color().darker(150);
    const auto edge = [&](int row) {
        const QImage cell = CellImage(row, 2);
        return cell.pixelColor(1, cell.height() / 2);
    };
    EXPECT_EQ(edge(8).rgb(), frame.rgb());
    EXPECT_NE(edge(5).rgb(), frame.rgb());
}

TEST(LargeSheetView, TwentyThousandRowsKeepTheirOwnHeights)
{
    Sheet sheet(20000, 10);
    sheet.SetRowHeight(15000, 77);
    sheet.SetText(19999, 10, QStringLiteral("末行"));
    SheetView view(&sheet);
    view.resize(800, 600);
    view.show();
    view.scrollTo(sheet.index(19998, 9));
    EXPECT_EQ(view.rowHeight(14999), 77);
    EXPECT_EQ(view.rowHeight(14998), SheetLook::DefaultRowHeight);
    EXPECT_FALSE(view.viewport()->grab().isNull());
}

// The view holds spans only around the shown rows; wherever the user goes,
// the merges there must already be shown merged and the cursor kept out of
// their covered cells.
TEST(LargeSheetView, MergesFarDownAreShownMergedWhereverTheViewGoes)
{
    Sheet sheet(20000, 6);
    sheet.Merge({1, 1, 1, 6});           // a title row
    sheet.Merge({100, 5, 19880, 2});     // begins far above the last screen
    sheet.Merge({19990, 1, 11, 4});      // holds the last row's first cells
    sheet.Merge({19999, 5, 2, 2});       // holds the last cell
    sheet.SetText(19999, 5, QStringLiteral("末"));   // Ctrl+End's last used cell
    SheetView view(&sheet);
    view.resize(800, 600);
    view.show();
    view.setCurrentIndex(sheet.index(0, 0));
    EXPECT_EQ(view.columnSpan(0, 0), 6);

    view.setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(&view, &end);
    view.viewport()->grab();
    EXPECT_EQ(view.currentIndex(), sheet.index(19998, 4));
    EXPECT_EQ(view.rowSpan(19989, 0), 11);
    EXPECT_EQ(view.columnSpan(19989, 0), 4);
    EXPECT_EQ(view.rowSpan(99, 4), 19880);
    EXPECT_EQ(view.indexAt(view.visualRect(sheet.index(19995, 2)).center()), sheet.index(19989, 0));

    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    EXPECT_EQ(view.rowSpan(99, 4), 19880);
    view.verticalScrollBar()->setValue(0);
    EXPECT_EQ(view.columnSpan(0, 0), 6);
}

// Painting reads only the start of a long text; a loaded one must look the
// same as the same text written into the cell.
TEST(LargeSheetView, LongLoadedTextsAreDrawnAsWritten)
{
    const QString texts[] = {
        QStringLiteral("测量 左边桩 ").repeated(20000),
        QStringLiteral("\"引号\"\n换行\t").repeated(20000),  // saved with escapes
        QStringLiteral("\U0001F600字").repeated(30000),
    };
    Sheet written(6, 4);
    written.Merge({1, 1, 3, 2});
    written.SetWordWrap({1, 1, 6, 4}, true);
    written.SetFontSize({1, 1, 6, 4}, 70);
    for (int i = 0; i < std::ssize(texts); ++i) {
        written.SetText(1 + 2 * i, 1, texts[i]);
        written.SetText(2 + 2 * i, 4, texts[i]);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("long.grd");
    ASSERT_TRUE(SaveGridFile(written, path));
    Sheet loaded(1, 1);
    ASSERT_TRUE(LoadGridFile(loaded, path));

    const auto shown = [](Sheet& sheet) {
        SheetView view(&sheet);
        view.resize(800, 600);
        view.show();
        return view.viewport()->grab().toImage();
    };
    EXPECT_EQ(shown(loaded), shown(written));
}

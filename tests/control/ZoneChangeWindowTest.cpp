/*
 * Drives a ZoneChangeWindow through a WindowFixture: each test writes column 1 of grid rows with
 * Set, presses the buttons named 按钮1 to 按钮5 or runs their commands by name, and reads the results
 * back from columns 2 and 3 with Text. Five blocks sit under header rows 2, 6, 10, 14 and 18. Each
 * is computed downward from its first data row until a zero, empty, unreadable or too-large entry
 * ends it. Messages and tooltips the window raises are recorded in the fixture's ui, so tests
 * assert on those records. Most tests build a fresh fixture for each case, so no cell from one
 * case reaches the next.
 */
#include "control/ZoneChangeWindow.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(ZoneChangeWindow, TemplateAndButtons)
{
    // A single fixture is enough because this test only reads the template the window fills in and
    // never computes.
    WindowFixture<ZoneChangeWindow> f;
    // Each block's header row carries its input caption in column 1 and its result caption in
    // column 2, and the input caption is expected to have text style 2.
    const struct {
        int row;
        const char* input;
        const char* result;
    } headers[] = {{2, "地面点的经度L", "欲求6度带号N6"},  {6, "已知6度带号", "欲求6度带经度L6"},
                   {10, "地面点的经度L", "欲求3度带号N3"}, {14, "已知3度带号N3", "欲求地面点的经度L"},
                   {18, "国家统一坐标y", "自然坐标"}};
    EXPECT_EQ(f.Text(1, 1), "换 带 计 算");
    for (const auto& h : headers) {
        EXPECT_EQ(f.Text(h.row, 1), QString::fromUtf8(h.input));
        EXPECT_EQ(f.Text(h.row, 2), QString::fromUtf8(h.result));
        EXPECT_EQ(f.grid().Style(h.row, 1).textStyle, 2);
    }
    EXPECT_EQ(f.Text(18, 3), "转成的N6带号");
    const struct {
        const char* caption;
        QPoint at;
    } buttons[] = {{"经度转6度带号计算", {290, 54}},
                   {"6度带号转中央子午线经度计算", {294, 130}},
                   {"经度转3度带号计算", {294, 208}},
                   {"3度带号转经度计算", {294, 282}},
                   {"国家统一坐标转自然坐标计算", {420, 360}}};
    // Buttons are found by object name 按钮1 to 按钮5, index i+1, and their positions are compared
    // exactly, so moving a button in the layout breaks this check.
    for (int i = 0; i < 5; ++i) {
        auto* button = f.window->findChild<QPushButton*>(QStringLiteral("按钮%1").arg(i + 1));
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(button->text(), QString::fromUtf8(buttons[i].caption));
        EXPECT_EQ(button->pos(), buttons[i].at);
    }
}

TEST(ZoneChangeWindow, BlocksComputeAndCheckTheirRanges)
{
    // Each case writes one input into the block's first data row and reads that row's column 2.
    // The expected values give worked numbers: zone 20 yields 117.000 (20×6−3), zone 39 in block 4
    // yields 117.000 (39×3), and 120 yields 360.000. Out-of-range inputs put an error text in the
    // result cell instead of a number.
    const struct {
        int row;   // the block's first data row
        const char* button;
        const char* input;
        const char* result;
    } cases[] = {
        {3, "按钮1", "117.5", "20"},          {3, "按钮1", "359.9", "60"},
        {3, "按钮1", "360", "带号超出1-60范围"}, {7, "按钮2", "20", "117.000"},
        {7, "按钮2", "20.5", "120.000"},      {7, "按钮2", "61", "经度超出范围"},
        {7, "按钮2", "-1", "经度超出范围"},     {11, "按钮3", "117.5", "39"},
        {11, "按钮3", "360", "120"},          {11, "按钮3", "1", "0"},
        {11, "按钮3", "-3", "带号超出范围"},     {15, "按钮4", "39", "117.000"},
        {15, "按钮4", "120", "360.000"},      {15, "按钮4", "121", "经度超出范围"},
    };
    for (const auto& c : cases) {
        // A fresh fixture per case keeps an earlier case's result out of the cell being checked.
        WindowFixture<ZoneChangeWindow> f;
        f.Set(c.row, 1, c.input);
        f.window->findChild<QPushButton*>(c.button)->click();
        EXPECT_EQ(f.Text(c.row, 2), QString::fromUtf8(c.result)) << c.button << " " << c.input;
    }
}

TEST(ZoneChangeWindow, ZeroOrEmptyInputEndsTheBlock)
{
    WindowFixture<ZoneChangeWindow> f;
    // The zero in row 3 ends block 1 before row 4 is read, so row 4 stays empty even though it
    // holds a valid longitude.
    f.Set(3, 1, "0");
    f.Set(4, 1, "117.5");
    // Rows 12, 8 and 23 each sit below an empty first row, so their blocks end before reaching
    // them.
    f.Set(12, 1, "117.5");   // block 3: its first row is empty
    f.Set(8, 1, "20");       // block 2: row 7 empty
    f.Set(16, 1, "39");      // block 4: rows 16 and 17 computed after row 15
    f.Set(15, 1, "20");
    f.Set(18 + 5, 1, "20500000");   // block 5 stops at its empty first row
    // The handlers are invoked by command name through the fixture instead of through the buttons,
    // and the assertion requires each name to run.
    for (const char* command : {"OnLongitudeToZone6Clicked", "OnZone6ToMeridianClicked", "OnLongitudeToZone3Clicked",
                                "OnZone3ToMeridianClicked", "OnNationalToNaturalClicked"})
        ASSERT_TRUE(f.Run(command)) << command;
    EXPECT_EQ(f.Text(4, 2), "");
    EXPECT_EQ(f.Text(8, 2), "");
    EXPECT_EQ(f.Text(12, 2), "");
    // Zone 20 in row 15 gives 20×3 = 60.000. Because row 15 is neither zero nor empty, row 16 is
    // computed too: 39×3 = 117.000.
    EXPECT_EQ(f.Text(15, 2), "60.000");
    EXPECT_EQ(f.Text(16, 2), "117.000");
    EXPECT_EQ(f.Text(23, 2), "");
}

TEST(ZoneChangeWindow, NationalEastingSplitsIntoZoneAndNaturalEasting)
{
    // Each national easting splits into a zone taken from its leading digits and a natural easting
    // measured from 500000. For example, 20500123.456 gives zone 20 and 123.456, and 20499500
    // gives −500.000. Blanks around the value and full-width digits are accepted.
    const struct {
        const char* national;
        const char* zone;
        const char* natural;
    } cases[] = {
        {"20500123.456", "20", "123.456"},
        {"20499500", "20", "-500.000"},
        {" 38512345.678 ", "38", "12345.678"},   // blanks around it are not part of the zone
        {"３８５１２３４５．６７８", "38", "12345.678"},
    };
    // All four rows are filled from FirstNationalRow in one fixture, and the reads at 19+i assume
    // that row is 19.
    WindowFixture<ZoneChangeWindow> f;
    for (int i = 0; i < 4; ++i)
        f.Set(ZoneChangeWindow::FirstNationalRow + i, 1, QString::fromUtf8(cases[i].national));
    // Row 23 is left empty, so the run ends there and row 24 is never computed.
    f.Set(24, 1, "21500001");   // after the empty row: the run has ended
    f.window->findChild<QPushButton*>("按钮5")->click();
    for (int i = 0; i < 4; ++i) {
        // The zone goes to column 3 and the natural easting to column 2.
        EXPECT_EQ(f.Text(19 + i, 3), QString::fromUtf8(cases[i].zone));
        EXPECT_EQ(f.Text(19 + i, 2), QString::fromUtf8(cases[i].natural));
    }
    EXPECT_EQ(f.Text(24, 2), "");
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(ZoneChangeWindow, ANaturalEastingNoCellCanHoldStopsTheBlock)
{
    // Both values parse, but the natural easting they give cannot fit a cell. The block stops at
    // row 20 with one message naming that row; row 19 keeps its result and row 21 is not computed.
    for (const char* national : {"201e300", "2012345678901234567890"}) {
        WindowFixture<ZoneChangeWindow> f;
        f.Set(19, 1, "20500123.456");
        f.Set(20, 1, QString::fromUtf8(national));
        f.Set(21, 1, "20500001");
        f.window->findChild<QPushButton*>("按钮5")->click();
        ASSERT_EQ(f.ui.messages.size(), 1u) << national;
        EXPECT_EQ(f.ui.messages[0],
                  (ShownMessage{"第20行数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据", 0, "提示"}));
        EXPECT_EQ(f.Text(19, 2), "123.456");
        EXPECT_EQ(f.Text(20, 2), "");
        EXPECT_EQ(f.Text(20, 3), "") << "nothing from the row";
        EXPECT_EQ(f.Text(21, 2), "") << "the block stops there";
    }
}

TEST(ZoneChangeWindow, ACellThatIsNoNumberStopsItsBlockWithAMessage)
{
    // Each input is rejected as no number. Examples: blanks inside the digits, a letter O in place
    // of a zero, a degree sign, a comma decimal point, or a trailing character. A bare 20 in block
    // 5 is rejected as well.
    const struct {
        int row;
        const char* button;
        const char* input;
    } cases[] = {
        {20, "按钮5", "38 512 345.678"}, {20, "按钮5", "ab500010"}, {20, "按钮5", "20"},
        {20, "按钮5", "2O500000"},       {4, "按钮1", "117.5°"},    {8, "按钮2", "2O"},
        {12, "按钮3", "117,5"},          {16, "按钮4", "39号"},
    };
    for (const auto& c : cases) {
        WindowFixture<ZoneChangeWindow> f;
        // The rows above and below hold 20500001, which gives non-empty output in every block.
        // That lets the checks tell that the row above was computed and the row below was never
        // reached.
        for (int r = c.row - 1; r <= c.row + 1; ++r)
            f.Set(r, 1, r == c.row ? QString::fromUtf8(c.input) : QStringLiteral("20500001"));
        f.window->findChild<QPushButton*>(c.button)->click();
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.input;
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QStringLiteral("第%1行第1列的数字看不懂啊，请填写数字，例如 1234.567！！！").arg(c.row),
                                                  0, "提示：数字填写有问题"}));
        EXPECT_FALSE(f.Text(c.row - 1, 2).isEmpty()) << "the row above is computed";
        EXPECT_EQ(f.Text(c.row, 2), "") << c.input;
        EXPECT_EQ(f.Text(c.row, 3), "");
        EXPECT_EQ(f.Text(c.row + 1, 2), "") << "the block stops there";
        // The rejected input is left in its cell as typed.
        EXPECT_EQ(f.Text(c.row, 1), QString::fromUtf8(c.input));
    }
}

TEST(ZoneChangeWindow, FifthButtonShowsItsTipOnEveryMouseMove)
{
    WindowFixture<ZoneChangeWindow> f;
    auto* button = f.window->findChild<QPushButton*>("按钮5");
    // Two moves must record two tips, so the tip is shown on every move and not only on the first.
    for (int i = 0; i < 2; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
    }
    EXPECT_EQ(f.ui.tips, QStringList({" 注意：国家统一坐标Y必须以米为单位。", " 注意：国家统一坐标Y必须以米为单位。"}));
}

// The four menu items exist, but triggering them changes no cell, shows no message and opens no
// file dialog.
TEST(ZoneChangeWindow, FileAndEditItemsDoNothing)
{
    WindowFixture<ZoneChangeWindow> f;
    f.Set(3, 1, "117.5");
    for (const char* item : {"文件/打开", "文件/保存", "编辑/清除内容", "编辑/粘贴"}) {
        QAction* action = f.window->MenuAction(QString::fromUtf8(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    EXPECT_EQ(f.Text(3, 1), "117.5");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(f.ui.fileDialogs.empty());
}

}  // namespace

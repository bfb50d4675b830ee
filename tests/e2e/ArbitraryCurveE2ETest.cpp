/*
 * Drives ArbitraryCurveWindow end to end through script text given to RunScript. Element types one
 * element's inputs and clicks 点此计算; dump captures the sheet, whose header is row 6 and results
 * start at row 7. The tests then check the cells, the messages and sounds in the transcript, and,
 * for the drawing menu, the DXF file written under the given folder. Each run ends with a blank
 * row, and a second run appends below it.
 */
#include "drivers/standins/DrawingProgram.h"
#include "support/DrawingEntities.h"
#include "support/DxfTestReader.h"
#include "RefusedRun.h"
#include "support/ScriptSession.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Types one element into rows 3 and 5 and computes it.
QString Element(const char* start, const char* end, const char* x0, const char* y0, const char* r1, const char* r2,
                const char* interval, const char* azimuth, const char* offsets = "")
{
    // Row 3 columns 1–4 take start and end chainage, X0 and Y0; row 5 columns 1–4 take r1, r2,
    // interval and azimuth. The offsets text, e.g. "set 3 6 5\n", is typed before the click. A
    // single multi-argument arg fills %1–%9 in one pass.
    return QStringLiteral("set 3 1 %1\nset 3 2 %2\nset 3 3 %3\nset 3 4 %4\nset 5 1 %5\nset 5 2 %6\n"
                          "set 5 3 %7\nset 5 4 %8\n%9click 点此计算\n")
        .arg(start, end, x0, y0, r1, r2, interval, QString::fromUtf8(azimuth), offsets);
}

void ExpectRows(const ScriptResult& r, int firstRow, const std::vector<QStringList>& rows)
{
    // Only the columns listed in each expected row are compared, so short rows such as {"K0+105",
    // "0", "0"} leave later columns unchecked.
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int col = 0; col < rows[i].size(); ++col)
            EXPECT_EQ(r.Cell(firstRow + static_cast<int>(i), col + 1), rows[i][col])
                << "row " << firstRow + i << " col " << col + 1;
}

void ExpectBlankRow(const ScriptResult& r, int row)
{
    // Columns 1–10 must all be empty, because the row after the last stake separates one run from
    // the next.
    for (int col = 1; col <= 10; ++col)
        EXPECT_EQ(r.Cell(row, col), "") << "row " << row;
}

}  // namespace

TEST(ArbitraryCurveE2E, WorkedElements)
{
    // Circle case worked: 25 m on R=100 turns 0.25 rad, so X = 100·sin 0.25 = 24.74 and Y =
    // −100·(1 − cos 0.25) = −3.109; the azimuth 360° − 14°19′26.2″ = 345°40′33.8″. Falling case:
    // from 105 the next stake is the multiple of 20 below, 100, and X grows by 5 as chainage
    // falls. Straight case: offsets 5 and 6 give X 1005 and 994 beside each stake.
    const struct {
        const char* name;
        QString input;
        std::vector<QStringList> rows;
    } cases[] = {
        {"straight", Element("0", "50", "1000", "2000", "0", "0", "20", "90°0′0″", "set 3 6 5\nset 3 7 6\n"),
         {{"K0+0", "1000", "2000", "1005", "2000", "994", "2000", "90°0′0″", "直线段"},
          {"K0+20", "1000", "2020", "1005", "2020", "994", "2020", "90°0′0″", "直线段"},
          {"K0+40", "1000", "2040", "1005", "2040", "994", "2040", "90°0′0″", "直线段"},
          {"K0+50", "1000", "2050", "1005", "2050", "994", "2050", "90°0′0″", "直线段"}}},
        {"circle", Element("0", "50", "0", "0", "100", "100", "25", "0°0′0″"),
         {{"K0+0", "0", "0", "", "", "", "", "0°0′0″", "左圆曲线 R=100"},
          {"K0+25", "24.74", "-3.109", "", "", "", "", "345°40′33.8″", "左圆曲线 R=100"},
          {"K0+50", "47.943", "-12.242", "", "", "", "", "331°21′7.6″", "左圆曲线 R=100"}}},
        {"falling chainage", Element("105", "48", "0", "0", "0", "0", "20", "0°0′0″"),
         {{"K0+105", "0", "0"}, {"K0+100", "5", "0"}, {"K0+80", "25", "0"}, {"K0+60", "45", "0"}, {"K0+48", "57", "0"}}},
        // Empty end chainage, start Y, N, decimals and start azimuth read as 0.
        {"empty cells", Element("50", "", "0", "", "", "", "20", "°′″", "set 3 5 \nset 5 6 \n"),
         {{"K0+50", "0", "0", "", "", "", "", "0°0′0″", "直线段"},
          {"K0+40", "10", "0", "", "", "", "", "0°0′0″", "直线段"},
          {"K0+20", "30", "0", "", "", "", "", "0°0′0″", "直线段"},
          {"K0+0", "50", "0", "", "", "", "", "0°0′0″", "直线段"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the window in its own script run, so no earlier results shift the rows.
        const ScriptResult r = RunScript(QStringLiteral("open ArbitraryCurveWindow\n") + c.input + "dump\n");
        ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
        EXPECT_TRUE(r.Messages().isEmpty());
        EXPECT_EQ(r.Cell(6, 1), "里程桩号");
        ExpectRows(r, 7, c.rows);
        ExpectBlankRow(r, 7 + static_cast<int>(c.rows.size()));
    }
}

TEST(ArbitraryCurveE2E, TwoRunsAppendedWithTheirBlankRows)
{
    const QString script = QStringLiteral("open ArbitraryCurveWindow\n") +
                           Element("0", "50", "0", "0", "0", "0", "20", "90°0′0″") + "dump\n" +
                           Element("50", "80", "0", "50", "0", "0", "20", "90°0′0″") + "dump\n";
    const ScriptResult r = RunScript(script);
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // The first run uses rows 7-11 (nextRow 5); the second starts at row 7 + 5.
    ExpectRows(r, 7, {{"K0+0", "0", "0"}, {"K0+20", "0", "20"}, {"K0+40", "0", "40"}, {"K0+50", "0", "50"}});
    ExpectBlankRow(r, 11);
    ExpectRows(r, 12, {{"K0+50", "0", "50"}, {"K0+60", "0", "60"}, {"K0+80", "0", "80"}});
    ExpectBlankRow(r, 15);
    // Row 14 is the last stake of the second run; column 9 carries the element type.
    EXPECT_EQ(r.Cell(14, 9), "直线段");
}

TEST(ArbitraryCurveE2E, RefusalsLeaveTheSheet)
{
    // A negative interval of −20 must be refused with one message.
    const ScriptResult r = RunScript(QStringLiteral("open ArbitraryCurveWindow\n") +
                                     Element("0", "50", "0", "0", "0", "0", "-20", "0°0′0″") + "dump\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "里程桩间距不能为负数");
    EXPECT_EQ(r.Messages()[0].toObject()["caption"].toString(), "提示：里程桩间距有问题");
    // The header row is still empty, so nothing was written.
    EXPECT_EQ(r.Cell(6, 1), "");
    EXPECT_EQ(r.transcript["sounds"].toArray().last().toString(), "AlertSound");
}

// A straight due north on the easting 0, in two appended runs: the drawing
// has a circle and a chainage at every stake, the repeated K0+100 once.
TEST(ArbitraryCurveE2E, AStraightDueNorthIsDrawnStakeByStake)
{
    const QTemporaryDir folder;
    // Any drawing program left running is ended before the run. It is ended again before the
    // ASSERTs, so a failure cannot leave it open.
    DrawingProgram::EndRunningInstance();
    const ScriptResult r = RunScript(QStringLiteral("open ArbitraryCurveWindow\n") +
                                         Element("0", "100", "1000", "0", "0", "0", "20", "0°0′0″") +
                                         Element("100", "160", "1100", "0", "0", "0", "20", "0°0′0″") +
                                         "menu 画CAD图/用外部CAD画图显示\n",
                                     folder.path());
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_TRUE(r.Messages().isEmpty());
    const std::optional<DxfReadFile> file = ReadDxfFile(QDir(folder.path()).filePath("岚禾图形/Drawing1.dxf"));
    DrawingProgram::EndRunningInstance();
    ASSERT_TRUE(file.has_value());
    std::vector<ExpectedEntity> circles;
    // Nine stakes at 20 m from north 1000 to 1160. K0+100 ends the first run and starts the
    // second, yet only one circle and one text are expected for it.
    for (const double north : {1000, 1020, 1040, 1060, 1080, 1100, 1120, 1140, 1160})
        circles.push_back(Expect::Circle(0, north, 0.5));
    EXPECT_TRUE(SameEntities(OfType(file->entities, "CIRCLE"), circles));
    EXPECT_EQ(TextsOf(file->entities),
              (QStringList{"北", "起点处： K0+0", "K0+20", "K0+40", "K0+60", "K0+80", "K0+100", "K0+120", "K0+140",
                           "终点处： K0+160"}));
}

// Runs that would outgrow the sheet, cost hours of work or hold no number:
// the message, and the sheet as it was before the click.
TEST(ArbitraryCurveE2E, HugeInputsAreRefusedAndTheSheetStays)
{
    const struct {
        QString inputs;
        const char* message;
    } cases[] = {
        {Element("0", "100000", "0", "0", "0", "0", "0.000001", "0°0′0″"), "桩数过多"},
        {Element("0", "1000", "0", "0", "0", "0", "10", "0°0′0″", "set 3 5 20\n"), "精度取值N太大"},
        {Element("0", "1e308", "1e308", "0", "0", "0", "1e307", "0°0′0″"), "第7行数值太大"},
        {Element("0", "50", "1e300", "0", "0", "0", "20", "0°0′0″"), "第7行数值太大"},
        // Due north from just below the range: the second stake leaves it.
        {Element("0", "50", "999999999990", "0", "0", "0", "20", "0°0′0″"), "第8行数值太大"},
        {Element("1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "1e308", "°′″",
                 "set 3 5 1e308\nset 3 6 1e308\nset 3 7 1e308\nset 5 6 1e308\n"),
         "结果保留小数位数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        QString script = QStringLiteral("open ArbitraryCurveWindow\n") + c.inputs;
        // A dump before and after every click gives the helper the sheet on both sides of the
        // refused click to compare.
        script.replace(QStringLiteral("click 点此计算\n"), QStringLiteral("dump\nclick 点此计算\ndump\n"));
        ExpectRefusedWithTheSheetAsItWas(RunScript(script), c.message);
    }
}

// The start azimuth typed with the keyboard's marks is read as typed; a text
// that is no angle is refused and nothing is written.
TEST(ArbitraryCurveE2E, StartAzimuthWithKeyboardMarks)
{
    const ScriptResult typed = RunScript(QStringLiteral("open ArbitraryCurveWindow\n") +
                                         Element("0", "20", "1000", "2000", "0", "0", "20", "90°0'30\"") + "dump\n");
    ASSERT_TRUE(typed.ok) << typed.transcript["error"].toString().toStdString();
    EXPECT_TRUE(typed.Messages().isEmpty());
    // The keyboard marks ' and " come back as ′ and ″ in both result rows.
    EXPECT_EQ(typed.Cell(7, 8), "90°0′30″");
    EXPECT_EQ(typed.Cell(8, 8), "90°0′30″");

    const ScriptResult refused = RunScript(QStringLiteral("open ArbitraryCurveWindow\n") +
                                           Element("0", "20", "1000", "2000", "0", "0", "20", "九十度") + "dump\n");
    ASSERT_TRUE(refused.ok);
    ASSERT_EQ(refused.Messages().size(), 1);
    EXPECT_EQ(refused.Messages()[0].toObject()["caption"].toString(), "提示：角度填写有问题");
    EXPECT_EQ(refused.Cell(7, 1), "");
    // The refused text stays in its input cell, while row 7 stays empty.
    EXPECT_EQ(refused.Cell(5, 4), "九十度");
}

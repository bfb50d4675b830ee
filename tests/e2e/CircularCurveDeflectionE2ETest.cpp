/*
 * End-to-end checks of the circular-curve deflection window through the script runner. The inputs
 * go into row 2: the interval at column 2, the radius at 4, the curve length at 6 and the start
 * chainage at 8. One click on 点此计算 fills a table from row 3, headers first. Each stake gets a row
 * with its chainage, its chord from the start, its forward deflection and the reverse of that
 * deflection. Refusals are read from the message list, or through ExpectRefusedWithTheSheetAsItWas
 * after a valid run.
 */
#include "RefusedRun.h"
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

TEST(CircularCurveDeflectionE2E, EveryStakeKeepsItsRowAroundTheMidpoint)
{
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("CircularCurveDeflectionWindow")) + QStringLiteral("dump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // The rows fit a radius of 100 from K1+000, taking l as the arc from the start. The chord is 2
    // × 100 × sin(l / 200), so 20 m gives 19.967. The forward deflection is l / 200 rad, so 0.1
    // rad = 5°43′46.5″, and the reverse is 360° less that.
    const std::vector<QStringList> rows = {
        {"桩号", "弦长", "偏角正拨", "偏角反拨"},
        {"K1+20.000", "19.967", "5°43′46.5″", "354°16′13.5″"},
        {"曲中点K1+25.000", "24.935", "7°9′43.1″", "352°50′16.9″"},
        {"K1+40.000", "39.734", "11°27′33″", "348°32′27″"},
        {"终点K1+50.000", "49.481", "14°19′26.2″", "345°40′33.8″"},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int col = 1; col <= 4; ++col)
            EXPECT_EQ(r.Cell(3 + static_cast<int>(i), col), rows[i][col - 1]) << 3 + i << "," << col;
    // Row 8 stays empty, because the end stake is the last row.
    EXPECT_EQ(r.Cell(8, 1), "");
}

TEST(CircularCurveDeflectionE2E, AZeroIntervalIsRefused)
{
    // An interval of 0, next to a valid radius, length and start, is enough to be refused.
    const ScriptResult r = RunScript(QStringLiteral("open CircularCurveDeflectionWindow\n"
                                                    "set 2 2 0\nset 2 4 100\nset 2 6 50\nset 2 8 1000\n"
                                                    "click 点此计算\ndump\n"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "桩距和半径必须大于零");
    EXPECT_EQ(r.Messages()[0].toObject()["caption"].toString(), "请填写好已知数据");
    // The first data row stays empty on this refusal.
    EXPECT_EQ(r.Cell(4, 1), "");
}

// Tables the sheet cannot hold, or numbers beyond the computation, are
// refused with the previous table left as it was.
TEST(CircularCurveDeflectionE2E, HostileInputsAreRefused)
{
    // Each case changes the inputs after the valid setup. An arc of 1e12 at a 20 m spacing asks
    // for some 5e10 stakes. The all-1e308 case is refused at row 4, the first data row.
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"set 2 4 1e12\nset 2 6 1e12\n", "桩数过多"},
        {"set 2 2 1e308\nset 2 4 1e308\nset 2 6 1e308\nset 2 8 1e308\n", "第4行数值太大"},
        // Rows 4-6 are in range, the end row is not.
        {"set 2 8 999999999960\n", "第7行数值太大"},
        // Longer than the whole circle, and negative.
        {"set 2 4 10\nset 2 6 80\n", "第2行第6列的圆曲线弧长比整个圆周还长"},
        {"set 2 6 -50\n", "第2行第6列的圆曲线弧长不能为负数"},
    };
    // The setup uses interval 20, radius 100, length 50 and start 1000. With start 999999999960,
    // row 6 at +40 reaches 1000000000000 and still passes, while the end at +50 in row 7 does not.
    // A radius of 10 makes a circle of 2π × 10 ≈ 62.83, which is shorter than the arc of 80.
    const QString setup = QStringLiteral("open CircularCurveDeflectionWindow\n"
                                         "set 2 2 20\nset 2 4 100\nset 2 6 50\nset 2 8 1000\nclick 点此计算\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // The script dumps before and after the refused click, so the helper can compare the two
        // sheets.
        ExpectRefusedWithTheSheetAsItWas(RunScript(setup + c.change + "dump\nclick 点此计算\ndump\n"), c.message);
    }
}

// An empty curve length gives the headers alone; an empty start chainage
// counts the chainages from 0.
TEST(CircularCurveDeflectionE2E, EmptyLengthOrStartComputeAsZero)
{
    // Each case blanks one input of the worked example. The first row under the headers is then
    // either empty or K0+20.000, which is 0 plus the interval of 20.
    const struct {
        const char* change;
        const char* firstRow;
    } cases[] = {{"set 2 6 \n", ""}, {"set 2 8 \n", "K0+20.000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const ScriptResult r = RunScript(WorkedExampleScript(QStringLiteral("CircularCurveDeflectionWindow")) +
                                         c.change + "click 点此计算\ndump\n");
        ASSERT_TRUE(r.ok);
        // Neither blank input is treated as an error.
        EXPECT_TRUE(r.Messages().isEmpty());
        // The header row 3 is written in both cases.
        EXPECT_EQ(r.Cell(3, 4), "偏角反拨");
        EXPECT_EQ(r.Cell(4, 1), QString::fromUtf8(c.firstRow));
    }
}

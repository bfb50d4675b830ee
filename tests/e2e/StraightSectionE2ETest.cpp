/*
 * End-to-end checks of the straight-section window, driven as text scripts through RunScript. Each
 * script opens the window, types inputs into row 3, clicks the compute button and dumps the sheet,
 * and the ScriptResult is then read cell by cell. The first test walks chainage formatting over
 * several starts, intervals and counts, then pins one row of the worked example. The others check
 * that a negative count, or numbers too large, are refused with one message box.
 */
#include "RefusedRun.h"
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

TEST(StraightSectionE2E, StakesThroughTheScriptRunner)
{
    // Inputs stay as text because they are spliced into the script, so an empty string leaves that
    // cell blank. The chainages list every stake expected in column 1 from row 5 down, which is
    // one more than any count given (count 3 gives 4 stakes).
    const struct {
        const char* start;
        const char* interval;
        const char* count;
        std::vector<const char*> chainages;
    } cases[] = {
        {"1000", "20", "3", {"K1+000", "K1+20", "K1+40", "K1+60"}},
        {"500", "734.5", "2", {"K0+500", "K1+234.5", "K1+969"}},
        {"2005", "5", "0", {"K2+5"}},
        // Above K10 the metres keep their millimetres; below a kilometre no carry.
        {"10000", "0.125", "3", {"K10+000", "K10+0.125", "K10+0.25", "K10+0.375"}},
        {"10123.456", "1", "0", {"K10+123.456"}},
        {"12999.996", "1", "1", {"K12+999.996", "K13+0.996"}},
        // No count: a single stake at A; no interval: every stake at A.
        {"1000", "20", "", {"K1+000"}},
        {"1000", "", "2", {"K1+000", "K1+000", "K1+000"}},
    };
    for (const auto& c : cases) {
        // Row 3 takes the inputs in columns 2 to 9: two coordinates, an azimuth, the start
        // chainage, interval and count substituted here, then 5 and 6.
        const QString script = QStringLiteral("open StraightSectionWindow\n"
                                              "set 3 2 1000\nset 3 3 2000\nset 3 4 90°0′0″\n"
                                              "set 3 5 %1\nset 3 6 %2\nset 3 7 %3\nset 3 8 5\nset 3 9 6\n"
                                              "click 点此计算\ndump\n")
                                   .arg(c.start, c.interval, c.count);
        const ScriptResult r = RunScript(script);
        ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
        for (std::size_t i = 0; i < c.chainages.size(); ++i)
            EXPECT_EQ(r.Cell(5 + static_cast<int>(i), 1), QString::fromUtf8(c.chainages[i])) << c.start;
        // The row just below the last expected stake must stay blank, so a run makes no extra
        // stake; with count 3 that is row 9.
        EXPECT_EQ(r.Cell(5 + static_cast<int>(c.chainages.size()), 1), "");
    }
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("StraightSectionWindow")) + QStringLiteral("dump\n"));
    // Row 8 is the fourth stake, with its point at 1000, 2060. The 5 and 6 typed in columns 8 and
    // 9 come back as side distances, giving X 1005.000 and 994.000 on the same Y.
    const QStringList row8 = {"K1+60", "1000.000", "2060.000", "5.000", "1005.000", "2060.000", "6.000", "994.000",
                              "2060.000"};
    for (int col = 1; col <= 9; ++col)
        EXPECT_EQ(r.Cell(8, col), row8[col - 1]);
}

TEST(StraightSectionE2E, ANegativeNumberOfIntervalsIsRefused)
{
    const ScriptResult r = RunScript(QStringLiteral("open StraightSectionWindow\n"
                                                    "set 3 2 1000\nset 3 3 2000\nset 3 4 90°0′0″\nset 3 5 1000\n"
                                                    "set 3 6 20\nset 3 7 -1\n"
                                                    "click 点此计算\ndump\n"));
    // The run itself succeeds, so the refusal shows only as exactly one message box, with its text
    // and caption checked.
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "桩个数不能为负数");
    EXPECT_EQ(r.Messages()[0].toObject()["caption"].toString(), "提示：填写完整数据");
    EXPECT_EQ(r.Cell(4, 1), "");
}

// Runs that would outgrow the sheet or leave the range of numbers: the
// message, and the sheet as it was before the click.
TEST(StraightSectionE2E, HugeInputsAreRefusedAndTheSheetStays)
{
    // Each message names a result row: row 5 holds the first stake and row 7 the third. In the
    // fourth case the third stake is 999999999970 + 2 × 20 = 1000000000010 m.
    const struct {
        const char* inputs;
        const char* message;
    } cases[] = {
        {"set 3 2 1000\nset 3 3 0\nset 3 4 0°0′0″\nset 3 5 0\nset 3 6 20\nset 3 7 2147483647\n", "桩数过多"},
        {"set 3 2 1e308\nset 3 3 1e308\nset 3 4 0°0′0″\nset 3 5 1e308\nset 3 6 1e308\nset 3 7 1e308\nset 3 8 1e308\n"
         "set 3 9 1e308\n",
         "桩数过多"},
        {"set 3 2 1000\nset 3 3 0\nset 3 4 0°0′0″\nset 3 5 1e308\nset 3 6 20\nset 3 7 3\n", "第5行数值太大"},
        // The third stake's chainage passes a thousand million kilometres.
        {"set 3 2 0\nset 3 3 0\nset 3 4 0°0′0″\nset 3 5 999999999970\nset 3 6 20\nset 3 7 3\n", "第7行数值太大"},
        // A finite Y whose text would run to three hundred digits.
        {"set 3 2 0\nset 3 3 1e300\nset 3 4 0°0′0″\nset 3 5 0\nset 3 6 20\nset 3 7 3\n", "第5行数值太大"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs);
        // The script dumps before and after the click, so the helper gets both sheets along with
        // the one message.
        ExpectRefusedWithTheSheetAsItWas(
            RunScript(QStringLiteral("open StraightSectionWindow\n") + c.inputs + "dump\nclick 点此计算\ndump\n"),
            c.message);
    }
}

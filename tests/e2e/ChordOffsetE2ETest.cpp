/*
 * End-to-end checks of the chord-offset window, each driven through the script runner. Every test
 * builds a script of open, set, click and dump lines, runs it with RunScript, and reads the dumped
 * sheet and the message list from the ScriptResult. The inputs sit in column 2: the radius in row
 * 2, the chord in row 3 and the count N in row 4. The compute writes the spacing and the offsets
 * into columns 3 and 4, with the headers in row 2 above them. The refusal checks run after a valid
 * run, so the earlier table can be compared.
 */
#include "RefusedRun.h"
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

TEST(ChordOffsetE2E, OffsetsThroughTheScriptRunner)
{
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("ChordOffsetWindow")) + QStringLiteral("dump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // Row 2 holds the two headers, and the offset rows start at row 3.
    EXPECT_EQ(r.Cell(2, 3), "间距a");
    EXPECT_EQ(r.Cell(2, 4), "支距h(i)");
    // There are four rows, each at the same spacing. The offsets fall from h0 toward the chord's
    // end.
    const char* offsets[] = {"h0=2.02", "h1=1.90", "h2=1.52", "h3=0.89"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Cell(3 + i, 3), "a=5.000");
        EXPECT_EQ(r.Cell(3 + i, 4), offsets[i]);
    }
    // Row 7 stays empty, so the run writes exactly N rows.
    EXPECT_EQ(r.Cell(7, 4), "");
}

TEST(ChordOffsetE2E, ARadiusBelowHalfTheChordIsRefused)
{
    // A radius of 10 against a chord of 40 is refused, because half the chord is 20.
    const ScriptResult r = RunScript(QStringLiteral("open ChordOffsetWindow\n"
                                                    "set 2 2 10\nset 3 2 40\nset 4 2 4\nclick 按钮1\ndump\n"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "半径不能小于弦长的一半");
    // Not even the headers are written on this refusal.
    EXPECT_EQ(r.Cell(2, 3), "");
}

// N 1 after N 4: one row, nothing of the earlier table below it.
TEST(ChordOffsetE2E, AShorterRunLeavesNoRowsOfTheLongerOne)
{
    const ScriptResult r = RunScript(QStringLiteral("open ChordOffsetWindow\n"
                                                    "set 2 2 100\nset 3 2 40\nset 4 2 4\nclick 按钮1\n"
                                                    "set 4 2 1\nclick 按钮1\ndump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // With radius 100, chord 40 and N 1, a is 40 / (2 × 1) = 20. h0 is 100 − √(100² − 20²) = 100 −
    // 97.98 = 2.02. The first run, with N 4, had filled rows 3 to 6.
    EXPECT_EQ(r.Cell(3, 3), "a=20.000");
    EXPECT_EQ(r.Cell(3, 4), "h0=2.02");
    for (int row = 4; row <= 6; ++row) {
        EXPECT_EQ(r.Cell(row, 3), "") << row;
        EXPECT_EQ(r.Cell(row, 4), "") << row;
    }
    // Clearing the old rows leaves the N input in row 4, column 2, as it was typed.
    EXPECT_EQ(r.Cell(4, 2), "1");
}

TEST(ChordOffsetE2E, HostileInputsAreRefused)
{
    // Each case pairs the inputs changed after a valid run with the refusal text that the next
    // click must give.
    const struct {
        const char* change;
        const char* message;
    } cases[] = {
        {"set 4 2 2147483647\n", "桩数过多"},
        {"set 2 2 1e308\nset 3 2 1e308\nset 4 2 1e308\n", "第3行数值太大"},
        {"set 2 2 1e15\nset 3 2 2e15\n", "第3行数值太大"},
    };
    // A valid run fills the table first, so each refusal has earlier results to leave in place.
    const QString setup = QStringLiteral("open ChordOffsetWindow\nset 2 2 100\nset 3 2 40\nset 4 2 4\nclick 按钮1\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // The script dumps after the change, clicks again and dumps again, so the helper gets the
        // sheet on both sides of the refused compute.
        ExpectRefusedWithTheSheetAsItWas(RunScript(setup + c.change + "dump\nclick 按钮1\ndump\n"), c.message);
    }
}

// An empty N writes the two headers alone, and clears the rows of the last run.
TEST(ChordOffsetE2E, AnEmptyNWritesOnlyTheHeaders)
{
    // The worked example is computed first. Then N is set to an empty text and computed again.
    const ScriptResult r = RunScript(WorkedExampleScript(QStringLiteral("ChordOffsetWindow")) +
                                     "set 4 2 \nclick 按钮1\ndump\n");
    ASSERT_TRUE(r.ok);
    // An empty N raises no message.
    EXPECT_TRUE(r.Messages().isEmpty());
    EXPECT_EQ(r.Cell(2, 3), "间距a");
    EXPECT_EQ(r.Cell(2, 4), "支距h(i)");
    // Row 3 is cleared, although the worked example had filled it.
    EXPECT_EQ(r.Cell(3, 4), "");
}

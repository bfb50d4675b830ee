#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

TEST(ChordOffsetE2E, OffsetsThroughTheScriptRunner)
{
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("ChordOffsetWindow")) + QStringLiteral("dump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_EQ(r.Cell(2, 3), "间距a");
    EXPECT_EQ(r.Cell(2, 4), "支距h(i)");
    const char* offsets[] = {"h0=2.02", "h1=1.90", "h2=1.52", "h3=0.89"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Cell(3 + i, 3), "a=5.000");
        EXPECT_EQ(r.Cell(3 + i, 4), offsets[i]);
    }
    EXPECT_EQ(r.Cell(7, 4), "");
}

TEST(ChordOffsetE2E, ARadiusBelowHalfTheChordIsRefused)
{
    const ScriptResult r = RunScript(QStringLiteral("open ChordOffsetWindow\n"
                                                    "set 2 2 10\nset 3 2 40\nset 4 2 4\nclick 按钮1\ndump\n"));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "半径不能小于弦长的一半");
    EXPECT_EQ(r.Cell(2, 3), "");
}

/*
 * Runs the zone-change worked example, then enters a zone number and a longitude outside their
 * ranges and hovers over the fifth button. The test checks the computed cells, both range messages
 * and the single tip that was recorded.
 */
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

TEST(ZoneChangeE2E, ZoneExamplesAndTheFifthButtonsTip)
{
    // The worked example, then a longitude and a zone out of range.
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("ZoneChangeWindow")) +
                  QStringLiteral("set 4 1 360\nclick 按钮1\nset 16 1 121\nclick 按钮4\nhover 按钮5\ndump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_EQ(r.Cell(3, 2), "20");
    EXPECT_EQ(r.Cell(4, 2), "带号超出1-60范围");
    EXPECT_EQ(r.Cell(7, 2), "117.000");
    EXPECT_EQ(r.Cell(11, 2), "39");
    EXPECT_EQ(r.Cell(15, 2), "360.000");
    EXPECT_EQ(r.Cell(16, 2), "经度超出范围");
    EXPECT_EQ(r.Cell(19, 2), "123.456");
    EXPECT_EQ(r.Cell(19, 3), "20");
    // Hovering records the tip text in the transcript's tips.
    EXPECT_EQ(r.transcript["tips"].toArray(), QJsonArray{" 注意：国家统一坐标Y必须以米为单位。"});
}

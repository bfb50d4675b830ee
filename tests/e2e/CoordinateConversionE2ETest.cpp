#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

TEST(CoordinateConversionE2E, RoundTripThroughBothTables)
{
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("CoordinateConversionWindow")) + QStringLiteral("dump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_EQ(r.Cell(3, 6), "1061.603");
    EXPECT_EQ(r.Cell(3, 7), "2093.301");
    EXPECT_EQ(r.Cell(19, 6), "100.000");
    EXPECT_EQ(r.Cell(19, 7), "50.000");
    EXPECT_TRUE(r.Messages().isEmpty());
}

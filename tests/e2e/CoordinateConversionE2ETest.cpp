#include "support/ScriptSession.h"

#include <gtest/gtest.h>

TEST(CoordinateConversionE2E, RoundTripThroughBothTables)
{
    const ScriptResult r = RunScript(QString::fromUtf8(R"(open CoordinateConversionWindow
set 3 1 100
set 3 2 50
set 3 3 1000
set 3 4 2000
set 3 5 30
click 按钮1
set 19 1 1061.603
set 19 2 2093.301
set 19 3 1000
set 19 4 2000
set 19 5 30
click 按钮2
dump
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_EQ(r.Cell(3, 6), "1061.603");
    EXPECT_EQ(r.Cell(3, 7), "2093.301");
    EXPECT_EQ(r.Cell(19, 6), "100.000");
    EXPECT_EQ(r.Cell(19, 7), "50.000");
    EXPECT_TRUE(r.Messages().isEmpty());
}

/*
 * End-to-end checks of the coordinate conversion window, which rotates and shifts site-grid points
 * into survey coordinates. Each row of the upper table holds x, y, the origin's X and Y, and a
 * rotation in columns 1 to 5. A click on 按钮1 writes X and Y into columns 6 and 7, row by row,
 * until it meets an empty row.
 */
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <QJsonObject>
#include <gtest/gtest.h>

TEST(CoordinateConversionE2E, RoundTripThroughBothTables)
{
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("CoordinateConversionWindow")) + QStringLiteral("dump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // These fit x 100, y 50, origin 1000, 2000 and a rotation of 30°: 1000 + 100 cos 30° − 50 sin
    // 30° = 1061.603, and 2000 + 100 sin 30° + 50 cos 30° = 2093.301. Row 19 of the lower table
    // gives back 100 and 50.
    EXPECT_EQ(r.Cell(3, 6), "1061.603");
    EXPECT_EQ(r.Cell(3, 7), "2093.301");
    EXPECT_EQ(r.Cell(19, 6), "100.000");
    EXPECT_EQ(r.Cell(19, 7), "50.000");
    EXPECT_TRUE(r.Messages().isEmpty());
}

// A point on the site grid's axis is converted like any other, an empty row
// ends the run, and the rotation is read as degrees, minutes and seconds when
// it is typed so.
TEST(CoordinateConversionE2E, ZeroCoordinatesAndDmsRotation)
{
    const ScriptResult r = RunScript(QString::fromUtf8(R"(open CoordinateConversionWindow
set 3 1 0
set 3 2 50
set 3 3 1000
set 3 4 2000
set 3 5 30
set 4 1 100
set 4 2 50
set 4 3 1000
set 4 4 2000
set 4 5 30°30′0″
set 5 1 100
set 5 2 50
set 5 3 1000
set 5 4 2000
set 5 5 30.5
set 7 1 100
set 7 2 50
click 按钮1
dump
set 4 5 30°61′0″
click 按钮1
dump
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // With x at 0, only the y term moves the point: 1000 − 50 sin 30° = 975.
    EXPECT_EQ(r.DumpCell(0, 3, 6), "975.000");
    EXPECT_EQ(r.DumpCell(0, 3, 7), "2043.301");
    // 30°30′0″ and the plain 30.5 give the same 1060.786, so a plain number is read as decimal
    // degrees.
    EXPECT_EQ(r.DumpCell(0, 4, 6), "1060.786");
    EXPECT_EQ(r.DumpCell(0, 4, 7), "2093.835");
    EXPECT_EQ(r.DumpCell(0, 5, 6), "1060.786");
    EXPECT_EQ(r.DumpCell(0, 7, 6), "") << "after the empty row 6";
    EXPECT_EQ(r.DumpCell(1, 3, 6), "975.000");
    // A minute value of 61 stops the second run at row 4. Row 5, written by the first run, is
    // cleared as well.
    EXPECT_EQ(r.DumpCell(1, 4, 6), "") << "the refused rotation stops the run";
    EXPECT_EQ(r.DumpCell(1, 5, 6), "");
    EXPECT_EQ(r.DumpCell(1, 4, 5), "30°61′0″");
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "分填写得太给力了，大于60了！！！");
}

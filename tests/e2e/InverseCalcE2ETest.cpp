/*
 * Runs the inverse tool window and checks the azimuth, distance and quadrant columns (5 to 7) of
 * each computed row.
 */
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

TEST(InverseCalcE2E, FourQuadrantsAndAnAxisDirection)
{
    const ScriptResult r =
        RunScript(WorkedExampleScript(QStringLiteral("InverseCalcWindow")) + QStringLiteral("dump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    const struct {
        const char* azimuth;
        const char* distance;
        const char* quadrant;
    } rows[] = {
        {"45°0′0″", "141.421", "在第一象限"}, {"135°0′0″", "141.421", "在第二象限"},
        {"225°0′0″", "141.421", "在第三象限"}, {"315°0′0″", "141.421", "在第四象限"},
        {"90°0′0″", "100.000", "Y轴正向"},
    };
    // Each diagonal leg of 100 per axis gives 100·√2 = 141.421. A pure Y offset of 100 gives 90°
    // and names the axis instead of a quadrant.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.Cell(3 + i, 5), QString::fromUtf8(rows[i].azimuth)) << i;
        EXPECT_EQ(r.Cell(3 + i, 6), QString::fromUtf8(rows[i].distance)) << i;
        EXPECT_EQ(r.Cell(3 + i, 7), QString::fromUtf8(rows[i].quadrant)) << i;
    }
    EXPECT_TRUE(r.Messages().isEmpty());
}

// An earlier run's quadrant text and a longer run's rows do not stay beside
// the new results; a zero X is a coordinate like any other.
TEST(InverseCalcE2E, ASecondRunLeavesNoOldQuadrantOrRows)
{
    const ScriptResult r = RunScript(QString::fromUtf8(R"(open InverseCalcWindow
set 3 1 1000
set 3 2 1000
set 3 3 1100
set 3 4 1100
set 4 1 1000
set 4 2 1000
set 4 3 900
set 4 4 900
click 点此计算
dump
set 3 4 1000
set 4 1
set 4 2
set 4 3
set 4 4
set 5 1 0
set 5 2 0
set 5 3 0
set 5 4 100
click 点此计算
dump
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_EQ(r.DumpCell(0, 3, 7), "在第一象限");
    EXPECT_EQ(r.DumpCell(0, 4, 7), "在第三象限");
    // Row 3 becomes (1000, 1000) to (1100, 1000): ΔX = 100 and ΔY = 0, so the result is 0°, a
    // distance of 100.000 and an axis direction.
    EXPECT_EQ(r.DumpCell(1, 3, 5), "0°0′0″");
    EXPECT_EQ(r.DumpCell(1, 3, 6), "100.000");
    EXPECT_EQ(r.DumpCell(1, 3, 7), "X轴正向");
    for (int c = 5; c <= 7; ++c)
        EXPECT_EQ(r.DumpCell(1, 4, c), "") << "the empty row ends the run; column " << c;
    EXPECT_EQ(r.DumpCell(1, 5, 5), "") << "rows after the empty row are not computed";
    EXPECT_TRUE(r.Messages().isEmpty());
}

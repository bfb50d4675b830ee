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
        {"90°0′0″", "100.000", ""},
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r.Cell(3 + i, 5), QString::fromUtf8(rows[i].azimuth)) << i;
        EXPECT_EQ(r.Cell(3 + i, 6), QString::fromUtf8(rows[i].distance)) << i;
        EXPECT_EQ(r.Cell(3 + i, 7), QString::fromUtf8(rows[i].quadrant)) << i;
    }
    EXPECT_TRUE(r.Messages().isEmpty());
}

// A result no cell can hold with its millimetre (an overflow, or a text of
// hundreds of digits) is not written: the control tools name the row and
// write nothing from it.

#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const char* const TooLarge = "数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据";

QString TraverseWithLegs(const char* length)
{
    // The worked example's input, without its compute.
    QString script = TraverseExampleScript().remove(QStringLiteral("click 点此计算\n"));
    for (int row = 9; row <= 12; ++row)
        script += QStringLiteral("set %1 3 %2\n").arg(row).arg(QString::fromUtf8(length));
    return script + QStringLiteral("click 点此计算\n");
}

}  // namespace

TEST(ControlResultRangeE2E, TheRowIsNamedAndNothingFromItIsWritten)
{
    const struct {
        const char* tool;
        QString script;
        int row;
        std::vector<std::pair<int, int>> empty;   // result cells left empty
        std::vector<std::tuple<int, int, const char*>> kept;   // results of the rows above
    } cases[] = {
        {"forward", QString::fromUtf8(R"(open ForwardCalcWindow
set 3 1 1000
set 3 2 2000
set 3 3 100
set 3 4 30°0′0″
set 4 1 1e308
set 4 3 1e308
set 4 4 30°0′0″
click 点此计算
)"), 4, {{4, 5}, {4, 6}}, {{3, 5, "1086.603"}}},
        {"inverse", QString::fromUtf8(R"(open InverseCalcWindow
set 3 1 1000
set 3 2 1000
set 3 3 1100
set 3 4 1100
set 4 1 1
set 4 2 1
set 4 3 1e200
set 4 4 1e200
click 点此计算
)"), 4, {{4, 5}, {4, 6}, {4, 7}}, {{3, 6, "141.421"}}},
        // Worked out whole first: the run writes nothing at all.
        {"traverse", TraverseWithLegs("1e300"), 9, {{3, 5}, {9, 6}, {9, 8}, {12, 8}, {6, 6}}, {}},
        {"conversion", QString::fromUtf8(R"(open CoordinateConversionWindow
set 3 1 100
set 3 2 50
set 3 3 1000
set 3 4 2000
set 3 5 30
set 4 1 1e300
set 4 2 50
set 4 3 1000
set 4 4 2000
set 4 5 30
click 按钮1
)"), 4, {{4, 6}, {4, 7}}, {{3, 6, "1061.603"}}},
        {"zone", QString::fromUtf8(R"(open ZoneChangeWindow
set 19 1 20500123.456
set 20 1 201e300
click 按钮5
)"), 20, {{20, 2}, {20, 3}}, {{19, 2, "123.456"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        const ScriptResult r = RunScript(c.script + QStringLiteral("dump\n"));
        ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
        ASSERT_EQ(r.Messages().size(), 1);
        EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(),
                  QStringLiteral("第%1行").arg(c.row) + QString::fromUtf8(TooLarge));
        for (const auto& [row, col] : c.empty)
            EXPECT_EQ(r.Cell(row, col), "") << row << "," << col;
        for (const auto& [row, col, text] : c.kept)
            EXPECT_EQ(r.Cell(row, col), QString::fromUtf8(text)) << row << "," << col;
    }
}

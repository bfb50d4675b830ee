#include "support/ScriptSession.h"

#include <gtest/gtest.h>

TEST(ZoneChangeE2E, ZoneExamplesAndTheFifthButtonsTip)
{
    const ScriptResult r = RunScript(QString::fromUtf8(R"(open ZoneChangeWindow
set 3 1 117.5
set 4 1 360
click 按钮1
set 7 1 20
click 按钮2
set 11 1 117.5
click 按钮3
set 15 1 120
set 16 1 121
click 按钮4
set 19 1 20500123.456
click 按钮5
hover 按钮5
dump
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_EQ(r.Cell(3, 2), "20");
    EXPECT_EQ(r.Cell(4, 2), "带号超出1-60范围");
    EXPECT_EQ(r.Cell(7, 2), "117.000");
    EXPECT_EQ(r.Cell(11, 2), "39");
    EXPECT_EQ(r.Cell(15, 2), "360.000");
    EXPECT_EQ(r.Cell(16, 2), "经度超出范围");
    EXPECT_EQ(r.Cell(19, 2), "123.456");
    EXPECT_EQ(r.Cell(19, 3), "20");
    EXPECT_EQ(r.transcript["tips"].toArray(), QJsonArray{" 注意：国家统一坐标Y必须以米为单位。"});
}

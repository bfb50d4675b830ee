#include "control/ForwardCalcWindow.h"
#include "control/TraverseAdjustmentWindow.h"
#include "platform/Numbers.h"
#include "support/WindowFixture.h"
#include "toolframe/DmsText.h"

#include <gtest/gtest.h>

TEST(ParseDmsCell, ReadsDegreesMinutesSeconds)
{
    WindowFixture<ForwardCalcWindow> f;
    const struct {
        const char* text;
        double degrees;
    } cases[] = {
        {"12°34′56.7″", 12 + 34 / 60.0 + static_cast<double>(56.7f) / 3600},
        {"12 °3 4′5 6″", 12 + 34 / 60.0 + 56 / 3600.0},
        {"°′″", 0},
        {"", 0},
        {"45.5", 0},
        {"45′30″", 45 / 60.0 + 30 / 3600.0},
        {"10°60′60″", 11 + 1 / 60.0},
        {"360°0′0″", 360},
        {"-5°30′0″", -5 + 30 / 60.0},
        {"abc°x′y″", 0},
    };
    for (const auto& c : cases) {
        f.Set(5, 4, QString::fromUtf8(c.text));
        EXPECT_NEAR(CellNumber(f.window->ParseDmsCell(5, 4)), c.degrees, 1e-12) << c.text;
    }
    EXPECT_TRUE(f.ui.messages.empty());
}

TEST(ParseDmsCell, RangeMessagesReapplyTheTemplateAndGoOn)
{
    const struct {
        const char* text;
        const char* message;
        int code;
        const char* caption;
    } cases[] = {
        {"361°0′0″", "度填写得太给力了，大于360啊 写错了！！！", 1, "提示：起点切线方位角中度问题"},
        {"10°61′0″", "分填写得太给力了，大于60了！！！", 0, "提示：起点切线方位角中分有问题"},
        {"10°0′60.5″", "秒填写得太给力了，大于60了！！！", 0, "提示：起点切线方位角中秒有问题"},
    };
    for (const auto& c : cases) {
        WindowFixture<ForwardCalcWindow> f;
        f.Set(3, 4, QString::fromUtf8(c.text));
        f.window->ParseDmsCell(3, 4);
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(f.ui.messages[0], (ShownMessage{QString::fromUtf8(c.message), c.code, QString::fromUtf8(c.caption)}));
        EXPECT_EQ(f.ui.events.first(), "sound: AlertSound");
        EXPECT_EQ(f.Text(3, 4), DmsTemplate) << "the created handler wrote the template back";
    }
    // The degrees already read stay in use; later parts read the template's zeros.
    WindowFixture<ForwardCalcWindow> f;
    f.Set(3, 4, "361°30′0″");
    EXPECT_DOUBLE_EQ(CellNumber(f.window->ParseDmsCell(3, 4)), 361);
}

TEST(ParseDmsCell, TraverseWindowOnlyWarns)
{
    WindowFixture<TraverseAdjustmentWindow> f;
    f.Set(9, 3, "361°30′0″");
    EXPECT_DOUBLE_EQ(CellNumber(f.window->ParseDmsCell(9, 3)), 361.5);
    EXPECT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.Text(9, 3), "361°30′0″");
}

TEST(SplitDms, FloorAndMagnitudeMembers)
{
    const struct {
        float angle;
        bool magnitude;
        const char* text;
    } cases[] = {
        {10.99999f, false, "10°59′60″"},
        {365.5f, false, "5°30′0″"},
        {30.0f, false, "30°0′0″"},
        {12.5824166f, false, "12°34′56.7″"},
        {-0.5f, true, "0°30′0″"},
        {-1.5f, true, "1°30′0″"},
        {361.25f, true, "1°15′0″"},
    };
    for (const auto& c : cases) {
        const DmsParts parts = c.magnitude ? SplitDmsMagnitude(c.angle) : SplitDmsFloor(c.angle);
        EXPECT_EQ(DmsTextOf(parts), QString::fromUtf8(c.text)) << c.angle;
    }
}

TEST(SplitDms, WindowsKeepTheirOwnParts)
{
    WindowFixture<TraverseAdjustmentWindow> f;
    f.window->SplitDms(-1.5f);
    EXPECT_EQ(f.window->dmsParts().degrees, 1);
    EXPECT_EQ(f.window->dmsParts().minutes, 30);
    EXPECT_EQ(f.state.Dms(WindowKind::InverseCalc).minutes, 0);
}

/*
 * End-to-end checks of the composite-curve window, a transition spiral joined to a circular arc,
 * driven through the script runner. The inputs sit in row 2 at the even columns 2 to 10, and the
 * deflection angle sits in row 3, column 10. One compute click writes a two-sided table from row
 * 5: transition stakes in columns 1 to 4 and arc stakes in columns 5 to 8. The orientation angle
 * at HY goes into row 4, columns 9 and 10, and a setting-out note goes into row 14. A menu command
 * turns the written forward deflections into reverse ones.
 */
#include "RefusedRun.h"
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <gtest/gtest.h>

namespace {
QString Example()
{
    return WorkedExampleScript(QStringLiteral("CompositeCurveWindow"));
}

// The note's 356°10′49″ is 360° less the orientation angle of 3°49′11″. That angle is twice HY's
// deflection of 1°54′35.5″.
const QString Note = QStringLiteral(
    "说明：在缓圆点支仪器倒转望远镜以直缓点定向，定向角为356度10分49秒。此时0度0分0秒就是切线方向，"
    "按表拨圆曲线第一点角度，量取第一点间距，就可以进行放样。");
}  // namespace

TEST(CompositeCurveE2E, WorkedExampleCellForCell)
{
    const ScriptResult r = RunScript(Example() + "dump\n");
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // The HY row repeats the whole stake 1060 with a distance of 0, and writes its chainage
    // without decimals. On the arc side, column 7 runs from stake to stake. The deflections grow
    // as arc from HY / 600 rad, so 40 m gives 3°49′11″.
    const std::vector<QStringList> rows = {
        {"直缓点(ZH)", "1000.000", "", "", "", "1060.000", "", ""},
        {"缓和段第1点", "1020.000", "20.000", "0°12′43.9″", "圆曲线第1点", "1080.000", "20.000", "1°54′35.5″"},
        {"缓和段第2点", "1040.000", "20.000", "0°50′55.8″", "圆曲线第2点", "1100.000", "20.000", "3°49′11″"},
        {"缓和段第3点", "1060.000", "20.000", "1°54′35.5″", "曲中点(QZ)", "1108.540", "8.540", "4°38′6.8″"},
        {"缓圆点(HY)", "1060", "0", "1°54′35.5″", "", "", "", ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(r.Cell(5 + static_cast<int>(i), col), rows[i][col - 1]) << 5 + i << "," << col;
    EXPECT_EQ(r.Cell(4, 9), "缓圆点定向角");
    EXPECT_EQ(r.Cell(4, 10), "3°49′11″");
    EXPECT_EQ(r.Cell(14, 1), Note);
    // Rows 10 to 13, between the table and the note, stay empty.
    for (int row = 10; row <= 13; ++row)
        EXPECT_EQ(r.Cell(row, 1), "");
}

TEST(CompositeCurveE2E, ReverseDeflectionsFromTheMenu)
{
    const ScriptResult r = RunScript(Example() + "menu 转换成反拨角/转成反拨角\ndump\n");
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // 360° less the forward deflections as written (0°12′43.9″, 0°50′55.8″).
    EXPECT_EQ(r.Cell(6, 4), "359°47′16.1″");
    EXPECT_EQ(r.Cell(7, 4), "359°9′4.2″");
    EXPECT_EQ(r.Cell(8, 8), "355°21′53.2″");
    // Row 5 carries no deflection on either side, and it stays empty after the menu.
    EXPECT_EQ(r.Cell(5, 4), "");
    EXPECT_EQ(r.Cell(5, 8), "");
    // Neither the orientation angle nor the note is turned.
    EXPECT_EQ(r.Cell(4, 10), "3°49′11″");
    EXPECT_EQ(r.Cell(14, 1), Note);
}

TEST(CompositeCurveE2E, NonPositiveParametersAreRefused)
{
    // The replace works only if the worked-example script holds the exact line set 2 6 20. A zero
    // there refuses the run.
    const ScriptResult r = RunScript(Example().replace("set 2 6 20", "set 2 6 0") + "dump\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "曲线参数必须大于零");
    EXPECT_EQ(r.Messages()[0].toObject()["caption"].toString(), "提示");
    // No table row is written on this refusal.
    EXPECT_EQ(r.Cell(5, 1), "");
}

// A start off the whole stakes: 1060 on the transition and 1100 on the arc
// keep their rows.
TEST(CompositeCurveE2E, EveryWholeStakeFromAnAwkwardStart)
{
    // Radius 300, transition 50 and ZH at 1015 put HY at 1065. Neither end of the transition falls
    // on a whole stake.
    const ScriptResult r = RunScript(QStringLiteral("open CompositeCurveWindow\n"
                                                    "set 2 2 300\nset 2 4 50\nset 2 6 20\nset 2 8 1015\nset 2 10 20\n"
                                                    "set 3 10 23°18′0″\nclick 点此计算\ndump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    EXPECT_TRUE(r.Messages().isEmpty());
    // The first transition stake is 5 m past ZH. Its deflection is l² / (6 × 300 × 50) rad = 25 /
    // 90000 rad = 0°0′57.3″. On the arc, 1080 lies 15 m past HY, with 15 / 600 rad = 1°25′56.6″.
    const std::vector<QStringList> rows = {
        {"直缓点(ZH)", "1015.000", "", "", "", "1065.000", "", ""},
        {"缓和段第1点", "1020.000", "5.000", "0°0′57.3″", "圆曲线第1点", "1080.000", "15.000", "1°25′56.6″"},
        {"缓和段第2点", "1040.000", "20.000", "0°23′52.4″", "圆曲线第2点", "1100.000", "20.000", "3°20′32.1″"},
        {"缓和段第3点", "1060.000", "20.000", "1°17′21″", "曲中点(QZ)", "1100.999", "0.999", "3°26′15.6″"},
        {"缓圆点(HY)", "1065", "5", "1°35′29.6″", "", "", "", ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int col = 1; col <= 8; ++col)
            EXPECT_EQ(r.Cell(5 + static_cast<int>(i), col), rows[i][col - 1]) << 5 + i << "," << col;
    // HY's deflection of 1°35′29.6″, doubled, is 3°10′59.2″. 360° less that gives the 356°49′ the
    // note must state.
    EXPECT_TRUE(r.Cell(14, 1).contains("定向角为356度49分0秒"));
}

// Runs the sheet cannot hold are refused with the previous tables left as they were.
TEST(CompositeCurveE2E, RunsTooLongForTheSheetAreRefused)
{
    // A value of 2e-7 in column 6 or 10 splits the curve into hundreds of millions of stakes. Even
    // the all-1e308 inputs are refused by the stake count, not as a value too large.
    for (const char* change : {"set 2 6 2e-7\n", "set 2 10 2e-7\n",
                               "set 2 2 1e308\nset 2 4 1e308\nset 2 6 1e308\nset 2 8 1e308\nset 2 10 1e308\n"})
    {
        SCOPED_TRACE(change);
        ExpectRefusedWithTheSheetAsItWas(
            RunScript(Example() + change + "dump\nclick 点此计算\ndump\n"), "桩数过多");
    }
}

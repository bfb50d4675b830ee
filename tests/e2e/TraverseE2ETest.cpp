/*
 * End-to-end checks of the traverse-adjustment window through scripts built on
 * TraverseExampleScript. The worked example is checked cell for cell, then rerun with fewer and
 * with more stations. Dumps are kept in order in the transcript, so DumpCell picks one by index to
 * compare sheets before and after a change. The shorter run also shows that a refused angle leaves
 * everything unchanged apart from the typed cell.
 */
#include "support/ScriptSession.h"
#include "support/WorkedExamples.h"

#include <QJsonArray>
#include <gtest/gtest.h>

TEST(TraverseE2E, WorkedExampleCellForCell)
{
    const ScriptResult r = RunScript(TraverseExampleScript() + QStringLiteral("dump\n"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // Row 3 holds the angular misclosure W = 22″ and the station count n = 5, and the verdict's
    // limit follows from them: 12 × √5 = 26.833. Each correction in column 4 is −22/5 = −4.4″.
    // Rows 8 to 12 run from B to C, with X in column 8 and Y in column 9.
    const struct {
        int row;
        int col;
        const char* text;
    } cells[] = {
        {3, 4, "第一象限"}, {3, 5, "36°52′11.6″"}, {5, 4, "第一象限"}, {5, 5, "45°0′0″"}, {3, 6, "0°0′22″"},
        {3, 7, "5"}, {3, 8, "150.018"}, {3, 9, "1000.097"}, {6, 6, "1046.925"}, {6, 7, "0.018"},
        {6, 8, "0.097"}, {6, 9, "1/10627"}, {8, 4, "-0°0′4.4″"}, {12, 4, "-0°0′4.4″"},
        {9, 5, "78°41′29.8″"}, {10, 5, "105°38′28.2″"}, {11, 5, "64°21′32.1″"}, {12, 5, "78°41′22.6″"},
        {9, 6, "49.995"}, {10, 6, "-70.001"}, {11, 6, "120.013"}, {12, 6, "50.010"},
        {9, 7, "250.011"}, {10, 7, "250.020"}, {11, 7, "250.026"}, {12, 7, "250.039"},
        {8, 8, "1200.000"}, {8, 9, "1150.000"}, {9, 8, "1249.991"}, {9, 9, "1399.988"},
        {10, 8, "1179.986"}, {10, 9, "1649.984"}, {11, 8, "1299.994"}, {11, 9, "1899.985"},
        {12, 8, "1350.000"}, {12, 9, "2150.000"},
        {9, 1, "第1点"}, {10, 1, "第2点"}, {11, 1, "第3点"}, {12, 1, "已知点C"}, {13, 2, ""},
        {15, 4, "精度评定说明：恭喜你评定的导线方位角闭合差W=22.000符合一级导线（±12√n ）=26.833 的要求，"},
        {16, 4, "              导线相对闭合差符合一级导线（1/10000）的要求。"},
        {17, 4, "填表时间："}, {17, 8, "填表人："},
    };
    for (const auto& c : cells)
        EXPECT_EQ(r.Cell(c.row, c.col), QString::fromUtf8(c.text)) << c.row << "," << c.col;
    // A computation that passes raises no message box.
    EXPECT_TRUE(r.Messages().isEmpty());
}

// Four stations after the worked example's five: nothing of the old C row or
// of the old verdict rows stays below the new results. A refused angle then
// leaves the sheet as it was.
TEST(TraverseE2E, AShorterRunLeavesNoOldRowsAndARefusedAngleChangesNothing)
{
    // Clearing row 12's angle, distance and name and row 11's name cuts the stations from five to
    // four, so the computed C row moves up to row 11.
    const ScriptResult r = RunScript(TraverseExampleScript() + QStringLiteral(R"(dump
set 12 2
set 12 3
set 12 1
set 11 1
click 点此计算
dump
set 9 2 206°61′2.8″
click 点此计算
dump
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // Dump 0 is the worked example, with C in row 12 and the date line in row 17; in dump 1 the
    // date line is one row higher.
    EXPECT_EQ(r.DumpCell(0, 12, 8), "1350.000");
    EXPECT_EQ(r.DumpCell(0, 17, 4), "填表时间：");
    EXPECT_EQ(r.DumpCell(1, 3, 7), "4");
    EXPECT_EQ(r.DumpCell(1, 11, 1), "已知点C");
    for (int c = 4; c <= 9; ++c)
        EXPECT_EQ(r.DumpCell(1, 12, c), "") << "old C row, column " << c;
    EXPECT_EQ(r.DumpCell(1, 16, 4), "填表时间：");
    EXPECT_EQ(r.DumpCell(1, 17, 4), "");
    EXPECT_EQ(r.DumpCell(1, 17, 8), "");
    // Each dump's cells are [row, column, text] arrays. The refused run's dump must equal the
    // four-station dump with only cell 9,2 swapped for the typed angle.
    const QJsonArray cells1 = r.transcript["dumps"].toArray()[1].toObject()["cells"].toArray();
    const QJsonArray cells2 = r.transcript["dumps"].toArray()[2].toObject()["cells"].toArray();
    QJsonArray expected = cells1;
    for (qsizetype i = 0; i < expected.size(); ++i)
        if (expected[i].toArray()[0].toInt() == 9 && expected[i].toArray()[1].toInt() == 2)
            expected[i] = QJsonArray{9, 2, QString::fromUtf8("206°61′2.8″")};
    EXPECT_EQ(cells2, expected) << "only the typed angle differs";
    // The only message in the whole script is the refusal of 61 minutes; the four-station run
    // raises none.
    ASSERT_EQ(r.Messages().size(), 1);
    EXPECT_EQ(r.Messages()[0].toObject()["text"].toString(), "分填写得太给力了，大于60了！！！");
}

// Two more stations after the worked example's run: every station between
// B and C is named by its place, as the drawing numbers it, and C's name
// stands in C's row alone.
TEST(TraverseE2E, ALongerRunNamesEveryStationItComputes)
{
    const ScriptResult r = RunScript(TraverseExampleScript() + QStringLiteral(R"(set 12 2 180°0′0″
set 13 2 170°0′0″
set 13 3 100
set 14 2 146°18′41.8″
set 14 3 120
click 点此计算
dump
)"));
    ASSERT_TRUE(r.ok) << r.transcript["error"].toString().toStdString();
    // Three angles and two distances added in rows 12 to 14 make seven stations, and C keeps its X
    // of 1350.000.
    EXPECT_EQ(r.Cell(3, 7), "7");
    for (int row = 9; row <= 13; ++row)
        EXPECT_EQ(r.Cell(row, 1), QStringLiteral("第%1点").arg(row - 8)) << row;
    EXPECT_EQ(r.Cell(14, 1), "已知点C");
    EXPECT_EQ(r.Cell(14, 8), "1350.000");
}

#include "route/ArbitraryCurveRows.h"
#include "route/ArbitraryCurveWindow.h"
#include "platform/Numbers.h"
#include "support/RecordingCanvas.h"
#include "support/WindowFixture.h"
#include "QStringPrinting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

struct Fixture : WindowFixture<ArbitraryCurveWindow> {
    RecordingCanvas canvas{700, 400};
    Fixture() { window->UseCanvas(&canvas); }
    void Row(int row, const QString& chainage, const QString& x, const QString& y)
    {
        Set(row, 1, chainage);
        Set(row, 2, x);
        Set(row, 3, y);
    }
    // Two appended runs of a straight due east: K0+0 ... K0+50, then from
    // its end K0+50 ... K0+80, one blank row between them.
    void TwoRuns()
    {
        const int east[] = {0, 20, 40, 50};
        for (int i = 0; i < 4; ++i)
            Row(7 + i, QStringLiteral("K0+%1").arg(east[i]), "1000", QString::number(2000 + east[i]));
        const int more[] = {50, 60, 80};
        for (int i = 0; i < 3; ++i)
            Row(12 + i, QStringLiteral("K0+%1").arg(more[i]), "1000", QString::number(2000 + more[i]));
    }
    QStringList TextsOf() const
    {
        QStringList out;
        for (const CanvasCall& c : canvas.CallsOf("Text"))
            out << c.text;
        return out;
    }
};

TEST(ArbitraryCurveRows, EveryRowOfTwoCoordinatesIsAStakeButARepeatedRunStart)
{
    const struct {
        const char* name;
        std::vector<std::array<const char*, 3>> rows;  // from row 7; {"", "", ""} is a blank row
        QStringList gathered;
        size_t firstStake = 0;  // the rows' index of the first gathered one
    } cases[] = {
        {"two runs due east",
         {{"K0+0", "1000", "2000"}, {"K0+20", "1000", "2020"}, {"K0+50", "1000", "2050"}, {"", "", ""},
          {"K0+50", "1000", "2050"}, {"K0+60", "1000", "2060"}},
         {"K0+0", "K0+20", "K0+50", "K0+60"}},
        {"due north: the easting repeats in every row",
         {{"K0+0", "1000", "2000"}, {"K0+20", "1020", "2000"}, {"K0+40", "1040", "2000"}, {"K0+60", "1060", "2000"}},
         {"K0+0", "K0+20", "K0+40", "K0+60"}},
        {"stakes on the easting 0",
         {{"K0+0", "1000", "0"}, {"K0+20", "1020", "0"}, {"K0+40", "1040", "0"}},
         {"K0+0", "K0+20", "K0+40"}},
        {"an appended run from another point keeps its first stake",
         {{"K0+0", "0", "0"}, {"K0+50", "0", "50"}, {"", "", ""}, {"K0+50", "100", "50"}, {"K0+80", "100", "80"}},
         {"K0+0", "K0+50", "K0+50", "K0+80"}},
        {"a stake repeating a row two above within a run",
         {{"K0+0", "0", "0"}, {"K0+10", "10", "0"}, {"K0+0", "0", "0"}},
         {"K0+0", "K0+10", "K0+0"}},
        // The input and header rows above are never compared with: (5,3) holds the interval 20.
        {"the first rows under the inputs", {{"K0+0", "0", "20"}, {"K0+20", "0", "40"}}, {"K0+0", "K0+20"}},
        // An exported sheet read back brings the template rows along: labels,
        // input numbers between them, headers. Every other row of two numbers
        // is a stake, whatever its chainage reads.
        {"the template rows of an imported sheet",
         {{"起点桩号", "终点桩号", "起点坐标X"}, {"0", "200", "3000"}, {"起点半径", "终点半径", "里程桩间距"},
          {"0", "0", "20"}, {"里程桩号", "中桩坐标X", "中桩坐标Y"}, {"K0+0", "1000", "2000"},
          {"K0+20", "1000", "2020"}, {"K0+30", "1000", "二〇三〇"}, {"K0+40", "", "2040"}, {"K0+", "1000", "2050"},
          {"K-1+999.5", "1000", "1999.5"}},
         {"K0+0", "K0+20", "K0+", "K-1+999.5"},
         5},
        // Chainages as surveyors write them; the number reader takes
        // full-width digits and blanks around a coordinate.
        {"chainage forms and typed number forms",
         {{"K0＋100", "３０７０", " 3080.5 "}, {"AK0+000", "1000", "2000"}, {"ZK1+100", "1000", "3100"},
          {"0+020", "1000", "2020"}, {"40", "1000", "2040"}, {"K0+180.5m", "1000", "2180.5"},
          {"Ｋ0+100", "1000", "2100"}, {"ｋ0+120", "1000", "2120"}, {"", "1000", "2130"},
          {"AK0+100", "1000", "2100m"}, {"AK0+100", "1e400", "2100"}},
         {"K0＋100", "AK0+000", "ZK1+100", "0+020", "40", "K0+180.5m", "Ｋ0+100", "ｋ0+120", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.Set(4, 3, "里程桩间距");
        f.Set(5, 3, "20");
        for (size_t i = 0; i < c.rows.size(); ++i)
            f.Row(7 + static_cast<int>(i), c.rows[i][0], c.rows[i][1], c.rows[i][2]);
        const GatheredStakes g = GatherResultRows(f.grid());
        EXPECT_EQ(g.chainageTexts, c.gathered);
        ASSERT_EQ(g.points.size(), static_cast<size_t>(c.gathered.size()));
        EXPECT_EQ(g.points[0].east, CellNumber(c.rows[c.firstStake][2]));
        EXPECT_EQ(g.points[0].north, CellNumber(c.rows[c.firstStake][1]));
    }
}

// Computed straights due north and due south, one run or two appended:
// the figure plots every stake row the table holds, the repeated run start
// once, and labels each with its own chainage.
TEST(ArbitraryCurveFigure, AStraightDueNorthOrSouthPlotsEveryStake)
{
    const struct {
        const char* azimuth;
        double start, end, interval;
        bool appended;
    } cases[] = {
        {"0°0′0″", 0, 200, 20, false},   {"180°0′0″", 0, 130, 25, false}, {"0°0′0″", 1000, 1070, 10, true},
        {"180°0′0″", 195, 105, 20, true},   {"0°0′0″", 0, 1, 0.1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2 to %3").arg(c.azimuth).arg(c.start).arg(c.end).toStdString());
        Fixture f;
        const double sign = c.azimuth[0] == '0' ? 1 : -1;
        auto run = [&](double from, double to, double x0) {
            f.Set(3, 1, QString::number(from));
            f.Set(3, 2, QString::number(to));
            f.Set(3, 3, QString::number(x0));
            f.Set(3, 4, "0");
            f.Set(5, 3, QString::number(c.interval));
            f.Set(5, 4, QString::fromUtf8(c.azimuth));
            f.Run("OnComputeClicked");
        };
        run(c.start, c.end, 1000);
        const double length = std::fabs(c.end - c.start);
        if (c.appended)
            run(c.end, c.end + (c.end - c.start), 1000 + sign * length);
        QStringList chainages;
        std::vector<float> north;
        for (int r = ArbitraryCurveWindow::FirstResultRow; r < f.grid().RowCount(); ++r) {
            if (f.Text(r, 3).isEmpty())
                continue;
            if (!chainages.isEmpty() && f.Text(r - 1, 3).isEmpty() && f.Text(r, 1) == chainages.last())
                continue;  // the appended run's first stake
            chainages << f.Text(r, 1);
            north.push_back(static_cast<float>(CellNumber(f.Text(r, 2))));
        }
        ASSERT_GE(chainages.size(), 3);
        f.Run("OnDrawClicked");
        EXPECT_EQ(f.state.plot.inputVertical, north);
        EXPECT_EQ(f.state.plot.inputHorizontal, std::vector<float>(north.size(), 0.0f));
        EXPECT_EQ(f.state.arbitraryCurveResults.chainageTexts, chainages);
        EXPECT_EQ(f.TextsOf().mid(0, chainages.size()), chainages);
    }
}

TEST(ArbitraryCurveFigure, DrawsTheGatheredStakesWithTheirChainages)
{
    Fixture f;
    f.TwoRuns();
    f.Run("OnDrawClicked");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    EXPECT_EQ(f.canvas.Calls().front().op, "Clear");
    EXPECT_EQ(f.state.plot.inputHorizontal, (std::vector<float>{2000, 2020, 2040, 2050, 2060, 2080}));
    EXPECT_EQ(f.state.arbitraryCurveResults.chainageTexts.size(), 6);
    EXPECT_EQ(f.TextsOf().mid(0, 6), (QStringList{"K0+0", "K0+20", "K0+40", "K0+50", "K0+60", "K0+80"}));
}

// Nothing in row 7, or no stake among the rows (a sheet of template rows
// imported): the draw warns and leaves the canvas as it was.
TEST(ArbitraryCurveFigure, WithoutStakesDrawAndLabelWarn)
{
    Fixture f;
    f.Run("OnDrawClicked");
    f.Run("OnLabelCoordinatesClicked");
    ASSERT_EQ(f.ui.messages.size(), 2u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"还没计算出数据，不能画图呀！！！", 0, "提示:无数据可画"}));
    EXPECT_EQ(f.ui.messages[1], (ShownMessage{"还没画图呢，不能标注呀！！！", 0, "提示:无图可标"}));
    EXPECT_EQ(f.ui.sounds, (QStringList{"AlertSound", "AlertSound"}));
    EXPECT_TRUE(f.canvas.Calls().empty());

    f.ui.messages.clear();
    f.Row(7, "起点桩号", "终点桩号", "起点坐标X");
    f.Row(8, "0", "60", "3000");
    f.Row(9, "起点半径", "终点半径", "里程桩间距");
    f.Row(10, "0", "0", "20");
    f.Row(11, "里程桩号", "中桩坐标X", "中桩坐标Y");
    f.Run("OnDrawClicked");
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0], (ShownMessage{"还没计算出数据，不能画图呀！！！", 0, "提示:无数据可画"}));
    EXPECT_TRUE(f.canvas.Calls().empty());
}

TEST(ArbitraryCurveFigure, LabelsWriteTheGatheredCoordinatesAndNeverPastTheirEnd)
{
    Fixture f;
    f.TwoRuns();
    f.Run("OnDrawClicked");
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    const QStringList texts = f.TextsOf();
    ASSERT_EQ(texts.size(), 12);
    EXPECT_EQ(texts[0], "X=1000");
    EXPECT_EQ(texts[1], "Y=2000");
    EXPECT_EQ(texts[11], "Y=2080");
    // Another window's figure with more points than the gathered list.
    f.state.plot.horizontalCopy.assign(20, 100.0f);
    f.state.plot.verticalCopy.assign(20, 100.0f);
    f.canvas.ClearLog();
    f.Run("OnLabelCoordinatesClicked");
    EXPECT_EQ(f.TextsOf().size(), 12);
}

}  // namespace

// The traverse drawing on the cases the end-to-end worked example leaves out.

#include "control/TraverseAdjustmentWindow.h"
#include "support/ToolCadFixture.h"

namespace {

class TraverseCadTest : public ToolCadTest<TraverseAdjustmentWindow> {
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        SetKnownPoints();
    }
    void SetKnownPoints()
    {
        const char* known[][3] = {{"A", "1000", "1000"}, {"B", "1200", "1150"}, {"C", "1350", "2150"}, {"D", "1500", "2300"}};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 3; ++c)
                f.Set(3 + i, 1 + c, known[i][c]);
    }
    // n adjusted stations from B (row 8) to C, each with its angle text "角k".
    void SetStations(int n)
    {
        for (int k = 0; k < n; ++k) {
            const int row = TraverseAdjustmentWindow::FirstStationRow + k;
            f.Set(row, 2, QString("角%1").arg(k + 1));
            f.Set(row, 8, QString::number(1200 + 10 * k));
            f.Set(row, 9, QString::number(1150 + 100 * k));
        }
    }
};

}  // namespace

TEST_F(TraverseCadTest, OnlyIntermediateStationsGetCirclesAndNumbers)
{
    const struct {
        int stations;
        QStringList numbers;
    } cases[] = {
        {2, {}},
        {3, {"第1点"}},
        {6, {"第1点", "第2点", "第3点", "第4点"}},
    };
    int drawing = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stations);
        // A fresh window and drawing program for each case.
        DrawingProgram::EndRunningInstance();
        f.Open();
        SetKnownPoints();
        SetStations(c.stations);
        f.Run("OnExternalCadSelected");
        const std::vector<DxfReadEntity> drawn = ReadDrawing(++drawing).entities;
        const std::vector<DxfReadEntity> circles = OfType(drawn, "CIRCLE");
        ASSERT_EQ(circles.size(), static_cast<size_t>(c.numbers.size()));
        for (const DxfReadEntity& circle : circles)
            EXPECT_EQ(circle.Number(40), 5);
        // Two known directions and one leg less than stations.
        EXPECT_EQ(OfType(drawn, "LINE").size(), static_cast<size_t>(2 + c.stations - 1));
        QStringList texts = TextsOf(drawn);
        texts.removeIf([](const QString& t) { return !t.startsWith("第"); });
        EXPECT_EQ(texts, c.numbers);
        EXPECT_EQ(TextsOf(drawn).filter("角").size(), c.stations);
    }
}

// Without a compute there is nothing to join: no leg from (0, 0).
TEST_F(TraverseCadTest, BeforeAComputeOnlyTheKnownPointsAndTheNorthMarkAtBAreDrawn)
{
    f.Set(8, 2, "角1");
    f.Run("OnExternalCadSelected");
    EXPECT_EQ(f.ui.sounds, QStringList{"ClickSound"});
    const std::vector<DxfReadEntity> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 4u * 2 + 2 + 2);
    EXPECT_TRUE(SameEntities({drawn.end() - 2, drawn.end()},
                             {Expect::Text("北", 1145, 1202, 2),
                              Expect::Polyline({{1143, 1202}, {1143, 1207}, {1142, 1205}, {1143, 1207}, {1144, 1205}})}));
}

// The known points and the adjusted stations are read as the compute reads
// cells before anything is drawn; an empty known coordinate is 0.
TEST_F(TraverseCadTest, ACellThatIsNoNumberIsNamedAndNothingIsDrawn)
{
    const struct {
        int row;
        int col;
        const char* text;
    } cases[] = {{4, 3, "1150abc"}, {10, 8, "1220.0.0"}};
    for (const auto& c : cases) {
        DrawingProgram::EndRunningInstance();
        f.Open();
        f.ui.messages.clear();
        SetKnownPoints();
        SetStations(4);
        f.Set(c.row, c.col, c.text);
        f.Run("OnExternalCadSelected");
        ASSERT_EQ(f.ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(f.ui.messages[0].text,
                  QStringLiteral("第%1行第%2列的数字看不懂啊，请填写数字，例如 1234.567！！！").arg(c.row).arg(c.col));
        EXPECT_FALSE(DrawingWritten());
    }
}

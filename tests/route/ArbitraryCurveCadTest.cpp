// The alignment table's drawing and coordinate texts on the cases the
// end-to-end worked example leaves out.

#include "drivers/standins/xlsx/XlsxWriter.h"
#include "route/ArbitraryCurveWindow.h"
#include "support/ToolCadFixture.h"
#include "SpreadsheetFixture.h"

#include <array>

namespace {

class ArbitraryCurveCadTest : public ToolCadTest<ArbitraryCurveWindow> {
protected:
    // Result rows from row 7, each (chainage, X, Y).
    void SetResults(const std::vector<std::array<const char*, 3>>& rows)
    {
        for (size_t k = 0; k < rows.size(); ++k)
            for (int c = 0; c < 3; ++c)
                f.Set(ArbitraryCurveWindow::FirstResultRow + static_cast<int>(k), c + 1, rows[k][c]);
    }
};

}  // namespace

// The table's polyline is there too, a single point.
TEST_F(ArbitraryCurveCadTest, ASinglePointIsBothStartAndEnd)
{
    SetResults({{"K0+0", "1000", "2000"}});
    f.Run("OnExternalCadSelected");
    EXPECT_TRUE(f.ui.messages.empty());
    EXPECT_TRUE(SameEntities(Drawn(), {
                                          Expect::Polyline({{2000, 1000}}),
                                          Expect::Circle(2000, 1000, 0.5),
                                          Expect::Text("北", 1995, 1002, 8),
                                          Expect::Text("起点处： K0+0", 2000.4, 1000.4, 2),
                                          Expect::Polyline({{1993, 1002}, {1993, 1007}, {1992, 1005}, {1993, 1007}, {1994, 1005}}),
                                          Expect::Text("终点处： K0+0", 2000.4, 1000.4, 2),
                                      }));
}

// A row whose Y is 0 is a stake like any other: drawn, listed and labelled.
TEST_F(ArbitraryCurveCadTest, RowsOnTheEasting0AreDrawn)
{
    SetResults({{"K0+0", "1000", "2000"}, {"K0+20", "1000", "0"}, {"K0+40", "1000", "2040"}});
    f.Run("OnExternalCadSelected");
    EXPECT_EQ(f.state.arbitraryCurveResults.chainageTexts, (QStringList{"K0+0", "K0+20", "K0+40"}));
    const std::vector<DxfReadEntity> drawn = Drawn();
    EXPECT_TRUE(SameEntities(OfType(drawn, "CIRCLE"), {Expect::Circle(2000, 1000, 0.5), Expect::Circle(0, 1000, 0.5),
                                                        Expect::Circle(2040, 1000, 0.5)}));
    f.Run("OnCadLabelCoordinatesSelected");
    EXPECT_EQ(TextsOf(Drawn()).mid(TextsOf(drawn).size()),
              (QStringList{"X=1000", "Y=2000", "X=1000", "Y=0", "X=1000", "Y=2040"}));
    EXPECT_EQ(f.ui.sounds, (QStringList{"ClickSound", "ClickSound"}));
}

// Without a result in row 7, or with rows of which none is a stake (a sheet
// of template rows imported), nothing is drawn and no drawing is started.
TEST_F(ArbitraryCurveCadTest, WithoutStakesTheCommandsWarnAndDrawNothing)
{
    const std::vector<std::array<const char*, 3>> templateRows = {
        {"起点桩号", "终点桩号", "起点坐标X"}, {"0", "60", "3000"}, {"起点半径", "终点半径", "里程桩间距"},
        {"0", "0", "20"}, {"里程桩号", "中桩坐标X", "中桩坐标Y"}};
    const struct {
        const char* command;
        const char* text;
        const char* caption;
    } cases[] = {
        {"OnExternalCadSelected", "还没计算出数据，不能画图呀！！！", "提示:无数据可画"},
        {"OnCadLabelCoordinatesSelected", "还没画图呢，不能标注呀！！！", "提示:无图可标"},
    };
    for (const bool imported : {false, true}) {
        if (imported)
            SetResults(templateRows);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.command) + (imported ? ", template rows" : ", empty"));
            RunWarned(c.command, c.text, c.caption);
            EXPECT_TRUE(f.state.cadObjectSlots.application.IsEmpty());
        }
    }
    EXPECT_TRUE(WrittenStandinFiles().filter(folder.path()).isEmpty());
}

// The drawing connects once for the polyline and again before every point.
TEST_F(ArbitraryCurveCadTest, WithoutTheDrawingProgramEveryConnectFails)
{
    DrawingProgram::Unregister();
    SetResults({{"K0+0", "1000", "2000"}, {"K0+20", "1000", "2020"}, {"K0+40", "1000", "2040"}});
    f.Run("OnExternalCadSelected");
    EXPECT_EQ(MessageTexts().count("运行CAD程序失败！"), 4);
    EXPECT_EQ(MessageTexts().count("您的系统未安装AUTOCAD软件！"), 4);
    EXPECT_TRUE(WrittenStandinFiles().filter(folder.path()).isEmpty());
}

// A workbook whose stakes are written as surveyors write them, below the
// template rows an export brings (labels, inputs, headers): after the
// import every stake is drawn, a circle each, labelled with its own text.
TEST_F(ArbitraryCurveCadTest, EveryImportedStakeIsDrawnWhateverItsChainageReads)
{
    const std::vector<std::array<const char*, 3>> templateRows = {
        {"起点桩号", "终点桩号", "起点坐标X"}, {"0", "200", "3000"}, {"起点半径", "终点半径", "里程桩间距"},
        {"0", "0", "20"}, {"里程桩号", "中桩坐标X", "中桩坐标Y"}};
    const char* const chainages[] = {"0+000", "0+020", "40", "K0+060", "K0+080.5m", "Ｋ0+100",
                                     "ｋ0+120", "K0＋140", "AK0+160", "１８０", "200"};
    SpreadsheetFixture spreadsheet;
    SetStandinMessages(&f.ui);
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    for (int r = 1; r <= int(templateRows.size()); ++r)
        for (int c = 1; c <= 3; ++c)
            book.sheets[0].SetText(r, c, templateRows[r - 1][c - 1]);
    const int firstStake = int(templateRows.size()) + 1;
    for (int k = 0; k < int(std::size(chainages)); ++k) {
        book.sheets[0].SetText(firstStake + k, 1, chainages[k]);
        book.sheets[0].SetText(firstStake + k, 2, "3000");
        book.sheets[0].SetText(firstStake + k, 3, QString::number(5000 + 20 * k));
    }
    const QString path = spreadsheet.dir.filePath("stakes.xlsx");
    ASSERT_TRUE(WriteXlsx(book, path));
    f.ui.AnswerNextFileDialog(path);
    f.Run("OnImportFromExcelSelected");
    f.Run("OnExternalCadSelected");
    SetStandinMessages(nullptr);
    EXPECT_TRUE(MessageTexts().isEmpty()) << MessageTexts().join(" | ").toStdString();

    const std::vector<DxfReadEntity> drawn = Drawn();
    std::vector<ExpectedEntity> circles;
    QStringList labels = {"北", QStringLiteral("起点处： ") + chainages[0]};
    for (int k = 0; k < int(std::size(chainages)); ++k) {
        circles.push_back(Expect::Circle(5000 + 20 * k, 3000, 0.5));
        if (k > 0 && k + 1 < int(std::size(chainages)))
            labels << chainages[k];
    }
    labels << QStringLiteral("终点处： ") + chainages[std::size(chainages) - 1];
    EXPECT_TRUE(SameEntities(OfType(drawn, "CIRCLE"), circles));
    EXPECT_EQ(TextsOf(drawn), labels);
}

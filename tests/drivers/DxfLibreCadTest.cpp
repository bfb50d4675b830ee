// The drawings open in a real CAD reader: LibreCAD renders them to PDF and
// the page carries ink exactly where the drawing has entities.

#include "support/CadTestFixture.h"
#include "support/LibreCadPage.h"
#include "drivers/CadDriver.h"
#include "platform/Numbers.h"
#include "platform/ScriptedUi.h"

#include <functional>

namespace {

class LibreCadTest : public DrawingProgramFixture {
protected:
    void SetUp() override
    {
        DrawingProgramFixture::SetUp();
        // LibreCadMissing names whatever LibreCAD rendering lacks on this machine; the test stops
        // here when it is not empty.
        const QString missing = LibreCadMissing();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
    }

    // Draws one drawing through the driver and returns the dark pixels of
    // LibreCAD's page, or -1 when it could not be rendered.
    int InkOf(const QString& name, const std::function<void(const CadModelSpaceWriter&)>& draw)
    {
        // Ending the running instance first gives each drawing its own file, which
        // WrittenStandinFiles().last() then names.
        DrawingProgram::EndRunningInstance();
        cad.application.ConnectOrStart(ui, std::nullopt, true, true);
        draw(cad.modelSpace);
        cad.application.ZoomExtents();
        // Any message means a driver step failed, and then the ink count would not reflect the
        // drawing.
        EXPECT_TRUE(ui.messages.empty());
        return LibreCadInk(WrittenStandinFiles().last(), QDir(folder.path()).filePath(name));
    }

    ScriptedUi ui;
    CadDriver cad;
};

}  // namespace

TEST_F(LibreCadTest, RendersLinesCirclesArcsAndPolylines)
{
    struct Case {
        const char* name;
        std::function<void(const CadModelSpaceWriter&)> draw;
    };
    const Case cases[] = {
        {"line", [&](const CadModelSpaceWriter& ms) { ms.AddLine(ui, {2000, 1000, 0}, {2050, 1086.6, 0}); }},
        {"circle", [&](const CadModelSpaceWriter& ms) { ms.AddCircle(ui, CadPointVariant({2000, 1000, 0}), 5); }},
        {"arc", [&](const CadModelSpaceWriter& ms) { ms.AddArc(ui, CadPoint{10, 20, 0}, 50, 0, Pi / 2); }},
        {"polyline", [&](const CadModelSpaceWriter& ms) {
             ms.AddPolyline(ui, {{-5.5, -3.5, 0}, {5.5, -3.5, 0}, {0, 5.5, 0}, {-5.5, -3.5, 0}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // More than 20 dark pixels counts as drawn, while the empty drawing must leave none at
        // all.
        EXPECT_GT(InkOf(c.name, c.draw), 20);
    }
    EXPECT_EQ(InkOf("empty", [](const CadModelSpaceWriter&) {}), 0);
}

TEST_F(LibreCadTest, ReadsChineseTextsWithTheFigure)
{
    EXPECT_GT(InkOf("texts", [&](const CadModelSpaceWriter& ms) {
                  ms.AddText(ui, "起点处： K0+000", CadPoint{0.4, 0.4, 0}, 2);
                  ms.AddText(ui, "偏角为各点与本线之夹角", CadPoint{0, 10, 0}, 2);
                  ms.AddLine(ui, {0, 0, 0}, {40, 20, 0});
              }),
              20);
    // Beyond ink, the written file is parsed to check that both Chinese texts kept their
    // characters and their order.
    const DxfReadFile file = ReadDxfFile(WrittenStandinFiles().last()).value();
    ASSERT_EQ(file.entities.size(), 3u);
    EXPECT_EQ(file.entities[0].Text(), "起点处： K0+000");
    EXPECT_EQ(file.entities[1].Text(), "偏角为各点与本线之夹角");
}

// The drawings open in a real CAD reader: LibreCAD renders them to PDF and
// the page carries ink exactly where the drawing has entities.

#include "support/CadTestFixture.h"
#include "drivers/CadDriver.h"
#include "platform/Numbers.h"
#include "platform/ScriptedUi.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

namespace {

class LibreCadTest : public DrawingProgramFixture {
protected:
    void SetUp() override
    {
        DrawingProgramFixture::SetUp();
        if (QStandardPaths::findExecutable("librecad").isEmpty())
            GTEST_SKIP() << "LibreCAD is not installed (Debian package librecad)";
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "pdftoppm is not installed (Debian package poppler-utils)";
    }

    // Runs a tool with a guard: a reader stuck on a dialog fails the test.
    bool Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", folder.path());
        process.setProcessEnvironment(env);
        process.start(program, arguments);
        if (!process.waitForFinished(120000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << program.toStdString() << " did not finish";
            return false;
        }
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Draws one drawing through the driver and returns the dark pixels of
    // LibreCAD's page, or -1 when it could not be rendered.
    int InkOf(const QString& name, const std::function<void(const CadModelSpaceWriter&)>& draw)
    {
        DrawingProgram::EndRunningInstance();
        cad.application.ConnectOrStart(ui, std::nullopt, true, true);
        draw(cad.modelSpace);
        cad.application.ZoomExtents();
        EXPECT_TRUE(ui.messages.empty());
        const QString dxf = DrawingProgram::WrittenFiles().last();
        // dxf2pdf names the page after the drawing, in the target folder.
        const QDir pages(QDir(folder.path()).filePath(name));
        pages.mkpath(".");
        const QString pdf = pages.filePath(QFileInfo(dxf).completeBaseName() + ".pdf");
        const QString png = pages.filePath("page");
        if (!Run("librecad", {"dxf2pdf", "-a", "-t", pages.path(), dxf}) ||
            !Run("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, png}))
            return -1;
        const QImage page(png + ".png");
        if (page.isNull())
            return -1;
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        return ink;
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
    const DxfReadFile file = ReadDxfFile(DrawingProgram::WrittenFiles().last()).value();
    ASSERT_EQ(file.entities.size(), 3u);
    EXPECT_EQ(file.entities[0].Text(), "起点处： K0+000");
    EXPECT_EQ(file.entities[1].Text(), "偏角为各点与本线之夹角");
}

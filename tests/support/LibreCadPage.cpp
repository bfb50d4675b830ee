/*
 * Measures how much LibreCAD actually draws of a DXF file: librecad's dxf2pdf writes a PDF page,
 * pdftoppm rasterises it at 40 dpi into one PNG, and the dark pixels of that picture are counted.
 * Each tool runs offscreen under a guard that fails the test on a timeout or a nonzero exit.
 */
#include "support/LibreCadPage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Runs a tool with a guard: a reader stuck on a dialog fails the test.
bool Run(const QString& program, const QStringList& arguments, const QString& runtimeFolder)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", runtimeFolder);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return false;
    }
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The result is also false when the tool crashed, since the exit code alone says nothing about
    // a crash.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

QString LibreCadMissing()
{
    if (QStandardPaths::findExecutable("librecad").isEmpty())
        return "LibreCAD is not installed (Debian package librecad)";
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
        return "pdftoppm is not installed (Debian package poppler-utils)";
    return {};
}

int LibreCadInk(const QString& dxf, const QString& pageFolder)
{
    const QDir pages(pageFolder);
    pages.mkpath(".");
    // dxf2pdf names the page after the drawing, in the target folder.
    const QString pdf = pages.filePath(QFileInfo(dxf).completeBaseName() + ".pdf");
    // With -singlefile, pdftoppm appends ".png" to this prefix itself, giving page.png in the page
    // folder.
    const QString png = pages.filePath("page");
    // The second tool runs only when the first succeeded, and a failure of either returns -1.
    if (!Run("librecad", {"dxf2pdf", "-a", "-t", pages.path(), dxf}, pages.path()) ||
        !Run("pdftoppm", {"-r", "40", "-png", "-singlefile", pdf, png}, pages.path()))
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

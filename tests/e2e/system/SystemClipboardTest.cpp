// The grid's block copy and paste on the real X clipboard, read and written
// by another program (xclip) as a spreadsheet would. Run on a private Xvfb
// by with-xvfb.sh.
#include "control/ForwardCalcWindow.h"
#include "platform/QtUi.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"

#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Scripted answers, but the clipboard is the system's.
struct SystemClipboardUi : ScriptedUi {
    QString ClipboardText() override { return system.ClipboardText(); }
    void SetClipboardText(const QString& text) override { system.SetClipboardText(text); }
    QtUi system;
};

// Runs xclip while this program keeps answering the X server, which it must
// do for another program to read what it owns.
QString Xclip(const QStringList& args, const QString& input = {})
{
    QProcess xclip;
    QEventLoop loop;
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!input.isNull()) {
        // xclip stays behind to serve the text: it must not hold our pipes.
        xclip.setStandardOutputFile(QProcess::nullDevice());
        xclip.setStandardErrorFile(QProcess::nullDevice());
    }
    xclip.start(QStringLiteral("xclip"), QStringList{"-selection", "clipboard"} + args);
    if (!input.isNull()) {
        xclip.write(input.toUtf8());
        xclip.closeWriteChannel();
    }
    loop.exec();
    return QString::fromUtf8(xclip.readAllStandardOutput());
}
}  // namespace

TEST(SystemClipboard, BlocksTravelToAndFromOtherPrograms)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ProgramState state;
    SystemClipboardUi ui;
    ForwardCalcWindow window(state, ui);
    window.Create();
    Sheet& grid = window.Grid();
    const char* block[3][2] = {{"1000", "2000"}, {"1100", "2100.5"}, {"1200", "30°0′0″"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            grid.SetText(3 + r, 3 + c, QString::fromUtf8(block[r][c]));

    grid.SetSelection({3, 3, 3, 2});
    window.RunCommand("OnCopySelected");
    EXPECT_EQ(Xclip({"-o"}), QString::fromUtf8("1000\t2000\n1100\t2100.5\n1200\t30°0′0″"));

    grid.SetSelection({10, 1, 1, 1});
    window.RunCommand("OnPasteSelected");
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(grid.Text(10 + r, 1 + c), QString::fromUtf8(block[r][c])) << r << "," << c;

    // Rows a spreadsheet put there, with its line ends.
    Xclip({"-i"}, QStringLiteral("7.5\t8.5\r\n9.5\t10.5\r\n"));
    // The program hears that it lost the clipboard only through its event loop.
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().startsWith(u"7.5"), 10000);
    grid.SetSelection({20, 2, 2, 2});
    window.RunCommand("OnPasteSelected");
    EXPECT_EQ(grid.Text(20, 2), "7.5");
    EXPECT_EQ(grid.Text(20, 3), "8.5");
    EXPECT_EQ(grid.Text(21, 2), "9.5");
    EXPECT_EQ(grid.Text(21, 3), "10.5");
    EXPECT_EQ(grid.Text(22, 2), "");
}

#include "shell/ProgramEntry.h"

#include "drivers/standins/DrawingProgram.h"
#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/Standins.h"
#include "platform/GuardedApplication.h"
#include "platform/PictureIcon.h"
#include "platform/PooledThreads.h"
#include "platform/QtUi.h"
#include "shell/MainWindow.h"
#include "toolframe/OutOfMemory.h"
#include "toolframe/ProgramState.h"

#include <QApplication>
#include <QFont>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int InitGlobals(ProgramState& state)
{
    // The records are the state's members, built in declaration order when
    // it is constructed; nothing here can fail.
    Q_UNUSED(state);
    return 0;
}

void ReleaseGlobals(ProgramState& state)
{
    ReleaseProgramState(state);
}

void StartupRoutine() {}

int RunStartupRoutine()
{
    StartupRoutine();
    return 0;
}

void SetApplicationFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    QApplication::setFont(font);
}

void SetApplicationIcon()
{
    std::vector<IconPicture> pictures;
    for (int size : {48, 64, 128, 256})
        pictures.push_back({QSize(size, size), QStringLiteral(":/icons/lanhe-%1.png").arg(size)});
    QApplication::setWindowIcon(PictureIcon(std::move(pictures), "PNG"));
}

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

void StartImageThreads(Ui* ui)
{
    static const bool started = StartPooledThreads();
    if (started)
        return;
    // A pooled thread that never started would hang the first large image
    // and the exit; the launcher holds nothing the user could lose.
    std::fputs("内存不足，程序无法继续！\n", stderr);
    if (ui)
        RunWithinMemory(*ui, [ui] {
            ui->Message(QStringLiteral("内存不足，程序无法继续！"), MessageCode::Error, QStringLiteral("错误"));
        });
    std::_Exit(1);
}

int ProgramEntry(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lanhe"));
    SetApplicationFont();
    SetApplicationIcon();
    InstallQtTranslations();

    ProgramState state;
    InitGlobals(state);
    struct ExitCleanUp {
        ProgramState& state;
        ~ExitCleanUp() { ReleaseGlobals(state); }
    } cleanUp{state};
    RegisterStandinPrograms();
    // Only the real program shows written drawings and workbooks on the desktop.
    DrawingProgram::SetOpeningFilesAllowed(true);
    SpreadsheetProgram::SetOpeningFilesAllowed(true);
    RunStartupRoutine();

    QtUi ui;
    SetStandinMessages(&ui);
    MainWindow launcher(state, ui);
    launcher.OnCreated();
    launcher.show();
    const int exitCode = app.exec();
    SetStandinMessages(nullptr);
    return exitCode;
}

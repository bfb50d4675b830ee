// lanhe-script [--output DIR] [--program-dir DIR] [--screen WxH] [SCRIPT]
// Runs the program offscreen from a script (a file, or standard input) and
// prints the JSON transcript. Exit code 0, or 1 when a line failed.

#include "ScriptRunner.h"
#include "platform/GuardedApplication.h"
#include "platform/QtUi.h"
#include "shell/ProgramEntry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>
#include <new>

// Sets up an offscreen application unless the caller chose another platform. It turns the options
// into ScriptOptions, reads the script, runs it and prints the transcript. The exit code is 0 on
// success, 1 when a line or the transcript failed, and 2 when the named script file cannot be
// read.
int main(int argc, char** argv)
{
    IgnoreFileSizeSignal();
    // The variable is set only when empty, so a platform chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    GuardedApplication app(argc, argv);
    StartImageThreads();
    QApplication::setApplicationName(QStringLiteral("lanhe"));
    SetApplicationFont();
    InstallQtTranslations();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"output", "Folder the drawing and spreadsheet programs write to.", "dir"});
    parser.addOption({"program-dir", "The program's directory.", "dir"});
    parser.addOption({"screen", "Screen size, WxH.", "size", "1024x768"});
    parser.addPositionalArgument("script", "Script file; standard input when missing.");
    parser.process(app);

    ScriptOptions options;
    options.outputFolder = parser.value("output");
    options.programDirectory = parser.isSet("program-dir") ? parser.value("program-dir")
                                                           : QCoreApplication::applicationDirPath();
    // "800x600" gives 800 and 600. A value without exactly one 'x' keeps the 1024x768 defaults,
    // and a non-numeric part becomes 0 through toInt.
    const QStringList size = parser.value("screen").split(QLatin1Char('x'));
    if (size.size() == 2) {
        options.screenWidth = size[0].toInt();
        options.screenHeight = size[1].toInt();
    }

    QFile file;
    // Without a positional argument the script is read from standard input.
    if (parser.positionalArguments().isEmpty()) {
        file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(parser.positionalArguments().first());
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            return 2;
        }
    }
    const QString script = QString::fromUtf8(file.readAll());

    ScriptRunner runner(options);
    bool ok = runner.Run(script);
    QByteArray transcript;
    // Serialising a large transcript can run out of memory. The retry drops the dumps and
    // pictures, prints compact JSON and makes the exit code 1.
    try {
        transcript = QJsonDocument(runner.Transcript()).toJson(QJsonDocument::Indented);
    } catch (const std::bad_alloc&) {
        runner.DropDumps();
        transcript = QJsonDocument(runner.Transcript()).toJson(QJsonDocument::Compact);
        ok = false;
    }
    std::fputs(transcript.constData(), stdout);
    return ok ? 0 : 1;
}

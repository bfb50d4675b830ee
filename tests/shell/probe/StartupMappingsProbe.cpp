// The program as the start-up benchmark runs it, ending once the launcher is
// shown and idle; on the way out it prints the path of every file the
// process has mapped, one a line, for the start-up test to look through.
#include "QuitWhenIdle.h"
#include "shell/ProgramEntry.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

#include <cstdio>

namespace {

void PrintMappedFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return;
    QSet<QByteArray> printed;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0)
            continue;
        const QByteArray file = line.mid(path);
        if (!printed.contains(file)) {
            printed.insert(file);
            std::printf("%s\n", file.constData());
        }
    }
    std::fflush(stdout);
}

// Still inside the event loop's end: nothing is unloaded yet.
void PrintMappedFilesAtQuit()
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, PrintMappedFiles);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(PrintMappedFilesAtQuit)

int main(int argc, char** argv)
{
    return ProgramEntry(argc, argv);
}

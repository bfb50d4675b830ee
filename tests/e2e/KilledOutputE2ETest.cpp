// The program killed at any moment of a large export or drawing: every
// folder it writes to holds what it held before, or the finished file.
#include "drivers/standins/xlsx/XlsxReader.h"
#include "support/KillSeed.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// 20,001 stakes: a 20,004-row export and a drawing of some 60,000 entities.
const char* const LargeStraightSection = R"(open StraightSectionWindow
set 3 2 1000
set 3 3 2000
set 3 4 90°0′0″
set 3 5 1000
set 3 6 20
set 3 7 20000
set 3 8 5
set 3 9 6
click 点此计算
menu 输出到Execl/输出Execl
menu 画图/外部CAD画图
)";

struct ScriptRun {
    QTemporaryDir output;
    QTemporaryDir temporary;
    QTemporaryDir scriptFolder;
    QProcess script;

    void Start()
    {
        const QString path = scriptFolder.filePath(QStringLiteral("large.script"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(LargeStraightSection);
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        // Qt's fallback runtime folder lies in TMPDIR: the watched folder
        // holds only what the program writes there itself.
        if (!environment.contains(QStringLiteral("XDG_RUNTIME_DIR")))
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scriptFolder.path());
        script.setProcessEnvironment(environment);
        script.setStandardOutputFile(QProcess::nullDevice());
        script.setStandardErrorFile(QProcess::nullDevice());
        script.start(QStringLiteral(LANHE_SCRIPT_BINARY), {QStringLiteral("--output"), output.path(), path});
        ASSERT_TRUE(script.waitForStarted());
    }
};

// Every entry below the folder, hidden ones included.
QStringList Entries(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(folder.size());
    entries.sort();
    return entries;
}

// A file the run left is whole: the workbook reads back with every row, the
// drawing ends with its end-of-file marker.
std::string Unfinished(const QString& output)
{
    for (const QString& entry : Entries(output)) {
        const QString path = output + entry;
        if (QFileInfo(path).isDir())
            continue;
        if (entry.endsWith(QStringLiteral(".xlsx"))) {
            const std::optional<SpreadsheetWorkbook> book = ReadXlsx(path);
            if (!book || book->sheets[0].cells.rbegin()->first.first != 20004)
                return entry.toStdString();
        } else {
            QFile file(path);
            if (!entry.endsWith(QStringLiteral(".dxf")) || !file.open(QIODevice::ReadOnly) ||
                !file.readAll().endsWith("EOF\r\n"))
                return entry.toStdString();
        }
    }
    return {};
}

}  // namespace

TEST(KilledOutputE2E, AKillAtAnyMomentLeavesNoPartialOrPlaceholderFile)
{
    QElapsedTimer clock;
    ScriptRun whole;
    clock.start();
    whole.Start();
    ASSERT_TRUE(whole.script.waitForFinished(120000));
    const qint64 length = clock.elapsed();
    ASSERT_EQ(whole.script.exitCode(), 0);
    const QStringList written = Entries(whole.output.path());
    EXPECT_EQ(written.filter(QStringLiteral(".xlsx")).size(), 1) << written.join(' ').toStdString();
    EXPECT_EQ(written.filter(QStringLiteral(".dxf")).size(), 1) << written.join(' ').toStdString();
    EXPECT_EQ(Unfinished(whole.output.path()), "");
    EXPECT_EQ(Entries(whole.temporary.path()).join(" ").toStdString(), "");

    const quint32 seed = KillSeed();
    QRandomGenerator moments(seed);
    for (int k = 0; k < 5; ++k) {
        ScriptRun killed;
        killed.Start();
        const int at = static_cast<int>(moments.bounded(static_cast<int>(length)));
        QThread::msleep(static_cast<unsigned long>(at));
        killed.script.kill();
        killed.script.waitForFinished();
        const std::string where = "killed after " + std::to_string(at) + " ms of " + std::to_string(length) +
                                  " (LANHE_KILL_SEED=" + std::to_string(seed) + ")";
        EXPECT_EQ(Unfinished(killed.output.path()), "") << where;
        EXPECT_EQ(Entries(killed.temporary.path()).join(" ").toStdString(), "") << where;
        for (const QString& entry : Entries(killed.output.path()))
            EXPECT_FALSE(QFileInfo(entry).fileName().startsWith('.')) << entry.toStdString() << ", " << where;
    }
}

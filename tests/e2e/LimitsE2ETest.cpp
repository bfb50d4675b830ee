// The program under the limits a system may set on a process: a largest
// file size and a largest address space. Each run is lanhe-script in a
// child process with the limit; it must end normally, say what could not be
// done and leave the files that were there as they were.
#include "support/FileTraps.h"
#include "support/Sanitizers.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

struct Limit {
    int resource;  // RLIMIT_FSIZE: the bytes; RLIMIT_AS: the bytes above what the child had at its start
    rlim_t bytes;
};

struct LimitedRun {
    bool endedNormally = false;
    int exitCode = -1;
    QJsonObject transcript;
    QString skipped;  // why the limit could not be set
    QByteArray lastErrors;  // the end of what it wrote to its standard error

    QStringList Messages() const
    {
        QStringList texts;
        for (const QJsonValue& m : transcript["messages"].toArray())
            texts << m.toObject()["text"].toString();
        return texts;
    }
};

// The child's address space as it waits for its script, every library and
// the GUI platform loaded; 0 when it cannot be seen.
rlim_t AddressSpaceWhileWaiting(qint64 pid)
{
    const QString proc = QStringLiteral("/proc/%1/").arg(pid);
    for (int tries = 0; tries < 600; ++tries) {
        QFile call(proc + QStringLiteral("syscall"));
        // read(0, …): blocked on its standard input.
        if (call.open(QIODevice::ReadOnly) && call.readAll().startsWith("0 0x0 ")) {
            QFile status(proc + QStringLiteral("status"));
            if (!status.open(QIODevice::ReadOnly))
                return 0;
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    return rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
            return 0;
        }
        QThread::msleep(10);
    }
    return 0;
}

// Fontconfig that cannot map its caches under the limit scans the fonts
// again and, run as root, writes what it found (nothing) over the system's
// caches. A cache folder of the children's own, listed first, takes that
// write; it lies outside the folders the tests watch.
QString PrivateFontConfig()
{
    static const QTemporaryDir folder;
    static const QString path = [] {
        const QString conf = folder.filePath(QStringLiteral("fonts.conf"));
        QFile file(conf);
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                      "  <cachedir>%1</cachedir>\n"
                                      "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                                      "</fontconfig>\n")
                           .arg(folder.filePath(QStringLiteral("cache")))
                           .toUtf8());
        return conf;
    }();
    return path;
}

LimitedRun RunLimited(const QString& script, Limit limit, const QString& home)
{
    LimitedRun run;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), PrivateFontConfig());
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // One heap: each further thread's arena would take 64 MB of address space.
    environment.insert(QStringLiteral("MALLOC_ARENA_MAX"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([limit] {
        // As a shell leaves it: the signal ends a writer past the limit.
        std::signal(SIGXFSZ, SIG_DFL);
        if (limit.resource == RLIMIT_FSIZE) {
            const rlimit size{limit.bytes, limit.bytes};
            ::setrlimit(RLIMIT_FSIZE, &size);
        }
    });
    process.start(QStringLiteral(LANHE_SCRIPT_BINARY), QStringList{});
    if (!process.waitForStarted()) {
        run.skipped = "lanhe-script did not start";
        return run;
    }
    if (limit.resource == RLIMIT_AS) {
        const rlim_t start = AddressSpaceWhileWaiting(process.processId());
        const rlimit space{start + limit.bytes, start + limit.bytes};
        if (start == 0 || ::prlimit(pid_t(process.processId()), RLIMIT_AS, &space, nullptr) != 0) {
            process.kill();
            process.waitForFinished();
            run.skipped = "the child's address space cannot be seen or limited here";
            return run;
        }
    }
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.skipped.clear();
        run.transcript = QJsonObject{{"error", "did not end within a minute"}};
        return run;
    }
    run.endedNormally = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.transcript = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    run.lastErrors = process.readAllStandardError().right(300);
    return run;
}

// The straight section's worked example with `intervals` stakes.
QString StraightSection(int intervals)
{
    return QStringLiteral("open StraightSectionWindow\nset 3 2 1000\nset 3 3 2000\nset 3 4 90°0′0″\n"
                          "set 3 5 1000\nset 3 6 20\nset 3 7 %1\nset 3 8 5\nset 3 9 6\n")
        .arg(intervals);
}

const QString ForwardCalc = QStringLiteral(
    "open ForwardCalcWindow\nset 3 1 1000\nset 3 2 2000\nset 3 3 100\nset 3 4 30°0′0″\nclick 点此计算\n");

}  // namespace

TEST(LimitsE2E, ALimitIsAMessageAndNoFileIsLost)
{
    constexpr rlim_t MB = 1024 * 1024;
    const QByteArray old("what was there before");
    const struct {
        const char* name;
        Limit limit;
        QString script;  // %1: the run's folder
        QStringList messages;
        const char* kept;  // a file of the folder that must keep its bytes
    } cases[] = {
        {"a grid file larger than the file-size limit", {RLIMIT_FSIZE, 100000},
         StraightSection(3000) + "click 点此计算\nanswer file %1/old.grd\nmenu 文件/保存\n",
         {"保存文件失败！\n文件超过了允许的大小"}, "old.grd"},
        {"a canvas picture larger than the file-size limit", {RLIMIT_FSIZE, 100000},
         ForwardCalc + "click 画图按钮1\nanswer file %1/old.bmp\nclick 保存CAD\n",
         {"保存失败\n文件超过了允许的大小"}, "old.bmp"},
        {"the first start cannot write the ripple library", {RLIMIT_FSIZE, 10000}, ForwardCalc + "dump\n", {}, ""},
        {"a compute that runs out of memory half way", {RLIMIT_AS, 150 * MB},
         StraightSection(299990) + "dump\nclick 点此计算\ndump\n", {"内存不足，操作没有完成！"}, ""},
        {"closing a window whose grid is too large to keep a copy of", {RLIMIT_AS, 240 * MB},
         "open ForwardCalcWindow\nanswer file %1/large.grd\nmenu 文件/打开\nclose\nopen ForwardCalcWindow\n", {},
         "large.grd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.limit.resource == RLIMIT_AS && !AddressSpaceCanBeLimited) {
            std::cout << "[  SKIPPED ] " << c.name << ": the sanitizers cannot run in a limited address space\n";
            continue;
        }
        QTemporaryDir folder;
        PutBytes(folder.filePath("old.grd"), old);
        PutBytes(folder.filePath("old.bmp"), old);
        if (c.script.contains("large.grd")) {
            // A grid of a hundred thousand stakes, written without a limit.
            const LimitedRun made = RunLimited(StraightSection(99990) + "click 点此计算\nanswer file " +
                                                   folder.filePath("large.grd") + "\nmenu 文件/保存\n",
                                               {RLIMIT_FSIZE, RLIM_INFINITY}, folder.path());
            ASSERT_TRUE(made.endedNormally && made.exitCode == 0 && QFile::exists(folder.filePath("large.grd")));
        }
        const QByteArray kept = *c.kept ? BytesOf(folder.filePath(c.kept)) : QByteArray();

        QString script = c.script;
        const LimitedRun run = RunLimited(script.replace("%1", folder.path()), c.limit, folder.path());
        if (!run.skipped.isEmpty()) {
            std::cout << "[  SKIPPED ] " << c.name << ": " << run.skipped.toStdString() << "\n";
            continue;
        }
        ASSERT_TRUE(run.endedNormally) << "ended by a signal";
        EXPECT_EQ(run.exitCode, 0) << run.transcript["error"].toString().toStdString();
        EXPECT_EQ(run.Messages(), c.messages);
        if (*c.kept) {
            EXPECT_EQ(BytesOf(folder.filePath(c.kept)), kept);
        }
        const QJsonArray dumps = run.transcript["dumps"].toArray();
        // The grid as it was before the command that failed.
        if (dumps.size() == 2) {
            EXPECT_EQ(dumps[0], dumps[1]);
        }
        // Nothing half written is left beside the files.
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll("large.grd");
        EXPECT_EQ(names, (QStringList{"old.bmp", "old.grd"}));
    }
}

// Each command of a tool window, run with little address space left: it is
// done, or it says "内存不足…" and leaves the grid as it was; the program
// never ends by a signal and never waits for ever.
TEST(LimitsE2E, EveryCommandIsDoneOrSaysMemoryIsShort)
{
    if (!AddressSpaceCanBeLimited)
        GTEST_SKIP() << "the sanitizers cannot run in a limited address space";
    constexpr rlim_t MB = 1024 * 1024;
    // Room for a thread's stack or not, for part of a command or all of it.
    const rlim_t limits[] = {16 * MB, 48 * MB, 96 * MB};
    const QString computed = StraightSection(20000) + "click 点此计算\n";
    const QString notComputed = QStringLiteral("还没计算出数据，不能画图呀！！！");
    const struct {
        const char* name;
        QString script;  // %1: the run's folder
        QStringList afterShortage;  // what a command may say once an earlier one ran short
    } commands[] = {
        {"open", "open StraightSectionWindow\nclose\nopen CompositeCurveWindow\n", {}},
        {"compute", StraightSection(20000) + "dump\nclick 点此计算\ndump\n", {}},
        {"export", computed + "menu 输出到Execl/输出Execl\n", {}},
        {"draw", computed + "click 画图按钮1\nclick 全屏\nmenu 画图/外部CAD画图\n", {notComputed}},
        {"save", computed + "answer file %1/grid.grd\nmenu 文件/保存\n", {}},
    };
    // The message of a command that ran short, or of a write that names it as the cause.
    const auto saysMemoryIsShort = [](const QString& text) {
        return text.startsWith("内存不足") || text.endsWith("\n内存不足");
    };
    for (const rlim_t limit : limits) {
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(limit / MB) + " MB");
            QTemporaryDir folder;
            QString script = c.script;
            const LimitedRun run = RunLimited(script.replace("%1", folder.path()), {RLIMIT_AS, limit}, folder.path());
            if (!run.skipped.isEmpty())
                GTEST_SKIP() << run.skipped.toStdString();
            ASSERT_TRUE(run.endedNormally) << "ended by a signal or did not end: " << run.lastErrors.toStdString();
            // The runner's own transcript may be what runs short.
            const QString error = run.transcript["error"].toString();
            if (!error.endsWith(": 内存不足")) {
                EXPECT_EQ(run.exitCode, 0) << error.toStdString();
            }
            bool ranShort = false;
            for (const QString& text : run.Messages()) {
                ranShort = ranShort || saysMemoryIsShort(text);
                EXPECT_TRUE(saysMemoryIsShort(text) || (ranShort && c.afterShortage.contains(text)))
                    << text.toStdString();
            }
            const QJsonArray dumps = run.transcript["dumps"].toArray();
            if (ranShort && dumps.size() == 2) {
                EXPECT_EQ(dumps[0], dumps[1]);
            }
        }
    }
}

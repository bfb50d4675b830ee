// Start-up of the program, from exec to the launcher shown and idle, against
// a bare Qt window of the same size started the same way, in one run. Both
// are probe programs (LauncherProbe.cpp, BareWindowProbe.cpp) run with
// private user folders, so the ripple library lands in a temporary folder.
#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

void StartProbe(benchmark::State& state, const char* program)
{
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    if (env.value(QStringLiteral("QT_QPA_PLATFORM")).isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString probe = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(program);
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(probe, {});
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            state.SkipWithError("the probe did not start and end cleanly");
    }
}

void LauncherStartup(benchmark::State& state) { StartProbe(state, "startup_launcher_probe"); }
BENCHMARK(LauncherStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BareWindowStartup(benchmark::State& state) { StartProbe(state, "startup_bare_window_probe"); }
BENCHMARK(BareWindowStartup)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.times.count("LauncherStartup") && reporter.times.count("BareWindowStartup")) {
        const double launcher = reporter.times["LauncherStartup"];
        const double bare = reporter.times["BareWindowStartup"];
        std::printf("start-up: launcher shown and idle %.1f ms, bare Qt window %.1f ms\n", launcher, bare);
        std::printf("launcher / bare window: %.2f (target <= 1.5)\n", launcher / bare);
    }
    benchmark::Shutdown();
    return 0;
}

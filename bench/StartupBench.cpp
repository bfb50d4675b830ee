// Start-up of the program, from exec to the launcher shown and idle, against
// a bare Qt window of the same size started the same way, in one run. Both
// are probe programs (LauncherProbe.cpp, BareWindowProbe.cpp) run with
// private user folders, so the ripple library lands in a temporary folder.
// The two start in turn and the ratio is of their medians, so a change in
// the machine's load during the run weighs on both alike.
#include "PrivateFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Probe {
    QString program;
    std::vector<double> milliseconds;
};

bool Run(Probe& probe, const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(probe.program, {});
    const bool clean = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
                       process.exitCode() == 0;
    probe.milliseconds.push_back(clock.nsecsElapsed() / 1e6);
    return clean;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

double launcherMedian = 0;
double bareMedian = 0;

void LauncherAgainstBareWindow(benchmark::State& state)
{
    QTemporaryDir home;
    const QProcessEnvironment env = PrivateFolders(home);
    const QString folder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    Probe launcher{folder + QStringLiteral("startup_launcher_probe"), {}};
    Probe bare{folder + QStringLiteral("startup_bare_window_probe"), {}};
    bool launcherFirst = true;
    for (auto _ : state) {
        // Each goes first every other time: neither finds the caches the
        // other warmed more often.
        Probe& one = launcherFirst ? launcher : bare;
        Probe& other = launcherFirst ? bare : launcher;
        launcherFirst = !launcherFirst;
        if (!Run(one, env) || !Run(other, env)) {
            state.SkipWithError("a probe did not start and end cleanly");
            return;
        }
    }
    launcherMedian = Median(launcher.milliseconds);
    bareMedian = Median(bare.milliseconds);
    state.counters["launcher_ms"] = launcherMedian;
    state.counters["bare_ms"] = bareMedian;
}
BENCHMARK(LauncherAgainstBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (bareMedian > 0) {
        std::printf("start-up: launcher shown and idle %.1f ms, bare Qt window %.1f ms (medians, started in turn)\n",
                    launcherMedian, bareMedian);
        std::printf("launcher / bare window: %.2f (target <= 1.5)\n", launcherMedian / bareMedian);
    }
    benchmark::Shutdown();
    return 0;
}

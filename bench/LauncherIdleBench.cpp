// The launcher's CPU time over a fixed idle second: shown while the water
// still moves after a splash, shown once it has come to rest, and minimised
// right after a splash. The ripple steps only while it can be seen and the
// water moves, so the last two should cost next to nothing.
#include "RatioReporter.h"
#include "platform/ScriptedUi.h"
#include "shell/MainWindow.h"
#include "toolframe/ProgramState.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

constexpr int IdleMilliseconds = 1000;
const QPoint Centre(280, 175);

double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The event loop left to itself for a while; the CPU time it took.
double IdleCpuSeconds(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    const double start = ProcessCpuSeconds();
    loop.exec();
    return ProcessCpuSeconds() - start;
}

// A launcher shown with its ripple on, over a picture of its own size.
struct ShownLauncher {
    QTemporaryDir programDirectory;
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<MainWindow> window;

    ShownLauncher()
    {
        QImage picture(560, 350, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        picture.save(programDirectory.filePath(QStringLiteral("qwrf.bmp")), "BMP");
        ui.programDirectory = programDirectory.path();
        window = std::make_unique<MainWindow>(state, ui);
        window->OnCreated();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the launcher was not exposed");
    }
    // Lets the water come to rest (a big splash dies away within five seconds).
    bool Calm()
    {
        for (int i = 0; i < 100 && window->Timer()->isActive(); ++i)
            IdleCpuSeconds(100);
        return !window->Timer()->isActive();
    }
};

void ShownWaterMoving(benchmark::State& state)
{
    ShownLauncher launcher;
    for (auto _ : state) {
        launcher.window->OnLeftPressed(Centre);
        state.SetIterationTime(IdleCpuSeconds(IdleMilliseconds));
    }
}

void ShownWaterAtRest(benchmark::State& state)
{
    ShownLauncher launcher;
    for (auto _ : state) {
        launcher.window->OnLeftPressed(Centre);
        if (!launcher.Calm()) {
            state.SkipWithError("the water never came to rest");
            return;
        }
        state.SetIterationTime(IdleCpuSeconds(IdleMilliseconds));
    }
}

void MinimisedAfterASplash(benchmark::State& state)
{
    ShownLauncher launcher;
    for (auto _ : state) {
        launcher.window->showNormal();
        launcher.window->OnLeftPressed(Centre);
        launcher.window->showMinimized();
        state.SetIterationTime(IdleCpuSeconds(IdleMilliseconds));
    }
}

BENCHMARK(ShownWaterMoving)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ShownWaterAtRest)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(MinimisedAfterASplash)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The ripple library is installed into a private folder of this run.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Each name carries its arguments ("ShownWaterMoving/iterations:5/…").
    const auto at = [&](const char* name) {
        for (const auto& [key, value] : reporter.times)
            if (key.rfind(name, 0) == 0)
                return value;
        return 0.0;
    };
    if (const double moving = at("ShownWaterMoving"); moving > 0) {
        std::printf("CPU time over %d ms idle: shown, water moving %.1f ms; shown, water at rest %.1f ms; "
                    "minimised %.1f ms\n",
                    IdleMilliseconds, moving, at("ShownWaterAtRest"), at("MinimisedAfterASplash"));
        std::printf("minimised / shown with moving water: %.3f (target about 0)\n",
                    at("MinimisedAfterASplash") / moving);
    }
    benchmark::Shutdown();
    return 0;
}

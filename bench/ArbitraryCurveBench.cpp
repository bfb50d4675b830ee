// One arbitrary-alignment run of 10,000 stakes at N = 3 through the window and
// its sheet, measured against the bare Simpson arithmetic of the same stakes
// in the same run.
#include "RatioReporter.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "platform/VectorState.h"
#include "route/AlignmentElement.h"
#include "route/ArbitraryCurveWindow.h"
#include "toolframe/ProgramState.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int Stakes = 10000;
constexpr int Refinement = 3;
constexpr double Interval = 20;
// S = 0, the 9,999 multiples of the interval below E, and E: 10,001 rows.
constexpr double EndChainage = Interval * (Stakes - 1) + 10;
// A long, gentle clothoid: the tangent turns by a tenth of a radian, so the
// trigonometry works on angles of everyday size.
constexpr double EndRadius = 1000000;

AlignmentElement Clothoid()
{
    AlignmentElement e;
    e.start = 0;
    e.end = EndChainage;
    e.startCurvature = CurvatureOf(0);
    e.endCurvature = CurvatureOf(EndRadius);
    e.startAzimuth = 30;
    e.bendsLeft = false;
    return e;
}

void TypeClothoid(Sheet& grid)
{
    const struct {
        int row;
        int col;
        QString text;
    } cells[] = {{3, 1, "0"},  {3, 2, QString::number(EndChainage)}, {3, 3, "3000000"}, {3, 4, "500000"},
                 {3, 6, "5"},  {3, 7, "6"},  {5, 1, "0"},  {5, 2, QString::number(EndRadius)},
                 {5, 3, QString::number(Interval)}, {5, 4, "30°0′0″"}, {5, 5, "右"}};
    for (const auto& c : cells)
        grid.SetText(c.row, c.col, c.text);
}

void ArbitraryCurveRun(benchmark::State& state)
{
    ProgramState programState;
    ScriptedUi ui;
    ArbitraryCurveWindow window(programState, ui);
    window.Create();
    Sheet& grid = window.Grid();
    TypeClothoid(grid);
    for (auto _ : state) {
        state.PauseTiming();
        grid.ClearBlock({6, 1, grid.RowCount() - 5, grid.ColumnCount()});
        state.ResumeTiming();
        // The button's path, which clears the vector state Qt's painting leaves.
        window.RunCommand(QStringLiteral("OnComputeClicked"));
    }
    state.counters["stakes"] = programState.arbitraryCurveResults.nextRow;
}
BENCHMARK(ArbitraryCurveRun)->Unit(benchmark::kMillisecond);

void BareSimpson(benchmark::State& state)
{
    const AlignmentElement e = Clothoid();
    SimpsonNodeArrays nodes;
    ResizeNodeArrays(nodes, Refinement);
    const int count = StakeCount(e.start, e.end, Interval);
    // The vector state a command starts from.
    ClearUpperVectorState();
    for (auto _ : state) {
        for (long long k = 1; k <= count + 1; ++k) {
            const double c = StakeChainage(e.start, e.end, Interval, k);
            benchmark::DoNotOptimize(SimpsonStakeOffset(e, c, Refinement, nodes));
            benchmark::DoNotOptimize(e.Azimuth(c));
        }
    }
}
BENCHMARK(BareSimpson)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.times.count("ArbitraryCurveRun") && reporter.times.count("BareSimpson")) {
        const double run = reporter.times["ArbitraryCurveRun"];
        const double bare = reporter.times["BareSimpson"];
        std::printf("arbitrary alignment, %d stakes at N = %d: %.2f us per stake through the sheet, "
                    "%.2f us bare Simpson\n",
                    Stakes, Refinement, run * 1000 / (Stakes + 1), bare * 1000 / (Stakes + 1));
        std::printf("sheet run / bare Simpson: %.2f (target <= 3)\n", run / bare);
    }
    benchmark::Shutdown();
    return 0;
}

// The grid view over a sheet of 20,000 rows: a style change (which re-syncs
// sizes and merges) and painting the visible part, against a 60-row sheet.
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void StyleChangeAndPaint(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    Sheet sheet(rows, 10);
    sheet.AddBorders({2, 1, rows - 1, 10});
    sheet.SetRowHeight(1, 100);
    sheet.Merge({1, 1, 1, 10});
    for (int r = 2; r <= rows; r += 7)
        sheet.SetText(r, 3, QStringLiteral("%1.000").arg(r));
    SheetView view(&sheet);
    view.resize(1014, 700);
    view.show();
    int colour = 0;
    for (auto _ : state) {
        sheet.SetTextColour({2, 1, rows - 1, 4}, colour ^= 0xFF);
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}
BENCHMARK(StyleChangeAndPaint)->Arg(60)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// The grid view over long sheets. A compute that inserts 10,000 rows into a
// shown view and the repaint of its visible part, against the same rows
// written into a sheet with no view; and a style change (which re-syncs
// sizes and merges) with the repaint, at 20,000 rows against 60. The view
// must not materialise every row: both ratios stay small.
#include "RatioReporter.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int InsertedRows = 10000;

// What a compute writes: six number texts a row, the sheet growing as it goes.
void WriteComputedRows(Sheet& sheet)
{
    const Sheet::UpdateBatch batch(sheet);
    for (int r = 3; r < 3 + InsertedRows; ++r)
        for (int c = 1; c <= 6; ++c)
            sheet.SetText(r, c, QString::number(r * 20.0 + c * 0.001, 'f', 3));
}

void InsertRows(benchmark::State& state)
{
    const bool withView = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        Sheet sheet(60, 10);
        sheet.AddBorders({2, 1, 59, 10});
        std::unique_ptr<SheetView> view;
        if (withView) {
            view = std::make_unique<SheetView>(&sheet);
            view->resize(1014, 700);
            view->show();
            view->viewport()->grab();
        }
        state.ResumeTiming();
        WriteComputedRows(sheet);
        if (view)
            benchmark::DoNotOptimize(view->viewport()->grab());
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(InsertRows)->ArgName("view")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& t = reporter.times;
    if (t.count("InsertRows/view:1") && t.count("InsertRows/view:0"))
        std::printf("sheet view: %d computed rows inserted and the visible part repainted in %.1f ms "
                    "(interactive: under 100 ms); into a sheet with no view %.1f ms; ratio %.2f\n",
                    InsertedRows, t["InsertRows/view:1"], t["InsertRows/view:0"],
                    t["InsertRows/view:1"] / t["InsertRows/view:0"]);
    if (t.count("StyleChangeAndPaint/20000") && t.count("StyleChangeAndPaint/60"))
        std::printf("sheet view: style change and repaint at 20,000 rows / at 60 rows: %.2f "
                    "(stays small: only the visible part is painted)\n",
                    t["StyleChangeAndPaint/20000"] / t["StyleChangeAndPaint/60"]);
    benchmark::Shutdown();
    return 0;
}

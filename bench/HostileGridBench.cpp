// Valid grid files built to be slow: many merges, rows whose heights add up
// past the int range, large fonts in every cell, long texts. Each is loaded
// into a shown view and two screens of it painted (the top and, after
// scrolling, the end); every one must take well under a second.
#include "RatioReporter.h"
#include "platform/GridFile.h"
#include "platform/Sheet.h"
#include "platform/SheetView.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

// A grid file of rows x cols whose lists come from the callbacks (each
// appends the entries of its list, without the brackets).
QByteArray GridDocument(int rows, int cols, const QByteArray& style, const std::function<void(QByteArray&)>& heights,
                        const std::function<void(QByteArray&)>& merges, const std::function<void(QByteArray&)>& cells)
{
    QByteArray out = "{\"format\":\"lanhe-grid\",\"version\":1,\"rows\":" + QByteArray::number(rows) +
                     ",\"columns\":" + QByteArray::number(cols) + ",\"rowHeights\":[";
    heights(out);
    out += "],\"columnWidths\":[],\"merges\":[";
    merges(out);
    out += "],\"styles\":[" + style + "],\"cells\":[";
    cells(out);
    out += "]}";
    return out;
}

void None(QByteArray&) {}

void AppendEntry(QByteArray& out, const QByteArray& entry)
{
    if (!out.endsWith('['))
        out += ',';
    out += entry;
}

// Merges of one row and two columns over the whole sheet.
QByteArray PairMerges(int rows, int cols)
{
    return GridDocument(rows, cols, "[0,-1,0,0,0,0,0,15]", None, [&](QByteArray& out) {
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c < cols; c += 2)
                AppendEntry(out, '[' + QByteArray::number(r) + ',' + QByteArray::number(c) + ",1,2]");
    }, [&](QByteArray& out) {
        for (int r = 1; r <= rows; r += 3)
            AppendEntry(out, '[' + QByteArray::number(r) + ",1,\"merged\",0]");
    });
}

QByteArray TallRows()
{
    constexpr int Rows = 300000;
    return GridDocument(Rows, 2, "[0,-1,0,0,0,0,0,15]", [](QByteArray& out) {
        for (int r = 1; r <= Rows; ++r)
            AppendEntry(out, '[' + QByteArray::number(r) + ",100000]");
    }, None, [](QByteArray& out) {
        for (int r = 1; r <= Rows; r += 100)
            AppendEntry(out, '[' + QByteArray::number(r) + ",1,\"tall\",0]");
    });
}

// Every cell of a screen and more in the largest font, wrapped.
QByteArray LargeFonts()
{
    return GridDocument(400, 12, "[255,-1,1000,1,5,1,0,15]", None, None, [](QByteArray& out) {
        for (int r = 1; r <= 400; ++r)
            for (int c = 1; c <= 12; ++c)
                AppendEntry(out, '[' + QByteArray::number(r) + ',' + QByteArray::number(c) +
                                     ",\"K" + QByteArray::number(r) + "+345.678 左边桩 已知点\",0]");
    });
}

// A 32,767-character text (the most a workbook cell holds) in every cell,
// as far as the file's limit allows, and one merged block over the sheet
// holding a text of ten million characters.
QByteArray LongTexts()
{
    const QByteArray text = QByteArray("测量 ").repeated(32767 / 3);
    return GridDocument(300, 10, "[0,-1,44,0,4,1,0,15]", None, None, [&](QByteArray& out) {
        for (int r = 1; r <= 300; ++r)
            for (int c = 1; c <= 10; ++c)
                AppendEntry(out, '[' + QByteArray::number(r) + ',' + QByteArray::number(c) + ",\"" + text + "\",0]");
    });
}

QByteArray HugeMergedText()
{
    return GridDocument(20000, 20, "[0,-1,1000,0,5,1,0,15]", None,
                        [](QByteArray& out) { out += "[1,1,20000,20]"; },
                        [](QByteArray& out) { out += "[1,1,\"" + QByteArray("字 ").repeated(5'000'000) + "\",0]"; });
}

// Every cell of the largest sheet holding a short text of its own.
QByteArray FullSheet()
{
    return GridDocument(15625, 256, "[0,-1,0,0,0,0,0,0]", None, None, [](QByteArray& out) {
        for (int r = 1; r <= 15625; ++r)
            for (int c = 1; c <= 256; ++c)
                AppendEntry(out, '[' + QByteArray::number(r) + ',' + QByteArray::number(c) + ",\"" +
                                     QByteArray::number(r * 256 + c) + "\",0]");
    });
}

const struct Case {
    const char* name;
    QByteArray (*make)();
} Cases[] = {
    {"merges_200k", [] { return PairMerges(100000, 4); }},
    {"merges_2m", [] { return PairMerges(15625, 256); }},
    {"row_heights_past_int", TallRows},
    {"large_fonts", LargeFonts},
    {"long_texts", LongTexts},
    {"huge_merged_text", HugeMergedText},
    {"full_sheet", FullSheet},
};

void LoadAndPaint(benchmark::State& state)
{
    const Case& c = Cases[state.range(0)];
    state.SetLabel(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hostile.grd"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(c.make()) < 0)
            state.SkipWithError("cannot write the file");
    }
    for (auto _ : state) {
        Sheet sheet(60, 10);
        SheetView view(&sheet);
        view.resize(1014, 700);
        view.show();
        if (!LoadGridFile(sheet, path))
            state.SkipWithError("the file was refused");
        benchmark::DoNotOptimize(view.viewport()->grab());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        benchmark::DoNotOptimize(view.viewport()->grab());
    }
}
BENCHMARK(LoadAndPaint)->DenseRange(0, std::size(Cases) - 1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int i = 0; i < static_cast<int>(std::size(Cases)); ++i)
        if (const auto t = reporter.times.find("LoadAndPaint/" + std::to_string(i)); t != reporter.times.end())
            std::printf("hostile grid file %s: loaded and two screens painted in %.0f ms (target: well under 1000 ms)\n",
                        Cases[i].name, t->second);
    benchmark::Shutdown();
    return 0;
}

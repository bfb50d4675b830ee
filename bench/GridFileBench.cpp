// Saving and loading the grid file of a 10,000 x 10 sheet, against writing and
// parsing the same cell texts as CSV with the standard library, in one run.
#include "RatioReporter.h"
#include "platform/GridFile.h"
#include "platform/Sheet.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Rows and columns are counted from 1, as the sheet's Text and SetText take them.
constexpr int Rows = 10000;
constexpr int Columns = 10;

// What a computed sheet holds: chainages, coordinates, angles, labels.
QString CellText(int row, int col)
{
    // The kind of text follows col % 5, so columns 5 and 10 both hold chainages; row 120, column 5
    // gives "K2+400.000".
    switch (col % 5) {
    case 0: return QStringLiteral("K%1+%2").arg(row / 50).arg((row % 50) * 20.0, 0, 'f', 3);
    case 1: return QString::number(3000000.0 + row * 19.987 + col, 'f', 3);
    case 2: return QString::number(500000.0 - row * 3.141 - col, 'f', 3);
    // Row 120 gives 120 % 360 = 120 degrees, 120 % 60 = 0 minutes and 840 % 600 / 10 = 24 seconds.
    case 3: return QStringLiteral("%1°%2′%3″").arg(row % 360).arg(row % 60).arg((row * 7 % 600) / 10.0);
    default: return row % 2 ? QStringLiteral("左边桩") : QStringLiteral("右边桩");
    }
}

// The sheet is built once and shared by both benchmarks; an empty last cell means it has not been
// filled yet, since CellText never returns an empty text.
Sheet& Filled()
{
    static Sheet sheet(Rows, Columns);
    if (sheet.Text(Rows, Columns).isEmpty()) {
        for (int r = 1; r <= Rows; ++r)
            for (int c = 1; c <= Columns; ++c)
                sheet.SetText(r, c, CellText(r, c));
        // Colours, borders and a title merge give the sheet styled ranges and a merge as well as
        // texts.
        sheet.SetTextColour({2, 1, Rows - 1, 4}, 255);
        sheet.SetTextColour({2, 5, Rows - 1, 6}, 0xFF0000);
        sheet.AddBorders({2, 1, Rows - 1, Columns});
        sheet.Merge({1, 1, 1, Columns});
    }
    return sheet;
}

// Converts the sheet's 1-based rows into 0-based vectors of standard strings, one per cell.
std::vector<std::vector<std::string>> Texts(const Sheet& sheet)
{
    std::vector<std::vector<std::string>> rows(sheet.RowCount());
    for (int r = 1; r <= sheet.RowCount(); ++r)
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            rows[r - 1].push_back(sheet.Text(r, c).toStdString());
    return rows;
}

// Every field is quoted and inner quotes are doubled; binary mode keeps '\n' untranslated, so
// ReadCsv splits rows on exactly that byte.
void WriteCsv(const std::string& path, const std::vector<std::vector<std::string>>& rows)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c)
                out << ',';
            out << '"';
            for (char ch : row[c])
                out << (ch == '"' ? "\"\"" : std::string(1, ch));
            out << '"';
        }
        out << '\n';
    }
}

std::vector<std::vector<std::string>> ReadCsv(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // Each '\n' closes the current row and opens a new one, so the final newline leaves an empty
    // row that pop_back removes; an empty file yields no rows.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            // Inside quotes a doubled quote becomes one quote: the field "a""b" reads back as a"b.
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (ch == '"')
                quoted = false;
            else
                field += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (ch == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
        } else {
            field += ch;
        }
    }
    rows.pop_back();
    return rows;
}

void GridFileSaveLoad(benchmark::State& state)
{
    const Sheet& sheet = Filled();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.grd"));
    for (auto _ : state) {
        // A fresh sheet each pass means a load never starts from the previous pass's result.
        Sheet loaded(1, 1);
        if (!SaveGridFile(sheet, path) || !LoadGridFile(loaded, path))
            state.SkipWithError("grid file round trip failed");
        benchmark::DoNotOptimize(loaded.Text(Rows, Columns));
    }
}
BENCHMARK(GridFileSaveLoad)->Unit(benchmark::kMillisecond);

// The baseline starts from the sheet's texts already in standard strings.
void CsvWriteParse(benchmark::State& state)
{
    // The conversion to standard strings happens outside the loop, so only writing and parsing are
    // timed.
    const auto texts = Texts(Filled());
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("bench.csv")).toStdString();
    for (auto _ : state) {
        WriteCsv(path, texts);
        const auto back = ReadCsv(path);
        // The comparison is timed along with the round trip.
        if (back != texts)
            state.SkipWithError("CSV round trip failed");
        benchmark::DoNotOptimize(back.data());
    }
}
BENCHMARK(CsvWriteParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both times exist only when both benchmarks ran without error, since RatioReporter drops
    // failed runs.
    if (reporter.times.count("GridFileSaveLoad") && reporter.times.count("CsvWriteParse")) {
        const double grid = reporter.times["GridFileSaveLoad"];
        const double csv = reporter.times["CsvWriteParse"];
        std::printf("grid file, %d x %d sheet: save and load %.1f ms, CSV write and parse %.1f ms\n", Rows,
                    Columns, grid, csv);
        // Both times are in milliseconds, so the ratio has no unit.
        std::printf("grid file / CSV: %.2f (target <= 3)\n", grid / csv);
    }
    benchmark::Shutdown();
    return 0;
}

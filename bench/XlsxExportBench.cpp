// The alignment's export of a full grid (299,994 stake rows with both side
// stakes below its template) through the window's command, until the
// workbook file is complete, against taking the same cells from the grid
// into rows of texts and writing them as a CSV with the standard library:
// time in one run, peak memory in a fresh process of this program for each
// side.
#include "RatioReporter.h"
#include "StakeTable.h"
#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/Standins.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "platform/SheetLimits.h"
#include "route/ArbitraryCurveWindow.h"
#include "route/ExcelRowCopy.h"
#include "toolframe/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FirstRow = ArbitraryCurveWindow::FirstResultRow;

// A window whose grid holds its template and a stake in every row below it.
struct FullWindow {
    ProgramState programState;
    ScriptedUi ui;
    ArbitraryCurveWindow window{programState, ui};

    FullWindow()
    {
        window.Create();
        Sheet& grid = window.Grid();
        const Sheet::UpdateBatch batch(grid);
        // The input rows of a compute, as typed.
        const char* const inputs[2][4] = {{"0", "5999880", "3000", "5000"}, {"0", "0", "20", "90°0′0″"}};
        for (int c = 1; c <= 4; ++c) {
            grid.SetText(3, c, QString::fromUtf8(inputs[0][c - 1]));
            grid.SetText(5, c, QString::fromUtf8(inputs[1][c - 1]));
        }
        for (int r = FirstRow; r <= SheetLimits::MaxRows; ++r)
            for (int c = 1; c <= ExcelRowColumns; ++c)
                grid.SetText(r, c, StakeCellText(r - FirstRow + 1, c));
    }
};

FullWindow& Window()
{
    static FullWindow* window = new FullWindow;
    return *window;
}

QTemporaryDir& Output()
{
    static QTemporaryDir* dir = new QTemporaryDir;
    return *dir;
}

// The menu command as the user runs it, until its workbook file is written.
qint64 ExportThroughWindow(FullWindow& full)
{
    SpreadsheetProgram::SetOutputFolder(Output().path());
    full.window.RunCommand(QStringLiteral("OnExportToExcelSelected"));
    SpreadsheetProgram::WritePendingWorkbooks();
    const QStringList files = WrittenStandinFiles();
    const qint64 size = files.isEmpty() ? -1 : QFileInfo(files.last()).size();
    for (const QString& file : files)
        QFile::remove(file);
    ForgetWrittenStandinFiles();
    return size;
}

QString CsvPath()
{
    return Output().filePath(QStringLiteral("export.csv"));
}

// The same grid rows, as texts, written with the standard library.
void WriteCsv(const Sheet& grid)
{
    const int n = ExcelCopyRowCount(grid);
    std::vector<QStringList> rows;
    rows.reserve(static_cast<std::size_t>(n));
    for (int k = 1; k <= n; ++k) {
        QStringList row;
        for (int c = 1; c <= ExcelRowColumns; ++c)
            row << grid.Text(k + 1, c);
        rows.push_back(std::move(row));
    }
    std::ofstream out(QFile::encodeName(CsvPath()).toStdString(), std::ios::binary | std::ios::trunc);
    for (const QStringList& row : rows) {
        for (int c = 0; c < ExcelRowColumns; ++c)
            out << (c > 0 ? "," : "") << '"' << row[c].toStdString() << '"';
        out << '\n';
    }
}

void Export(benchmark::State& state)
{
    FullWindow& full = Window();
    for (auto _ : state)
        benchmark::DoNotOptimize(ExportThroughWindow(full));
}
BENCHMARK(Export)->Unit(benchmark::kMillisecond)->Iterations(2);

void Csv(benchmark::State& state)
{
    FullWindow& full = Window();
    for (auto _ : state)
        WriteCsv(full.window.Grid());
}
BENCHMARK(Csv)->Unit(benchmark::kMillisecond)->Iterations(3);

// In a process of its own: the memory one side takes at its peak, above
// what the process held with the full grid before it began.
int MeasurePeak(const QString& side)
{
    FullWindow& full = Window();
    const long before = RestartPeak();
    if (side == u"export")
        ExportThroughWindow(full);
    else
        WriteCsv(full.window.Grid());
    std::printf("%ld\n", ProcKilobytes("VmHWM:") - before);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterStandinPrograms();
    if (argc == 3 && std::string(argv[1]) == "--peak")
        return MeasurePeak(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double csv = reporter.times["Csv"];
    const int rows = ExcelCopyRowCount(Window().window.Grid());
    std::printf("%d rows x %d cells: CSV %.1f MB\n", rows, ExcelRowColumns, QFileInfo(CsvPath()).size() / 1e6);
    if (csv > 0)
        std::printf("export through the window / CSV write: %.2f (target: at most 15)\n",
                    reporter.times["Export"] / csv);
    const long csvPeak = PeakOfChild({QStringLiteral("csv")});
    const long exportPeak = PeakOfChild({QStringLiteral("export")});
    std::printf("peak memory above the start: CSV write %.0f MB, export %.0f MB\n", csvPeak / 1024.0,
                exportPeak / 1024.0);
    if (csvPeak > 0)
        std::printf("peak memory / CSV write: %.2f (target: at most 2)\n", double(exportPeak) / csvPeak);
    benchmark::Shutdown();
    return 0;
}

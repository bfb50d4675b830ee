// The alignment's import of a full sheet, 299,994 rows with both side stakes
// (the most rows below grid row 6), against reading the same cells from a
// CSV with the standard library into the same rows of texts: time in one
// run, peak memory in a fresh process of this program for each side. The
// last lines give the ratios and their targets. Beside it, the reader on
// 200,000 rows in order and the same rows written last to first.
#include "RatioReporter.h"
#include "StakeTable.h"
#include "drivers/standins/SpreadsheetProgram.h"
#include "drivers/standins/Standins.h"
#include "drivers/standins/xlsx/XlsxReader.h"
#include "drivers/standins/xlsx/XlsxWriter.h"
#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "platform/SheetLimits.h"
#include "route/ArbitraryCurveWindow.h"
#include "toolframe/ProgramState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int Rows = SheetLimits::MaxRows - ArbitraryCurveWindow::FirstResultRow + 1;
constexpr int Columns = 9;

struct Files {
    QTemporaryDir dir;
    QString xlsx = dir.filePath(QStringLiteral("export.xlsx"));
    QString csv = dir.filePath(QStringLiteral("export.csv"));
};

void WriteCsv(const QString& path, const SpreadsheetSheet& sheet)
{
    std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary | std::ios::trunc);
    for (int r = 1; r <= Rows; ++r) {
        for (int c = 1; c <= Columns; ++c)
            out << (c > 1 ? "," : "") << '"' << sheet.Text(r, c).toStdString() << '"';
        out << '\n';
    }
}

// The export's file, written once by the stand-in's writer, and the CSV.
const Files& TestFiles()
{
    static Files* files = [] {
        auto* made = new Files;
        SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
        for (int r = 1; r <= Rows; ++r)
            for (int c = 1; c <= Columns; ++c)
                book.sheets[0].SetText(r, c, StakeCellText(r, c));
        QString why;
        if (!WriteXlsx(book, made->xlsx, &why))
            std::fprintf(stderr, "cannot write the workbook: %s\n", qPrintable(why));
        WriteCsv(made->csv, book.sheets[0]);
        return made;
    }();
    return *files;
}

// The rows of texts the import collects, from the CSV.
std::vector<QStringList> ReadCsvRows(const QString& path)
{
    std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::vector<QStringList> rows;
    QStringList row;
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                cell += text[++i];
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',' || c == '\n') {
            row << QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
            cell.clear();
            if (c == '\n')
                rows.push_back(std::exchange(row, QStringList()));
        } else {
            cell += c;
        }
    }
    return rows;
}

// 200,000 rows as the export writes them, and the same rows written from
// the last to the first, as some programs write a table built bottom-up.
constexpr int OrderRows = 200000;

struct OrderFiles {
    QTemporaryDir dir;
    QString inOrder = dir.filePath(QStringLiteral("in-order.xlsx"));
    QString reversed = dir.filePath(QStringLiteral("reversed.xlsx"));
};

QByteArray PartOf(zip_t* archive, const char* name)
{
    zip_stat_t stat;
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (!file || zip_stat(archive, name, 0, &stat) != 0)
        return {};
    QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
    bytes.truncate(static_cast<qsizetype>(std::max<zip_int64_t>(zip_fread(file, bytes.data(), stat.size), 0)));
    zip_fclose(file);
    return bytes;
}

// The sheet part of `from` with its rows in the opposite order, into `to`.
bool WriteReversed(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        return false;
    zip_t* archive = zip_open(QFile::encodeName(to).constData(), 0, nullptr);
    if (!archive)
        return false;
    const char* const name = "xl/worksheets/sheet1.xml";
    const QByteArray sheet = PartOf(archive, name);
    const qsizetype first = sheet.indexOf("<row ");
    const qsizetype end = sheet.lastIndexOf("</row>") + 6;
    // Row elements hold no line breaks: one a line.
    QList<QByteArray> rows = sheet.mid(first, end - first).replace("</row>", "</row>\n").split('\n');
    std::reverse(rows.begin(), rows.end());
    const QByteArray reversed = sheet.left(first) + rows.join() + sheet.mid(end);
    zip_source_t* source = zip_source_buffer(archive, reversed.constData(), static_cast<zip_uint64_t>(reversed.size()), 0);
    const bool replaced = source && zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) >= 0;
    return zip_close(archive) == 0 && replaced;
}

const OrderFiles& OrderTestFiles()
{
    static OrderFiles* files = [] {
        auto* made = new OrderFiles;
        SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
        for (int r = 1; r <= OrderRows; ++r)
            for (int c = 1; c <= Columns; ++c)
                book.sheets[0].SetText(r, c, StakeCellText(r, c));
        QString why;
        if (!WriteXlsx(book, made->inOrder, &why) || !WriteReversed(made->inOrder, made->reversed))
            std::fprintf(stderr, "cannot write the workbooks: %s\n", qPrintable(why));
        const std::optional<SpreadsheetWorkbook> back = ReadXlsx(made->reversed, &why);
        if (!back || back->sheets[0] != book.sheets[0])
            std::fprintf(stderr, "the reversed workbook does not read as the same rows: %s\n", qPrintable(why));
        return made;
    }();
    return *files;
}

void ReadRows(benchmark::State& state, QString OrderFiles::*file)
{
    const QString& path = OrderTestFiles().*file;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadXlsx(path));
}
BENCHMARK_CAPTURE(ReadRows, InOrder, &OrderFiles::inOrder)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReadRows, Reversed, &OrderFiles::reversed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The menu command as the user runs it, on a fresh window.
int ImportThroughWindow(const QString& path)
{
    ProgramState programState;
    ScriptedUi ui;
    ArbitraryCurveWindow window(programState, ui);
    window.Create();
    ui.AnswerNextFileDialog(path);
    window.RunCommand(QStringLiteral("OnImportFromExcelSelected"));
    return window.Grid().RowCount();
}

void Import(benchmark::State& state)
{
    const Files& files = TestFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportThroughWindow(files.xlsx));
}
BENCHMARK(Import)->Unit(benchmark::kMillisecond)->Iterations(2);

void ReadWorkbook(benchmark::State& state)
{
    const Files& files = TestFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadXlsx(files.xlsx));
}
BENCHMARK(ReadWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadCsv(benchmark::State& state)
{
    const Files& files = TestFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadCsvRows(files.csv));
}
BENCHMARK(ReadCsv)->Unit(benchmark::kMillisecond)->Iterations(3);

// In a process of its own: the memory one side takes at its peak, above
// what the process held before it began.
int MeasurePeak(const QString& side, const QString& path)
{
    const long before = RestartPeak();
    if (side == u"import")
        ImportThroughWindow(path);
    else if (side == u"reader")
        benchmark::DoNotOptimize(ReadXlsx(path));
    else
        benchmark::DoNotOptimize(ReadCsvRows(path));
    std::printf("%ld\n", ProcKilobytes("VmHWM:") - before);
    return 0;
}

long PeakOf(const QString& side, const QString& path)
{
    return PeakOfChild({side, path});
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RegisterStandinPrograms();
    if (argc == 4 && std::string(argv[1]) == "--peak")
        return MeasurePeak(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Files& files = TestFiles();
    const double csv = reporter.times["ReadCsv"];
    std::printf("%d rows x %d cells: workbook %.1f MB, CSV %.1f MB\n", Rows, Columns,
                QFile(files.xlsx).size() / 1e6, QFile(files.csv).size() / 1e6);
    if (csv > 0) {
        std::printf("time, import through the window / CSV read: %.2f (target <= 15)\n", reporter.times["Import"] / csv);
        std::printf("time, workbook reader alone / CSV read: %.2f\n", reporter.times["ReadWorkbook"] / csv);
    }
    const double inOrder = reporter.times["ReadRows/InOrder"];
    if (inOrder > 0)
        std::printf("time, %d rows reversed / in order: %.2f (target <= 2)\n", OrderRows,
                    reporter.times["ReadRows/Reversed"] / inOrder);
    const long csvPeak = PeakOf(QStringLiteral("csv"), files.csv);
    const long readerPeak = PeakOf(QStringLiteral("reader"), files.xlsx);
    const long importPeak = PeakOf(QStringLiteral("import"), files.xlsx);
    std::printf("peak memory above the start: CSV read %.0f MB, workbook reader %.0f MB, import %.0f MB\n",
                csvPeak / 1024.0, readerPeak / 1024.0, importPeak / 1024.0);
    if (csvPeak > 0) {
        std::printf("peak memory, workbook reader / CSV read: %.2f\n", double(readerPeak) / csvPeak);
        std::printf("peak memory, import through the window / CSV read: %.2f (target <= 2)\n",
                    double(importPeak) / csvPeak);
    }
    benchmark::Shutdown();
    return 0;
}

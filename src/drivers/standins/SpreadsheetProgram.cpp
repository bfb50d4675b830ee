#include "drivers/standins/SpreadsheetProgram.h"

#include "drivers/standins/SpreadsheetWorkbook.h"
#include "drivers/standins/StandinFiles.h"
#include "drivers/standins/XlsxModule.h"
#include "platform/Automation.h"
#include "platform/SafeFiles.h"
#include "platform/Ui.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// What tells a file the user saved from the one we wrote or read last.
struct FileStamp {
    QDateTime modified;
    qint64 size = -1;   // -1: no file

    static FileStamp Of(const QString& path)
    {
        const QFileInfo info(path);
        if (!info.exists())
            return {};
        return {info.lastModified(), info.size()};
    }
    bool operator==(const FileStamp&) const = default;
};

// A large workbook takes a while to read: the program shows its progress,
// or tells the caller's, and a cancel ends the reading as if the file had
// not been opened.
std::optional<SpreadsheetWorkbook> ReadBook(const QString& path, QString* why, const AutomationObject& told = {})
{
    if (!told.IsEmpty())
        return ReadWorkbookFile(path, why, [&told](int done) {
            return told.Call(QStringLiteral("Step"), {done}).ToBool();
        });
    constexpr int Thousandths = 1000;
    const std::unique_ptr<Progress> progress = StartStandinProgress(QStringLiteral("正在读入工作簿…"), Thousandths);
    if (!progress)
        return ReadWorkbookFile(path, why);
    return ReadWorkbookFile(path, why, [&progress](int done) { return progress->Step(done); });
}

// The cells of the sheet a reader takes that came in empty for want of a
// computed result.
void TellFormulasWithoutResult(SpreadsheetWorkbook& book)
{
    const SpreadsheetSheet* sheet = book.ActiveSheet();
    const QString notice = sheet ? FormulasWithoutResultNotice(*sheet) : QString();
    if (!notice.isEmpty())
        ShowStandinFailure(notice, QStringLiteral("提示"));
}

// A reading the user cancelled is no failure.
void ReportRefused(const QString& path, const QString& why)
{
    if (why == WorkbookReadCancelled())
        return;
    ShowStandinFailure(QStringLiteral("工作簿不能读入：%1\n%2").arg(QDir::toNativeSeparators(path), why));
}

// One workbook of an instance and the file it is shown in.
struct WorkbookDocument : std::enable_shared_from_this<WorkbookDocument> {
    SpreadsheetWorkbook book = SpreadsheetWorkbook::New();
    QString path;          // empty until first written
    FileStamp stamp;       // the file as last written or read
    QByteArray digest;     // its bytes then, which tell a user's save from ours
    bool changed = false;  // cells changed since the file was written
    bool stampSeen = false;  // looked at since the program last ran its event loop

    SpreadsheetSheet* Sheet(int index)
    {
        if (index < 0 || index >= static_cast<int>(book.sheets.size()))
            return nullptr;
        return &book.sheets[index];
    }

    // Takes in what the user saved since the file was written; false when
    // that file is refused. A deleted file leaves the workbook as it is.
    // The file is looked at once until the event loop runs again: the user
    // saves while the program waits, and the reads of one command all see
    // the same workbook without a look at the file for each cell.
    bool Refresh()
    {
        if (path.isEmpty() || changed || stampSeen)
            return true;
        const FileStamp now = FileStamp::Of(path);
        if (now != stamp && now.size >= 0) {
            QString why;
            std::optional<SpreadsheetWorkbook> saved = ReadBook(path, &why);
            if (!saved) {
                ReportRefused(path, why);
                return false;
            }
            TellFormulasWithoutResult(*saved);
            book = std::move(*saved);
            stamp = now;
            digest = FileDigest(path);
        }
        SeenUntilEventsRun();
        return true;
    }

    void SeenUntilEventsRun()
    {
        if (!QCoreApplication::instance())
            return;
        stampSeen = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [document = weak_from_this()] {
            if (const std::shared_ptr<WorkbookDocument> held = document.lock())
                held->stampSeen = false;
        });
    }
};

struct SpreadsheetInstance {
    bool visible = false;
    bool screenUpdating = true;   // off: nothing is written until it is back on
    bool quit = false;
    std::vector<std::shared_ptr<WorkbookDocument>> workbooks;
    std::shared_ptr<WorkbookDocument> active;
};

struct ProgramSettings {
    QString outputFolder;
    bool openingFilesAllowed = false;
    std::vector<std::shared_ptr<SpreadsheetInstance>> pending;
    bool writePosted = false;
};

ProgramSettings& Settings()
{
    static ProgramSettings settings;
    return settings;
}

void ReportUnwritten(const QString& why)
{
    ShowStandinFailure(QStringLiteral("工作簿文件写入失败！\n%1").arg(why));
}

// Writes the workbook to its file, a new one the first time, telling the
// progress the rows written; false when it was not written. A failure is
// shown, a cancel is not: a new file is then never named, an old one stays
// as it was.
bool WriteDocument(WorkbookDocument& document, const WorkbookWriteProgress& progress = {})
{
    // A file the user has saved over since is theirs: the workbook moves to a new one.
    if (!document.path.isEmpty() && FileDigest(document.path) != document.digest)
        document.path.clear();
    const bool first = document.path.isEmpty();
    bool cancelled = false;
    const WorkbookWriteProgress told = [&](int thousandths) {
        cancelled = progress && !progress(thousandths);
        return !cancelled;
    };
    QString why;
    if (first) {
        document.path = SaveNewFile(
            SpreadsheetProgram::OutputFolder(), QStringLiteral("工作簿%1.xlsx"),
            [&](FileReplacement& file, QString* why) {
                return WriteWorkbookFile(document.book, file.Descriptor(), why, told);
            },
            &why);
    }
    if (first ? document.path.isEmpty() : !WriteWorkbookFile(document.book, document.path, &why, told)) {
        if (!cancelled)
            ReportUnwritten(first ? why : QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(document.path), why));
        return false;
    }
    document.stamp = FileStamp::Of(document.path);
    document.digest = FileDigest(document.path);
    document.changed = false;
    NoteWrittenStandinFile(document.path);
    if (first && Settings().openingFilesAllowed)
        OpenOnDesktop(document.path, QStringLiteral("工作簿"));
    return true;
}

void WriteActiveWorkbook(SpreadsheetInstance& instance)
{
    const std::shared_ptr<WorkbookDocument> document = instance.active;
    if (document && document->changed && instance.visible && instance.screenUpdating && !instance.quit)
        WriteDocument(*document);
}

// The file is written when control is back in the event loop, that is once
// the command that changed the cells has returned.
void WriteLater(const std::shared_ptr<SpreadsheetInstance>& instance)
{
    ProgramSettings& settings = Settings();
    if (std::find(settings.pending.begin(), settings.pending.end(), instance) == settings.pending.end())
        settings.pending.push_back(instance);
    if (settings.writePosted || !QCoreApplication::instance())
        return;
    settings.writePosted = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] { SpreadsheetProgram::WritePendingWorkbooks(); });
}

AutomationVariant NoObject()
{
    return AutomationVariant(AutomationObject());
}

// A sheet's used range: the rows from its first to its last cell with a
// value; an empty sheet's is row 1, as in the spreadsheet programs.
class UsedRowsServer : public AutomationServer {
public:
    UsedRowsServer(int first, int count) : first_(first), count_(count) {}

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        if (!args.empty())
            return AutomationServer::GetProperty(name, args);
        if (AutomationNameIs(name, "Row"))
            return first_;
        if (AutomationNameIs(name, "Count"))
            return count_;
        if (AutomationNameIs(name, "Rows"))
            return AutomationObject(std::make_shared<UsedRowsServer>(first_, count_));
        return AutomationServer::GetProperty(name, args);
    }

    static AutomationVariant Of(const SpreadsheetSheet& sheet)
    {
        if (sheet.cells.empty())
            return AutomationObject(std::make_shared<UsedRowsServer>(1, 1));
        const int first = sheet.cells.begin()->first.first;
        const int last = sheet.cells.rbegin()->first.first;
        return AutomationObject(std::make_shared<UsedRowsServer>(first, last - first + 1));
    }

private:
    int first_;
    int count_;
};

// Workbook, sheets and sheet objects: nothing is asked of them but to exist,
// and of a workbook the file it is shown in ("FullName", empty until written)
// and Close(false), which drops it unsaved: its file, if it has one, keeps
// what was last written; of a sheet its used range (of the active sheet).
class SpreadsheetPartServer : public AutomationServer {
public:
    SpreadsheetPartServer(std::shared_ptr<SpreadsheetInstance> instance, std::shared_ptr<WorkbookDocument> document)
        : instance_(std::move(instance)), document_(std::move(document))
    {
    }

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        if (AutomationNameIs(name, "FullName") && args.empty())
            return document_->path;
        if (AutomationNameIs(name, "UsedRange") && args.empty())
            return UsedRange();
        return AutomationServer::GetProperty(name, args);
    }

    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        if (AutomationNameIs(name, "Save") && args.size() == 1 && args[0].IsObject() && !instance_->quit)
            return Save(args[0].ToObject());
        if (!AutomationNameIs(name, "Close") || args.size() != 1 || args[0].ToBool() || instance_->quit)
            return AutomationServer::CallMethod(name, args);
        std::erase(instance_->workbooks, document_);
        if (instance_->active == document_)
            instance_->active = instance_->workbooks.empty() ? nullptr : instance_->workbooks.back();
        return {};
    }

private:
    // Save(progress): the file is written now, whatever the screen shows;
    // progress.Step(thousandths written) answers whether to go on.
    bool Save(const AutomationObject& progress)
    {
        if (!document_->changed && !document_->path.isEmpty())
            return true;
        return WriteDocument(*document_, [&progress](int thousandths) {
            return progress.Call(QStringLiteral("Step"), {thousandths}).ToBool();
        });
    }

    // Of the active sheet, with what the user saved since.
    AutomationVariant UsedRange()
    {
        const SpreadsheetSheet* sheet =
            instance_->quit || !document_->Refresh() ? nullptr : document_->Sheet(document_->book.activeSheet);
        return sheet ? UsedRowsServer::Of(*sheet) : NoObject();
    }

    std::shared_ptr<SpreadsheetInstance> instance_;
    std::shared_ptr<WorkbookDocument> document_;
};

// A cell, or a block of cells whose Value is their texts row by row.
struct CellBlock {
    SpreadsheetCellRef from;
    int rows = 1;
    int columns = 1;
};

// "a1" or "a1:i4096", top left first; a block of at most MaxBlockCells.
std::optional<CellBlock> ParseBlock(const QString& address)
{
    constexpr qint64 MaxBlockCells = 1 << 22;
    const qsizetype colon = address.indexOf(u':');
    const std::optional<SpreadsheetCellRef> from = ParseCellAddress(QStringView(address).left(colon));
    const std::optional<SpreadsheetCellRef> to =
        colon < 0 ? from : ParseCellAddress(QStringView(address).mid(colon + 1));
    if (!from || !to || to->row < from->row || to->column < from->column)
        return std::nullopt;
    const CellBlock block{*from, to->row - from->row + 1, to->column - from->column + 1};
    if (static_cast<qint64>(block.rows) * block.columns > MaxBlockCells)
        return std::nullopt;
    return block;
}

class RangeServer : public AutomationServer {
public:
    RangeServer(std::shared_ptr<SpreadsheetInstance> instance, std::shared_ptr<WorkbookDocument> document,
                int sheet, CellBlock block)
        : instance_(std::move(instance)), document_(std::move(document)), sheet_(sheet), block_(block)
    {
    }

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        if (!AutomationNameIs(name, "Value") || instance_->quit || !document_->Refresh())
            return AutomationServer::GetProperty(name, args);
        const SpreadsheetSheet* sheet = document_->Sheet(sheet_);
        if (!sheet)
            return AutomationServer::GetProperty(name, args);
        if (IsOneCell())
            return sheet->Text(block_.from.row, block_.from.column);
        return AutomationVariant::TextArray(sheet->Block(block_.from, block_.rows, block_.columns));
    }

    bool SetProperty(const QString& name, const AutomationArgs& args, const AutomationVariant& value) override
    {
        SpreadsheetSheet* sheet = document_->Sheet(sheet_);
        if (!AutomationNameIs(name, "Value") || instance_->quit || !sheet || !IsOneCell())
            return AutomationServer::SetProperty(name, args, value);
        if (!sheet->SetText(block_.from.row, block_.from.column, value.ToText()))
            return false;
        document_->changed = true;
        WriteLater(instance_);
        return true;
    }

private:
    bool IsOneCell() const { return block_.rows == 1 && block_.columns == 1; }

    std::shared_ptr<SpreadsheetInstance> instance_;
    std::shared_ptr<WorkbookDocument> document_;
    int sheet_;
    CellBlock block_;
};

class CellsServer : public AutomationServer {
public:
    CellsServer(std::shared_ptr<SpreadsheetInstance> instance, std::shared_ptr<WorkbookDocument> document, int sheet)
        : instance_(std::move(instance)), document_(std::move(document)), sheet_(sheet)
    {
    }

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        if (!AutomationNameIs(name, "Range") || args.size() != 1 || instance_->quit)
            return AutomationServer::GetProperty(name, args);
        const std::optional<CellBlock> block = ParseBlock(args[0].ToText());
        if (!block)
            return AutomationServer::GetProperty(name, args);
        return AutomationObject(std::make_shared<RangeServer>(instance_, document_, sheet_, *block));
    }

private:
    std::shared_ptr<SpreadsheetInstance> instance_;
    std::shared_ptr<WorkbookDocument> document_;
    int sheet_;
};

class WorkbooksServer : public AutomationServer {
public:
    explicit WorkbooksServer(std::shared_ptr<SpreadsheetInstance> instance) : instance_(std::move(instance)) {}

    // Add's argument names a template; every template gives one empty sheet
    // here. Open(path) reads a workbook file and makes it the active one; a
    // file it refuses is named to the user with the reason. Open(path,
    // progress) tells the reading to progress.Step(thousandths read), which
    // answers whether to go on, and shows no progress of its own.
    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        if (instance_->quit)
            return AutomationServer::CallMethod(name, args);
        if (AutomationNameIs(name, "Add") && args.size() <= 1)
            return Activate(std::make_shared<WorkbookDocument>());
        if (AutomationNameIs(name, "Open") && args.size() == 1 && args[0].TypeCode() == VariantTypeCode::Text)
            return Open(args[0].ToText(), {});
        if (AutomationNameIs(name, "Open") && args.size() == 2 && args[0].TypeCode() == VariantTypeCode::Text &&
            args[1].IsObject())
            return Open(args[0].ToText(), args[1].ToObject());
        return AutomationServer::CallMethod(name, args);
    }

private:
    AutomationVariant Activate(std::shared_ptr<WorkbookDocument> document)
    {
        instance_->active = document;
        instance_->workbooks.push_back(document);
        return AutomationObject(std::make_shared<SpreadsheetPartServer>(instance_, std::move(document)));
    }

    AutomationVariant Open(const QString& path, const AutomationObject& progress)
    {
        QString why;
        std::optional<SpreadsheetWorkbook> book = ReadBook(path, &why, progress);
        if (!book) {
            ReportRefused(path, why);
            return AutomationVariant::Error();
        }
        TellFormulasWithoutResult(*book);
        auto document = std::make_shared<WorkbookDocument>();
        document->book = std::move(*book);
        document->path = QFileInfo(path).absoluteFilePath();
        document->stamp = FileStamp::Of(path);
        document->digest = FileDigest(path);
        return Activate(std::move(document));
    }

    std::shared_ptr<SpreadsheetInstance> instance_;
};

class ApplicationServer : public AutomationServer {
public:
    ApplicationServer() : instance_(std::make_shared<SpreadsheetInstance>()) {}

    AutomationVariant GetProperty(const QString& name, const AutomationArgs& args) override
    {
        const std::shared_ptr<WorkbookDocument>& active = instance_->active;
        if (instance_->quit || !args.empty())
            return AutomationServer::GetProperty(name, args);
        if (AutomationNameIs(name, "Visible"))
            return instance_->visible;
        if (AutomationNameIs(name, "ScreenUpdating"))
            return instance_->screenUpdating;
        if (AutomationNameIs(name, "Workbooks"))
            return AutomationObject(std::make_shared<WorkbooksServer>(instance_));
        if (AutomationNameIs(name, "ActiveWorkbook") || AutomationNameIs(name, "Sheets") ||
            AutomationNameIs(name, "Activesheet"))
            return active ? AutomationObject(std::make_shared<SpreadsheetPartServer>(instance_, active)) : NoObject();
        if (AutomationNameIs(name, "Cells")) {
            if (!active || !active->Refresh())
                return NoObject();
            return AutomationObject(std::make_shared<CellsServer>(instance_, active, active->book.activeSheet));
        }
        return AutomationServer::GetProperty(name, args);
    }

    bool SetProperty(const QString& name, const AutomationArgs& args, const AutomationVariant& value) override
    {
        if (!args.empty() || instance_->quit)
            return AutomationServer::SetProperty(name, args, value);
        if (AutomationNameIs(name, "Visible"))
            instance_->visible = value.ToBool();
        else if (AutomationNameIs(name, "ScreenUpdating"))
            instance_->screenUpdating = value.ToBool();
        else
            return AutomationServer::SetProperty(name, args, value);
        if (instance_->active && instance_->active->changed)
            WriteLater(instance_);
        return true;
    }

    // What was written before the quit is still shown in the file.
    AutomationVariant CallMethod(const QString& name, AutomationArgs& args) override
    {
        if (!AutomationNameIs(name, "Quit") || instance_->quit)
            return AutomationServer::CallMethod(name, args);
        WriteActiveWorkbook(*instance_);
        instance_->quit = true;
        instance_->active.reset();
        instance_->workbooks.clear();
        return {};
    }

private:
    std::shared_ptr<SpreadsheetInstance> instance_;
};

}  // namespace

void SpreadsheetProgram::Register()
{
    AutomationRegistry::Register(QLatin1String(ProgId), QStringLiteral("Excel.Application"),
                                 [] { return AutomationObject(std::make_shared<ApplicationServer>()); });
}

void SpreadsheetProgram::Unregister()
{
    AutomationRegistry::Unregister(QLatin1String(ProgId));
}

QString SpreadsheetProgram::OutputFolder()
{
    if (!Settings().outputFolder.isEmpty())
        return Settings().outputFolder;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("岚禾表格"));
}

void SpreadsheetProgram::SetOutputFolder(const QString& folder)
{
    Settings().outputFolder = folder;
}

void SpreadsheetProgram::SetOpeningFilesAllowed(bool allowed)
{
    Settings().openingFilesAllowed = allowed;
}

void SpreadsheetProgram::WritePendingWorkbooks()
{
    ProgramSettings& settings = Settings();
    settings.writePosted = false;
    const auto pending = std::move(settings.pending);
    settings.pending.clear();
    for (const auto& instance : pending)
        WriteActiveWorkbook(*instance);
}

#include "drivers/standins/xlsx/XlsxWriter.h"

#include "drivers/standins/xlsx/XlsxWrittenCheck.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The significant digits a spreadsheet program shows and a double keeps, the
// decimals a number format may have, and the widest column.
constexpr int MaxExactDigits = 15;
constexpr int MaxFormatDecimals = 30;
constexpr double MaxColumnWidth = 255;
constexpr double DefaultColumnWidth = 8.43;

bool Fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

// A sheet name the file format refuses (or a duplicate) falls back to the
// library's own "SheetN", so the texts are never lost over a name.
lxw_worksheet* AddSheet(lxw_workbook* book, const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    if (workbook_validate_sheet_name(book, utf8.constData()) == LXW_NO_ERROR)
        return workbook_add_worksheet(book, utf8.constData());
    return workbook_add_worksheet(book, nullptr);
}

// One number format per count of decimals: "0", "0.0", "0.00" …
class NumberFormats {
public:
    explicit NumberFormats(lxw_workbook* book) : book_(book) {}
    lxw_format* For(int decimals)
    {
        lxw_format*& format = formats_[decimals];
        if (!format) {
            format = workbook_add_format(book_);
            const QByteArray code = decimals == 0 ? QByteArray("0") : "0." + QByteArray(decimals, '0');
            format_set_num_format(format, code.constData());
        }
        return format;
    }

private:
    lxw_workbook* book_;
    std::map<int, lxw_format*> formats_;
};

// Column widths count characters; Chinese ones take two (a character
// beyond the basic plane, or a lone surrogate, counts as one wide one).
double DisplayWidth(const QString& text)
{
    double width = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
            ++i;
        width += c >= 0x1100 ? 2 : 1;
    }
    return width;
}

// A text that holds an "_xHHHH_" of its own gets its underscore written as
// the format's escape for one, "_x005F_", so that it reads back as typed
// (the library escapes only control characters).
QByteArray StringBytes(const QString& text)
{
    static const QRegularExpression escape(QStringLiteral("_(?=x[0-9A-Fa-f]{4}_)"));
    return text.contains(u"_x") ? QString(text).replace(escape, QStringLiteral("_x005F_")).toUtf8() : text.toUtf8();
}

// The shares of the whole writing, in thousandths: the rows, the library's
// close (it copies each sheet's rows and compresses them) and the check of
// the written file.
constexpr int RowsUntil = 500;
constexpr int CloseUntil = 900;
constexpr int Thousandths = 1000;

// Tells the progress how far the writing has come, in thousandths, each
// time it is asked to (so that a long part lets the dialog's events
// through even where the figure stands still); once it answers false it is
// not asked again.
class WritingProgress {
public:
    explicit WritingProgress(const WorkbookWriteProgress& progress) : progress_(progress) {}
    // done of total through the share from `from` to `until`.
    bool Tell(int from, int until, qint64 done, qint64 total)
    {
        const int now = from + static_cast<int>((until - from) * std::min(done, total) / std::max<qint64>(total, 1));
        if (progress_ && !cancelled_) {
            told_ = std::max(told_, now);
            cancelled_ = !progress_(told_);
        }
        return !cancelled_;
    }
    // The file is complete: the last word before it is named.
    bool Finished()
    {
        if (progress_ && !cancelled_)
            cancelled_ = !progress_(Thousandths);
        return !cancelled_;
    }
    bool Cancelled() const { return cancelled_; }

private:
    const WorkbookWriteProgress& progress_;
    int told_ = 0;
    bool cancelled_ = false;
};

// Counts the rows written, the sheets' rows one after another, empty ones
// included, and tells the progress every thousand of them.
class RowProgress {
public:
    RowProgress(WritingProgress& progress, qint64 total) : progress_(progress), total_(total) {}
    // A cell of the row; false once the writing is to end.
    bool At(int row)
    {
        const qint64 before = sheetStart_ + row - 1;  // the rows before this one
        if (before >= reported_ + RowsPerReport) {
            reported_ = before / RowsPerReport * RowsPerReport;
            return progress_.Tell(0, RowsUntil, reported_, total_);
        }
        return !progress_.Cancelled();
    }
    void NextSheet(int rows) { sheetStart_ += rows; }

private:
    static constexpr qint64 RowsPerReport = 1000;
    WritingProgress& progress_;
    qint64 total_;
    qint64 sheetStart_ = 0;
    qint64 reported_ = 0;
};

// The rows of a sheet on their way into the workbook: a file of ours in place
// of the library's temporary one, since the library ignores a failed write
// to it (a full disk, a file-size limit) and would save a sheet cut short.
// Unnamed beside the target, else in memory; every write is checked and the
// library's reading of it at the close is counted.
class RowsFile {
public:
    // False when no such file can be made; errno tells why.
    bool Open(int folder)
    {
        fd_ = folder >= 0 ? openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1;
        if (fd_ < 0)
            fd_ = memfd_create("xlsx-rows", MFD_CLOEXEC);
        if (fd_ < 0)
            return false;
        const cookie_io_functions_t io{&RowsFile::Read, &RowsFile::Write, &RowsFile::Seek, &RowsFile::Close};
        stream_ = fopencookie(this, "w+", io);
        return stream_ != nullptr;
    }
    ~RowsFile()
    {
        if (stream_ && !closed_)
            fclose(stream_);
        if (fd_ >= 0)
            close(fd_);
    }
    FILE* Stream() const { return stream_; }
    // The first failed write's errno, 0 while all went well.
    int Error() const { return error_; }
    qint64 Written() const { return written_; }
    qint64 ReadSoFar() const { return read_.load(std::memory_order_relaxed); }

private:
    static ssize_t Read(void* cookie, char* data, size_t size)
    {
        auto* self = static_cast<RowsFile*>(cookie);
        const ssize_t got = read(self->fd_, data, size);
        if (got > 0)
            self->read_.fetch_add(got, std::memory_order_relaxed);
        return got;
    }
    static ssize_t Write(void* cookie, const char* data, size_t size)
    {
        auto* self = static_cast<RowsFile*>(cookie);
        for (size_t done = 0; done < size;) {
            const ssize_t put = write(self->fd_, data + done, size - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                if (self->error_ == 0)
                    self->error_ = put < 0 ? errno : EIO;
                return -1;
            }
            done += static_cast<size_t>(put);
            self->written_ += put;
        }
        return static_cast<ssize_t>(size);
    }
    static int Seek(void* cookie, off64_t* offset, int whence)
    {
        const off64_t at = lseek64(static_cast<RowsFile*>(cookie)->fd_, *offset, whence);
        if (at < 0)
            return -1;
        *offset = at;
        return 0;
    }
    static int Close(void* cookie)
    {
        static_cast<RowsFile*>(cookie)->closed_ = true;
        return 0;
    }

    int fd_ = -1;
    FILE* stream_ = nullptr;
    bool closed_ = false;
    int error_ = 0;
    qint64 written_ = 0;
    std::atomic<qint64> read_ = 0;
};

// The folder of the open file, where its sheets' temporary files go, on the
// file's own disk: a disk too full for them is too full for the file, and
// the user's TMPDIR plays no part. Empty when it cannot be told.
QByteArray FolderOf(int file)
{
    char target[PATH_MAX];
    const ssize_t size = readlink(("/proc/self/fd/" + QByteArray::number(file)).constData(), target, sizeof target);
    if (size <= 0 || size >= static_cast<ssize_t>(sizeof target))
        return {};
    const QByteArray path(target, size);
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || path[0] != '/')
        return {};
    const QByteArray folder = slash == 0 ? QByteArray("/") : path.left(slash);
    struct stat of;
    struct stat in;
    if (fstat(file, &of) != 0 || stat(folder.constData(), &in) != 0 || !S_ISDIR(in.st_mode) || in.st_dev != of.st_dev)
        return {};
    return folder;
}

// How far the library has read the temporary file it compresses: its
// files there are the only unnamed "tmp.*" ones of this process in the
// folder. The fraction read, in millionths; -1 when none is open.
qint64 CompressedSoFar(const QByteArray& folder)
{
    QDir open(QStringLiteral("/proc/self/fd"));
    const QByteArray prefix = folder + (folder.endsWith('/') ? "" : "/") + "tmp.";
    qint64 most = -1;
    for (const QString& fd : open.entryList(QDir::Files | QDir::System)) {
        char target[PATH_MAX];
        const QByteArray link = ("/proc/self/fd/" + fd).toLatin1();
        const ssize_t size = readlink(link.constData(), target, sizeof target);
        if (size <= 0 || size >= static_cast<ssize_t>(sizeof target) || !QByteArray(target, size).startsWith(prefix))
            continue;
        struct stat st;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (stat(link.constData(), &st) != 0 || st.st_size <= 0 || !info.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pos = info.readLine();
        if (!pos.startsWith("pos:"))
            continue;
        const qint64 at = pos.mid(4).trimmed().toLongLong();
        most = std::max(most, std::min<qint64>(at, st.st_size) * 1000000 / st.st_size);
    }
    return most;
}

// The library's close (the sheets copied from their rows files and
// compressed, seconds for a large one) runs on a thread of its own while
// this one keeps the progress told; a cancel meanwhile is answered once the
// close is over, since the library cannot stop part way. Where no thread
// can be started the close runs here, its progress told only at its end.
lxw_error CloseBook(lxw_workbook* book, const std::function<void()>& tick)
{
    std::mutex lock;
    std::condition_variable over;
    bool done = false;
    lxw_error closed = LXW_NO_ERROR;
    std::thread closing;
    try {
        closing = std::thread([&] {
            const lxw_error result = workbook_close(book);
            const std::lock_guard<std::mutex> held(lock);
            closed = result;
            done = true;
            over.notify_one();
        });
    } catch (const std::system_error&) {
        return workbook_close(book);
    }
    std::unique_lock<std::mutex> held(lock);
    while (!over.wait_for(held, std::chrono::milliseconds(50), [&] { return done; })) {
        held.unlock();
        tick();
        held.lock();
    }
    held.unlock();
    closing.join();
    return closed;
}

lxw_error WriteText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const QString& text)
{
    return worksheet_write_string(sheet, row, column, StringBytes(text).constData(), nullptr);
}

bool WriteSheet(lxw_worksheet* sheet, const SpreadsheetSheet& cells, NumberFormats& formats, RowProgress& rows)
{
    std::vector<double> widths;
    for (const auto& [at, text] : cells.cells) {
        if (!rows.At(at.first))
            return false;
        const lxw_row_t row = static_cast<lxw_row_t>(at.first - 1);
        const lxw_col_t column = static_cast<lxw_col_t>(at.second - 1);
        const std::optional<XlsxNumberCell> number = PlainNumberCell(text);
        const lxw_error written = number
                                      ? worksheet_write_number(sheet, row, column, number->value,
                                                               formats.For(number->decimals))
                                      : WriteText(sheet, row, column, text);
        if (written != LXW_NO_ERROR)
            return false;
        if (widths.size() <= column)
            widths.resize(column + 1);
        widths[column] = std::max(widths[column], DisplayWidth(text) + 1);
    }
    for (std::size_t column = 0; column < widths.size(); ++column)
        if (widths[column] > DefaultColumnWidth)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                 std::min(widths[column], MaxColumnWidth), nullptr);
    return true;
}

struct WorkbookFree {
    void operator()(lxw_workbook* book) const { lxw_workbook_free(book); }
};

int LastRow(const SpreadsheetSheet& sheet)
{
    return sheet.cells.empty() ? 0 : sheet.cells.back().first.first;
}

// Why a file read back short when no write said so: a limit of the file's
// size, else a disk too full, else the file itself.
QString WhyShort(const QByteArray& folder, qint64 needed)
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<qint64>(limit.rlim_cur) <= needed)
        return FileErrorText(EFBIG);
    struct statvfs disk;
    if (!folder.isEmpty() && statvfs(folder.constData(), &disk) == 0 &&
        static_cast<qint64>(disk.f_bavail) * static_cast<qint64>(disk.f_frsize) <= needed)
        return FileErrorText(ENOSPC);
    return FileErrorText(EIO);
}

bool WriteBook(const SpreadsheetWorkbook& workbook, int file, QString* why, const WorkbookWriteProgress& told)
{
    // Row by row: each row goes to the sheet's rows file as soon as the next
    // one begins, so the memory taken does not grow with the table.
    QByteArray folder = FolderOf(file);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = folder.isEmpty() ? nullptr : folder.data();
    const FileDescriptor folderFd(folder.isEmpty() ? -1 : open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Destroyed after the book, which may still hold their streams.
    std::vector<std::unique_ptr<RowsFile>> rowsFiles;
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(file);
    std::unique_ptr<lxw_workbook, WorkbookFree> book(workbook_new_opt(path.constData(), &options));
    if (!book)
        return Fail(why, QStringLiteral("cannot create the workbook"));
    NumberFormats formats(book.get());
    WritingProgress progress(told);
    std::vector<int> lastRows;
    qint64 totalRows = 0;
    for (const SpreadsheetSheet& sheet : workbook.sheets) {
        lastRows.push_back(LastRow(sheet));
        totalRows += lastRows.back();
    }
    RowProgress rows(progress, totalRows);
    bool written = true;
    for (std::size_t i = 0; i < workbook.sheets.size() && written; ++i) {
        lxw_worksheet* sheet = AddSheet(book.get(), workbook.sheets[i].name);
        auto& rowsFile = rowsFiles.emplace_back(std::make_unique<RowsFile>());
        if (!sheet || !rowsFile->Open(folderFd.Get()))
            return Fail(why, FileErrorText(errno != 0 ? errno : ENOMEM));
        // The library writes a row to the sheet's file, which is its rows
        // file until the close gives the sheet one of its own.
        fclose(sheet->optimize_tmpfile);
        sheet->optimize_tmpfile = rowsFile->Stream();
        sheet->file = rowsFile->Stream();
        written = WriteSheet(sheet, workbook.sheets[i], formats, rows);
        rows.NextSheet(lastRows[i]);
        if (written && static_cast<int>(i) == workbook.activeSheet)
            worksheet_activate(sheet);
    }
    if (progress.Cancelled())
        return Fail(why, WorkbookReadCancelled());
    if (!written)
        return Fail(why, QStringLiteral("a sheet could not be written"));
    qint64 sheetBytes = 0;
    for (const auto& rowsFile : rowsFiles) {
        if (fflush(rowsFile->Stream()) != 0 || rowsFile->Error() != 0)
            return Fail(why, FileErrorText(rowsFile->Error() != 0 ? rowsFile->Error() : errno));
        sheetBytes += rowsFile->Written();
    }
    // The close's own progress: each sheet copied from its rows file, then
    // compressed, about the same work.
    const auto closing = [&] {
        qint64 copied = 0;
        for (const auto& rowsFile : rowsFiles)
            copied += rowsFile->ReadSoFar();
        const qint64 compressed = copied < sheetBytes || folder.isEmpty() ? 0 : CompressedSoFar(folder);
        progress.Tell(RowsUntil, CloseUntil, copied + std::max<qint64>(compressed, 0) * sheetBytes / 1000000,
                      2 * sheetBytes);
    };
    errno = 0;
    const lxw_error closed = CloseBook(book.release(), closing);
    const int error = errno;
    if (progress.Cancelled())
        return Fail(why, WorkbookReadCancelled());
    for (const auto& rowsFile : rowsFiles)
        if (rowsFile->Error() != 0)
            return Fail(why, FileErrorText(rowsFile->Error()));
    // The library's own texts name only its step; the system's reason is
    // what the user can act on.
    if (closed != LXW_NO_ERROR)
        return Fail(why, error != 0 ? FileErrorText(error) : QString::fromUtf8(lxw_strerror(closed)));
    const QString problem = CheckWrittenWorkbook(file, lastRows, [&](qint64 done, qint64 total) {
        return progress.Tell(CloseUntil, Thousandths, done, total);
    });
    if (problem == WrittenCheckCancelled())
        return Fail(why, WorkbookReadCancelled());
    if (!problem.isEmpty())
        return Fail(why, WhyShort(folder, 2 * sheetBytes));
    // On disk before the last word, so that naming it takes no time in which
    // a cancel would go unheard.
    if (fdatasync(file) != 0)
        return Fail(why, FileErrorText(errno));
    return progress.Finished() || Fail(why, WorkbookReadCancelled());
}

// Where the significant digits of a plain decimal text begin and end,
// counted over all its digits (-1 when every digit is 0), and its decimals.
struct PlainDigits {
    int first = -1;
    int last = -1;
    int decimals = 0;
};

// "-?(0|[1-9][0-9]*)(.[0-9]+)?" read in one pass.
std::optional<PlainDigits> ScanPlainNumber(QStringView text)
{
    PlainDigits digits;
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const qsizetype integer = i;
    int count = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.' && !point && i > integer && i + 1 < text.size()) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (c != u'0') {
            if (digits.first < 0)
                digits.first = count;
            digits.last = count;
        }
        ++count;
        digits.decimals += point ? 1 : 0;
    }
    const qsizetype integerDigits = count - digits.decimals;
    if (integerDigits == 0 || (integerDigits > 1 && text[integer] == u'0'))
        return std::nullopt;
    return digits;
}

}  // namespace

std::optional<XlsxNumberCell> PlainNumberCell(const QString& text)
{
    const std::optional<PlainDigits> digits = ScanPlainNumber(text);
    // The longest plain text a finite double can show, at most 30 decimals.
    constexpr qsizetype MaxPlainLength = 360;
    if (!digits || text.size() > MaxPlainLength || digits->decimals > MaxFormatDecimals ||
        (digits->first >= 0 && digits->last - digits->first + 1 > MaxExactDigits))
        return std::nullopt;
    char latin[MaxPlainLength];
    for (qsizetype i = 0; i < text.size(); ++i)
        latin[i] = static_cast<char>(text[i].unicode());
    double value = 0;
    if (std::from_chars(latin, latin + text.size(), value).ec != std::errc())
        return std::nullopt;
    value += 0.0;
    // "-0.0" reads back as 0.0: not the text the cell held.
    char shown[MaxPlainLength + 32];
    const std::to_chars_result end =
        std::to_chars(shown, shown + sizeof shown, value, std::chars_format::fixed, digits->decimals);
    if (end.ec != std::errc() || std::string_view(shown, end.ptr) != std::string_view(latin, text.size()))
        return std::nullopt;
    return XlsxNumberCell{value, digits->decimals};
}

bool WriteXlsxTo(const SpreadsheetWorkbook& workbook, int file, QString* why, const WorkbookWriteProgress& progress)
{
    if (workbook.sheets.empty())
        return Fail(why, QStringLiteral("a workbook needs a sheet"));
    try {
        return WriteBook(workbook, file, why, progress);
    } catch (const std::bad_alloc&) {
        return Fail(why, FileErrorText(ENOMEM));
    }
}

bool WriteXlsx(const SpreadsheetWorkbook& workbook, const QString& path, QString* why)
{
    FileReplacement target(path);
    if (!target.Ok())
        return Fail(why, target.Why());
    if (!WriteXlsxTo(workbook, target.Descriptor(), why))
        return false;
    return target.Commit() || Fail(why, target.Why());
}

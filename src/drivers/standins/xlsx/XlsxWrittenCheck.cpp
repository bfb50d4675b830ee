/*
 * Reads the just-written .xlsx back through libzip to confirm that each sheet's part is whole. The
 * archive's directory and each part's checksum must hold, the part must close with the worksheet
 * end tag, and its last row tag must name the row the caller expected. SheetTail sees each part
 * one piece at a time, so only a short tail of bytes is kept however large the sheet.
 * CheckWrittenWorkbook returns an empty text when all of this holds, WrittenCheckCancelled() when
 * the progress callback answers false, and otherwise a description of what failed.
 */
#include "drivers/standins/xlsx/XlsxWrittenCheck.h"

#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

namespace {

using Archive = std::unique_ptr<zip_t, void (*)(zip_t*)>;
using Part = std::unique_ptr<zip_file_t, int (*)(zip_file_t*)>;

// What the part's bytes end with, read a piece at a time: the number of the
// last row tag seen and the last bytes.
class SheetTail {
public:
    void Take(std::string_view piece)
    {
        carry_.append(piece);
        // Every complete row tag in the carry is parsed and the last one wins, so after the final
        // piece lastRow_ holds the part's last row.
        static constexpr std::string_view RowTag = "<row r=\"";
        for (std::size_t at = carry_.find(RowTag); at != std::string::npos; at = carry_.find(RowTag, at + 1)) {
            const char* digits = carry_.data() + at + RowTag.size();
            const char* end = carry_.data() + carry_.size();
            int row = 0;
            const std::from_chars_result number = std::from_chars(digits, end, row);
            // A number that runs to the carry's end may be cut off, as in "<row r=\"12" with "3\""
            // still to come. It is skipped now and read whole from the kept bytes when the next
            // piece arrives.
            if (number.ec == std::errc() && number.ptr < end && *number.ptr == '"')
                lastRow_ = row;
        }
        // Enough kept for a row tag cut at the piece's end and for the end tag.
        constexpr std::size_t Kept = 64;
        if (carry_.size() > Kept)
            carry_.erase(0, carry_.size() - Kept);
    }
    int LastRow() const { return lastRow_; }
    bool EndsTheWorksheet() const
    {
        std::string_view tail(carry_);
        // Newlines and spaces after the end tag are allowed.
        while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
            tail.remove_suffix(1);
        return tail.ends_with("</worksheet>");
    }

private:
    std::string carry_;
    int lastRow_ = 0;
};

QByteArray SheetPartName(std::size_t index)
{
    // Index 0 gives "xl/worksheets/sheet1.xml", so the check relies on the parts being numbered in
    // sheet order.
    return "xl/worksheets/sheet" + QByteArray::number(static_cast<qulonglong>(index + 1)) + ".xml";
}

QString ZipProblem(zip_error_t* error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

}  // namespace

QString CheckWrittenWorkbook(int file, const std::vector<int>& lastRows,
                             const std::function<bool(qint64 done, qint64 total)>& read)
{
    // libzip takes the descriptor it is given and closes it. A file written
    // in place is open for writing only: it is opened again to be read.
    const int mode = fcntl(file, F_GETFL);
    const QByteArray reopened = "/proc/self/fd/" + QByteArray::number(file);
    const int own = mode >= 0 && (mode & O_ACCMODE) == O_WRONLY
                        ? open(reopened.constData(), O_RDONLY | O_CLOEXEC)
                        : fcntl(file, F_DUPFD_CLOEXEC, 0);
    // The archive is read from offset 0; a duplicated descriptor shares its offset with `file`, so
    // the seek is needed either way.
    if (own < 0 || lseek(own, 0, SEEK_SET) != 0) {
        if (own >= 0)
            close(own);
        return QStringLiteral("the written file cannot be read back");
    }
    int code = 0;
    Archive archive(zip_fdopen(own, ZIP_RDONLY | ZIP_CHECKCONS, &code), zip_discard);
    if (!archive) {
        // When the open fails, libzip has not taken the descriptor, so it is closed here.
        close(own);
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString problem = ZipProblem(&error);
        zip_error_fini(&error);
        return QStringLiteral("the written zip's directory is damaged: ") + problem;
    }
    // These are uncompressed sizes, the same unit that zip_fread counts, so `done` reaches `total`
    // with the last piece.
    qint64 total = 0;
    for (std::size_t i = 0; i < lastRows.size(); ++i) {
        zip_stat_t stat;
        if (zip_stat(archive.get(), SheetPartName(i).constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return QStringLiteral("the written file has no sheet %1").arg(i + 1);
        total += static_cast<qint64>(stat.size);
    }
    std::vector<char> buffer(1 << 20);
    qint64 done = 0;
    for (std::size_t i = 0; i < lastRows.size(); ++i) {
        Part part(zip_fopen(archive.get(), SheetPartName(i).constData(), 0), zip_fclose);
        if (!part)
            return QStringLiteral("sheet %1 of the written file cannot be opened").arg(i + 1);
        SheetTail tail;
        zip_int64_t got = 0;
        while ((got = zip_fread(part.get(), buffer.data(), buffer.size())) > 0) {
            tail.Take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
            done += got;
            if (read && !read(done, total))
                return WrittenCheckCancelled();
        }
        // The checksum is checked as the last byte is read.
        if (got < 0)
            return QStringLiteral("sheet %1 of the written file is damaged: ").arg(i + 1) +
                   ZipProblem(zip_file_get_error(part.get()));
        // A sheet with no cells expects 0, which is what SheetTail reports when it saw no row tag.
        if (!tail.EndsTheWorksheet() || tail.LastRow() != lastRows[i])
            return QStringLiteral("sheet %1 of the written file ends at row %2, not %3")
                .arg(i + 1)
                .arg(tail.LastRow())
                .arg(lastRows[i]);
    }
    return {};
}

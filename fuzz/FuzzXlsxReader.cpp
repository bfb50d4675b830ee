// The xlsx reader on arbitrary input: a damaged or hostile file is refused
// with a reason, never trusted. An input that starts like a zip file is the
// file itself; any other input is cut at "\n@@\n" into the workbook, its
// relationships, the shared strings and the first sheet, packed into a
// well-formed zip, so that the fuzzer reaches the reader's XML handling.

#include "FuzzTempFile.h"
#include "drivers/standins/xlsx/XlsxReader.h"

#include <QList>
#include <zip.h>

namespace {
const char* const PartNames[] = {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
                                 "xl/worksheets/sheet1.xml"};
constexpr qsizetype PartCount = std::size(PartNames);

QList<QByteArray> CutParts(const QByteArray& input)
{
    const QByteArray separator("\n@@\n");
    QList<QByteArray> parts;
    qsizetype from = 0;
    for (qsizetype at; parts.size() + 1 < PartCount && (at = input.indexOf(separator, from)) >= 0;
         from = at + separator.size())
        parts.append(input.mid(from, at - from));
    parts.append(input.mid(from));
    return parts;
}

// Missing parts stay missing, which the reader must refuse too. The package
// is made in memory and written once, its parts stored rather than
// deflated: making it cost more than reading it.
QString PackParts(const QByteArray& input)
{
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, nullptr);
    zip_t* zip = memory ? zip_open_from_source(memory, ZIP_TRUNCATE, nullptr) : nullptr;
    if (!zip)
        __builtin_trap();
    zip_source_keep(memory);
    const QList<QByteArray> parts = CutParts(input);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        zip_source_t* source = zip_source_buffer(zip, parts[i].constData(), parts[i].size(), 0);
        const zip_int64_t index = source ? zip_file_add(zip, PartNames[i], source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0 || zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) != 0)
            __builtin_trap();
    }
    if (zip_close(zip) != 0 || zip_source_open(memory) != 0)
        __builtin_trap();
    QByteArray bytes;
    char buffer[65536];
    for (zip_int64_t got; (got = zip_source_read(memory, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<qsizetype>(got));
    zip_source_close(memory);
    zip_source_free(memory);
    return WriteFuzzInput("parts.xlsx", reinterpret_cast<const uint8_t*>(bytes.constData()),
                          static_cast<size_t>(bytes.size()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = input.startsWith("PK") ? WriteFuzzInput("input.xlsx", data, size) : PackParts(input);
    QString why;
    const std::optional<SpreadsheetWorkbook> workbook = ReadXlsx(path, &why);
    if (!workbook && why.isEmpty())
        __builtin_trap();
    return 0;
}

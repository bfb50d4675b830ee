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

// Missing parts stay missing, which the reader must refuse too.
QString PackParts(const QByteArray& input)
{
    const QString path = WriteFuzzInput("parts.xlsx", nullptr, 0);
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_TRUNCATE, &error);
    if (!zip)
        __builtin_trap();
    const QList<QByteArray> parts = CutParts(input);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        zip_source_t* source = zip_source_buffer(zip, parts[i].constData(), parts[i].size(), 0);
        if (!source || zip_file_add(zip, PartNames[i], source, ZIP_FL_OVERWRITE) < 0)
            __builtin_trap();
    }
    if (zip_close(zip) != 0)
        __builtin_trap();
    return path;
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

// The xlsx reader on arbitrary bytes: a damaged or hostile file is refused
// with a reason, never trusted.

#include "FuzzTempFile.h"
#include "drivers/standins/XlsxReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString why;
    const std::optional<SpreadsheetWorkbook> workbook = ReadXlsx(WriteFuzzInput("input.xlsx", data, size), &why);
    if (!workbook && why.isEmpty())
        __builtin_trap();
    return 0;
}

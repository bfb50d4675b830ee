// Grid-file load on arbitrary bytes: it must refuse or accept without harm,
// leave a refused sheet alone, and whatever it accepts must save and load
// back to the same sheet.

#include "FuzzTempFile.h"
#include "platform/GridFile.h"
#include "platform/Sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Sheet sheet(3, 2);
    sheet.SetText(2, 2, QStringLiteral("kept"));
    if (!LoadGridFile(sheet, WriteFuzzInput("input.grd", data, size))) {
        if (sheet.RowCount() != 3 || sheet.ColumnCount() != 2 || sheet.Text(2, 2) != QStringLiteral("kept"))
            __builtin_trap();
        return 0;
    }
    const QString copy = WriteFuzzInput("copy.grd", nullptr, 0);
    Sheet again(1, 1);
    if (!SaveGridFile(sheet, copy) || !LoadGridFile(again, copy))
        __builtin_trap();
    if (again.RowCount() != sheet.RowCount() || again.ColumnCount() != sheet.ColumnCount() ||
        again.Merges() != sheet.Merges())
        __builtin_trap();
    for (int r = 1; r <= sheet.RowCount(); ++r)
        for (int c = 1; c <= sheet.ColumnCount(); ++c)
            if (!(again.Cell(r, c) == sheet.Cell(r, c)))
                __builtin_trap();
    return 0;
}

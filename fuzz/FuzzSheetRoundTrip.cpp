// Sheet -> save -> load: the bytes drive a sheet through its own operations
// (any values, writes beyond its edges, merges, inserted rows); whatever the
// sheet then holds must save and load back the same.

#include "FuzzTempFile.h"
#include "platform/GridFile.h"
#include "platform/Sheet.h"
#include "support/SheetFromBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SheetBytes in(data, size);
    Sheet sheet(1 + in.Below(60), 1 + in.Below(12));
    RunSheetBytes(sheet, in);
    const QString path = WriteFuzzInput("round.grd", nullptr, 0);
    Sheet loaded(1, 1);
    if (!SaveGridFile(sheet, path) || !LoadGridFile(loaded, path) || !SameSheet(loaded, sheet))
        __builtin_trap();
    return 0;
}

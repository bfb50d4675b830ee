#pragma once
// Reads back a workbook file just written, before it is named: the zip's
// central directory must be whole and consistent, and each sheet's part
// must inflate whole (its checksum right) and end with the sheet's last row
// and the worksheet's end tag. A writer that lost a write anywhere (its own
// temporary files included) leaves a file that fails here.

#include <QString>

#include <functional>
#include <vector>

// The last row number of each sheet, in order (0: an empty sheet). `read`
// is told the sheet bytes inflated so far of `total` now and then; false
// from it ends the check. Empty when the file is whole, else what is wrong.
QString CheckWrittenWorkbook(int file, const std::vector<int>& lastRows,
                             const std::function<bool(qint64 done, qint64 total)>& read);

// The answer of a check that `read` ended.
inline QString WrittenCheckCancelled()
{
    return QStringLiteral("cancelled");
}

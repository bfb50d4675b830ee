/*
 * Maps a compute's three phases onto one progress bar: stakes take the first stakes units, row
 * texts the next stakes·textWeight, and writing the last stakes·writeWeight, which
 * WriteRowsInParts reports a part at a time.
 */
#include "route/RunProgress.h"

#include "platform/Sheet.h"

#include <algorithm>

// The bar's length: 1000 stakes with weights 2 and 3 give 6000 units.
RunProgress::RunProgress(Ui& ui, QWidget* window, int stakes, int textWeight, int writeWeight)
    : progress_(ui.StartProgress(window, QStringLiteral("正在计算…"), stakes * (1 + textWeight + writeWeight))),
      stakes_(stakes),
      textWeight_(textWeight),
      writeWeight_(writeWeight)
{
}

bool RunProgress::StakesDone(int k)
{
    return progress_->Step(k);
}

bool RunProgress::RowsDone(int k)
{
    // Text steps start after all the stake units: row 500 of 1000 at weight 2 is step 1000 + 500·2
    // = 2000.
    return progress_->Step(stakes_ + k * textWeight_);
}

bool RunProgress::WriteRows(Sheet& grid, int firstRow, int count, const std::function<void(int, int)>& write)
{
    const int before = stakes_ * (1 + textWeight_);
    // The last part ends the bar, whatever the run's stakes came to: a
    // cancel pressed then is the one the dialog shows at its end.
    const int total = stakes_ * (1 + textWeight_ + writeWeight_);
    return WriteRowsInParts(grid, firstRow, count, write, [&](int k) {
        return progress_->Step(k == count ? total : before + k * writeWeight_);
    });
}

bool WriteRowsInParts(Sheet& grid, int firstRow, int count, const std::function<void(int, int)>& write,
                      const std::function<bool(int)>& written)
{
    const int lastRow = firstRow + count - 1;
    grid.ReserveRows(lastRow);
    grid.NoteRowTexts(firstRow, lastRow);
    for (int start = 0; start < count; start += RunProgress::PerPart) {
        const int end = std::min(start + RunProgress::PerPart, count);
        grid.GrowTo(firstRow + end - 1);
        write(start, end);
        // On a cancel, the parts already written stay in the grid.
        if (!written(end))
            return false;
    }
    return true;
}

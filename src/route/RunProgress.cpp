#include "route/RunProgress.h"

#include "platform/Sheet.h"

#include <algorithm>

namespace {
// Stakes or rows between two steps of the progress, and the rows the sheet
// grows by at a time.
constexpr int PerStep = 4096;
}  // namespace

RunProgress::RunProgress(Ui& ui, QWidget* window, int stakes, int textWeight, int writeWeight)
    : progress_(ui.StartProgress(window, QStringLiteral("正在计算…"), stakes * (1 + textWeight + writeWeight))),
      steps_(*progress_, PerStep),
      stakes_(stakes),
      textWeight_(textWeight),
      writeWeight_(writeWeight)
{
}

bool RunProgress::StakeDone(int k)
{
    return steps_.Continue(k);
}

bool RunProgress::RowDone(int k)
{
    return steps_.Continue(stakes_ + k * textWeight_);
}

bool RunProgress::WriteRows(Sheet& grid, int firstRow, int count, const std::function<void(int)>& write)
{
    const int before = stakes_ * (1 + textWeight_);
    // The last part ends the bar, whatever the run's stakes came to: a
    // cancel pressed then is the one the dialog shows at its end.
    const int total = stakes_ * (1 + textWeight_ + writeWeight_);
    return WriteRowsInParts(grid, firstRow, count, write, [&](int k) {
        return progress_->Step(k == count ? total : before + k * writeWeight_);
    });
}

bool WriteRowsInParts(Sheet& grid, int firstRow, int count, const std::function<void(int)>& write,
                      const std::function<bool(int)>& written)
{
    grid.ReserveRows(firstRow + count - 1);
    for (int start = 0; start < count; start += PerStep) {
        const int end = std::min(start + PerStep, count);
        grid.GrowTo(firstRow + end - 1);
        for (int i = start; i < end; ++i)
            write(i);
        if (!written(end))
            return false;
    }
    return true;
}

#include "route/RunProgress.h"

namespace {
// Stakes or rows between two steps of the progress.
constexpr int PerStep = 4096;
}  // namespace

RunProgress::RunProgress(Ui& ui, QWidget* window, int stakes, int rowWeight)
    : progress_(ui.StartProgress(window, QStringLiteral("正在计算…"), stakes * (1 + rowWeight))),
      steps_(*progress_, PerStep),
      stakes_(stakes),
      rowWeight_(rowWeight)
{
}

bool RunProgress::StakeDone(int k)
{
    return steps_.Continue(k);
}

bool RunProgress::RowDone(int k)
{
    return steps_.Continue(stakes_ + k * rowWeight_);
}

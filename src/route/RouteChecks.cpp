#include "route/RouteChecks.h"

#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool ChainagesInRange(std::initializer_list<double> chainages)
{
    constexpr double MaxChainage = 1e12;  // a double's step there is 0.12 mm
    return std::all_of(chainages.begin(), chainages.end(), [](double c) { return std::fabs(c) <= MaxChainage; });
}

void WarnResultsOutOfRange(Ui& ui)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据"), MessageCode::Ok,
               QStringLiteral("提示"));
}

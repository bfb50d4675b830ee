#include "route/RouteChecks.h"

#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

void WarnResultsOutOfRange(Ui& ui)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据"), MessageCode::Ok,
               QStringLiteral("提示"));
}

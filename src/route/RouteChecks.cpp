#include "route/RouteChecks.h"

#include "platform/Ui.h"

#include <algorithm>
#include <cmath>

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool LengthsInRange(std::initializer_list<double> values)
{
    constexpr double MaxLength = 1e12;  // a double's step there is 0.12 mm
    return std::all_of(values.begin(), values.end(), [](double v) { return std::fabs(v) <= MaxLength; });
}

void WarnResultsOutOfRange(Ui& ui, int row)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(QStringLiteral("第%1行数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据").arg(row),
               MessageCode::Ok, QStringLiteral("提示"));
}

#include "route/StraightSectionWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ChainageText.h"
#include "route/RouteChecks.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {
const char* const InputLabels[] = {"点名", "坐标 X", "坐标 Y", "坐标方位角", "起始桩号",
                                   "桩间距", "桩个数", "中心桩到左边桩距", "中心桩到右边桩距"};
const char* const StakeHeaders[] = {"里程桩号", "中心桩坐标X", "中心桩坐标Y", "左桩到中心桩距L1", "左边桩坐标X",
                                    "左边桩坐标Y", "右桩到中心桩距L2", "右边桩坐标X", "右边桩坐标Y"};

double Radians(double degrees)
{
    return degrees * Pi / 180;
}

struct StraightInput {
    double k0 = 0, interval = 0, intervals = 0, l1 = 0, l2 = 0, xa = 0, ya = 0;
    double cosAlpha = 0, sinAlpha = 0, cosLeft = 0, sinLeft = 0, cosRight = 0, sinRight = 0;
};

struct StraightStake {
    double chainage = 0;
    double x = 0, y = 0, leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    bool Writable() const { return LengthsInRange({chainage, x, y, leftX, leftY, rightX, rightY}); }
};

// Row 3 through the window's checked readers; nullopt after a cell's message.
// An empty X of A, interval or count reads as 0: one stake at A when the
// count is empty, every stake at A when the interval is.
std::optional<StraightInput> ReadInput(ToolWindow& window)
{
    const int row = StraightSectionWindow::InputRow;
    InputReader cells(window);
    StraightInput in;
    in.xa = cells.OptionalNumber(row, 2);
    in.ya = cells.Number(row, 3);
    const double alpha = cells.Angle(row, 4);
    in.k0 = cells.Number(row, 5);
    in.interval = cells.OptionalNumber(row, 6);
    in.intervals = std::trunc(cells.OptionalNumber(row, 7));
    in.l1 = cells.OptionalNumber(row, 8);
    in.l2 = cells.OptionalNumber(row, 9);
    if (!cells.Ok())
        return std::nullopt;
    in.cosAlpha = std::cos(Radians(alpha));
    in.sinAlpha = std::sin(Radians(alpha));
    in.cosLeft = std::cos(Radians(alpha - 90));
    in.sinLeft = std::sin(Radians(alpha - 90));
    in.cosRight = std::cos(Radians(alpha + 90));
    in.sinRight = std::sin(Radians(alpha + 90));
    return in;
}

// Stake i (from 0) at the distance i * interval from A.
StraightStake StakeOf(const StraightInput& in, int i)
{
    const double d = i * in.interval;
    StraightStake k;
    k.chainage = in.k0 + d;
    k.x = in.xa + d * in.cosAlpha;
    k.y = in.ya + d * in.sinAlpha;
    k.leftX = k.x + in.l1 * in.cosLeft;
    k.leftY = k.y + in.l1 * in.sinLeft;
    k.rightX = k.x + in.l2 * in.cosRight;
    k.rightY = k.y + in.l2 * in.sinRight;
    return k;
}
}  // namespace

StraightSectionWindow::StraightSectionWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::StraightSection, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    BindFigureCommands();
    BindCadCommands();
    BindExcelCommands();
}

void StraightSectionWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    grid.AddBorders({2, 1, rows - 1, grid.ColumnCount()});
    WriteTitle(QStringLiteral("直线段坐标计算"), 10);
    grid.SetAlignment({1, 1, rows, 10}, 5);
    for (int c = 1; c <= 9; ++c)
        grid.SetText(2, c, QString::fromUtf8(InputLabels[c - 1]));
    grid.SetText(InputRow, 1, QStringLiteral("起始点A"));
    grid.SetTextColour({2, 1, 1, 9}, ColourRed);
    grid.SetTextColour({1, 1, 1, 1}, ColourBlue);
    grid.SetTextColour({InputRow, 1, 1, 1}, ColourRed);
    grid.SetWordWrap({2, 1, 1, 10}, true);
    grid.SetBackColour({2, 8, 2, 2}, ColourLightGrey);
    grid.SetText(InputRow, 4, DmsTemplate);
}

void StraightSectionWindow::OnComputeClicked()
{
    Sheet& grid = Grid();
    const QString completeCaption = QStringLiteral("提示：填写完整数据");
    if (grid.Text(InputRow, 2).isEmpty() && grid.Text(InputRow, 6).isEmpty()) {
        UI().Message(QStringLiteral("请把红色的已知数据填写完整"), MessageCode::Ok, completeCaption);
        return;
    }
    const std::optional<StraightInput> read = ReadInput(*this);
    if (!read)
        return;
    const StraightInput& in = *read;
    if (in.intervals < 0) {
        UI().Message(QStringLiteral("桩个数不能为负数"), MessageCode::Ok, completeCaption);
        return;
    }
    // Judged on the typed number, before it becomes a count.
    if (!CheckRowsToWrite(FirstStakeRow + in.intervals))
        return;
    const int n = TruncateToInt(in.intervals);
    UI().PlaySound(Sound::Click);

    std::vector<StraightStake> stakes(static_cast<std::size_t>(n) + 1);
    const std::unique_ptr<Progress> progress = UI().StartProgress(this, QStringLiteral("正在计算…"), n + 1);
    ProgressSteps steps(*progress, StakesPerProgressStep);
    for (int i = 0; i <= n; ++i) {
        stakes[i] = StakeOf(in, i);
        if (!stakes[i].Writable()) {
            WarnCell(RowResultsOutOfRangeMessage(FirstStakeRow + i));
            return;
        }
        if (!steps.Continue(i + 1))
            return;
    }
    for (int c = 1; c <= 9; ++c)
        grid.SetText(4, c, QString::fromUtf8(StakeHeaders[c - 1]));

    StraightStakeArrays& arrays = State().straightStakeArrays;
    arrays.chainages.assign(stakes.size(), 0);
    arrays.centreX.assign(stakes.size(), 0);
    arrays.centreY.assign(stakes.size(), 0);
    arrays.leftOffsets.assign(stakes.size(), in.l1);
    arrays.rightOffsets.assign(stakes.size(), in.l2);

    const Sheet::UpdateBatch batch(grid);
    for (int i = 0; i <= n; ++i) {
        const StraightStake& k = stakes[i];
        const int row = FirstStakeRow + i;
        arrays.chainages[i] = k.chainage;
        arrays.centreX[i] = k.x;
        arrays.centreY[i] = k.y;
        grid.SetText(row, 1, ChainageText(k.chainage));
        grid.SetText(row, 2, FixedText(k.x, 3));
        grid.SetText(row, 3, FixedText(k.y, 3));
        grid.SetText(row, 4, FixedText(in.l1, 3));
        grid.SetText(row, 5, FixedText(k.leftX, 3));
        grid.SetText(row, 6, FixedText(k.leftY, 3));
        grid.SetText(row, 7, FixedText(in.l2, 3));
        grid.SetText(row, 8, FixedText(k.rightX, 3));
        grid.SetText(row, 9, FixedText(k.rightY, 3));
    }
    // What a longer earlier run wrote below the new table.
    const int below = FirstStakeRow + n + 1;
    if (below <= grid.RowCount())
        grid.ClearBlock({below, 1, grid.RowCount() - below + 1, 9});
}

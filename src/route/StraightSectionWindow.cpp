#include "route/StraightSectionWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ChainageText.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/ProgramState.h"

#include <cmath>

namespace {
const char* const InputLabels[] = {"点名", "坐标 X", "坐标 Y", "坐标方位角", "起始桩号",
                                   "桩间距", "桩个数", "中心桩到左边桩距", "中心桩到右边桩距"};
const char* const StakeHeaders[] = {"里程桩号", "中心桩坐标X", "中心桩坐标Y", "左桩到中心桩距L1", "左边桩坐标X",
                                    "左边桩坐标Y", "右桩到中心桩距L2", "右边桩坐标X", "右边桩坐标Y"};

double Radians(double degrees)
{
    return degrees * Pi / 180;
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
    const int n = TruncateToInt(CellNumber(grid.Text(InputRow, 7)));
    if (n < 0) {
        UI().Message(QStringLiteral("桩个数不能为负数"), MessageCode::Ok, completeCaption);
        return;
    }
    const std::optional<double> azimuth = ParseDmsCell(InputRow, 4);
    if (!azimuth)
        return;
    UI().PlaySound(Sound::Click);
    for (int c = 1; c <= 9; ++c)
        grid.SetText(4, c, QString::fromUtf8(StakeHeaders[c - 1]));

    const double alpha = *azimuth;
    const double k0 = CellNumber(grid.Text(InputRow, 5));
    const double interval = CellNumber(grid.Text(InputRow, 6));
    const double l1 = CellNumber(grid.Text(InputRow, 8));
    const double l2 = CellNumber(grid.Text(InputRow, 9));
    const double xa = CellNumber(grid.Text(InputRow, 2));
    const double ya = CellNumber(grid.Text(InputRow, 3));

    StraightStakeArrays& stakes = State().straightStakeArrays;
    const std::size_t count = static_cast<std::size_t>(n) + 1;
    stakes.chainages.assign(count, 0);
    stakes.centreX.assign(count, 0);
    stakes.centreY.assign(count, 0);
    stakes.leftOffsets.assign(count, l1);
    stakes.rightOffsets.assign(count, l2);

    const Sheet::UpdateBatch batch(grid);
    for (int i = 0; i <= n; ++i) {
        const int row = FirstStakeRow + i;
        const double d = i * interval;
        const float chainage = static_cast<float>(k0 + d);
        const double x = xa + d * std::cos(Radians(alpha));
        const double y = ya + d * std::sin(Radians(alpha));
        stakes.chainages[i] = chainage;
        stakes.centreX[i] = x;
        stakes.centreY[i] = y;
        grid.SetText(row, 1, ChainageText(chainage));
        grid.SetText(row, 2, FixedText(x, 3));
        grid.SetText(row, 3, FixedText(y, 3));
        grid.SetText(row, 4, FixedText(l1, 3));
        grid.SetText(row, 5, FixedText(x + l1 * std::cos(Radians(alpha - 90)), 3));
        grid.SetText(row, 6, FixedText(y + l1 * std::sin(Radians(alpha - 90)), 3));
        grid.SetText(row, 7, FixedText(l2, 3));
        grid.SetText(row, 8, FixedText(x + l2 * std::cos(Radians(alpha + 90)), 3));
        grid.SetText(row, 9, FixedText(y + l2 * std::sin(Radians(alpha + 90)), 3));
    }
}

#include "route/ChordOffsetWindow.h"

#include "platform/Numbers.h"
#include "platform/Pictures.h"
#include "platform/Sheet.h"
#include "route/RouteChecks.h"
#include "toolframe/FigureLayout.h"
#include "toolframe/InputReader.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <cmath>

ChordOffsetWindow::ChordOffsetWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::ChordOffset, state, ui, parent)
{
    figureFrame_ = new QWidget(Client());
    figureFrame_->setObjectName(QStringLiteral("画板1"));
    figure_ = new QLabel(figureFrame_);
    figure_->setObjectName(QStringLiteral("图片框1"));
    figure_->setPixmap(QPixmap::fromImage(ReadPicture(QStringLiteral(":/pictures/figures/ChordOffsetFigure.png"), "PNG")));
    compute_ = new QPushButton(QStringLiteral("点此计算"), Client());
    compute_->setObjectName(QStringLiteral("按钮1"));
    connect(compute_, &QPushButton::clicked, this, [this] { RunCommand(QStringLiteral("OnComputeClicked")); });
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
}

void ChordOffsetWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    WriteTitle(QStringLiteral("圆曲线弦线支距法放样"), 10);
    grid.SetAlignment({1, 1, rows, 10}, 5);
    grid.SetFontSize({2, 1, 1, 6}, 44);
    grid.SetTextStyle({2, 1, 3, 1}, 2);
    grid.SetText(2, 1, QStringLiteral("圆半径R:"));
    grid.SetText(3, 1, QStringLiteral("弦长L:"));
    grid.SetText(4, 1, QStringLiteral("等分数N:"));
    grid.SetWordWrap({2, 1, 3, 1}, true);
    grid.AddBorders({2, 1, 30, 10});
    // The figure may lie over the grid but is shown whole, below the title row.
    const int top = std::max(60, GridRowBottom(*GridView(), 1) + FigureGap);
    const QRect box = FitFigure({550, top, FigureWidth, FigureHeight}, 550, GridCellsRight(*GridView()));
    Place(figureFrame_, box.left(), box.top(), box.width(), box.height());
    ShowFigure(*figure_, {QPoint(), box.size()});
    compute_->move(600, 30);
    figureFrame_->raise();
    compute_->raise();
    grid.SetTextStyle({2, 1, 3, 1}, 1);
}

void ChordOffsetWindow::OnComputeClicked()
{
    Sheet& grid = Grid();
    InputReader cells(*this);
    const double R = cells.Number(2, 2);
    const double L = cells.Number(3, 2);
    // An empty N gives the headers alone.
    const double parts = std::trunc(cells.OptionalNumber(4, 2));
    if (!cells.Ok())
        return;
    if (R < std::fabs(L) / 2) {
        UI().Message(QStringLiteral("半径不能小于弦长的一半"), MessageCode::Ok, QStringLiteral("提示"));
        return;
    }
    const double c = std::sqrt(R * R - L * L / 4);
    // The rise at the midpoint is the largest offset, half the chord the widest spacing.
    if (!LengthsInRange({R - c, L / 2})) {
        WarnCell(RowResultsOutOfRangeMessage(FirstResultRow));
        return;
    }
    if (!CheckRowsToWrite(parts + 2))
        return;
    // The rows of an earlier, longer run would mix with this one's.
    grid.ClearBlock({FirstResultRow, 3, std::max(grid.RowCount() - FirstResultRow + 1, 0), 2});
    grid.SetText(2, 3, QStringLiteral("间距a"));
    grid.SetText(2, 4, QStringLiteral("支距h(i)"));
    const int N = TruncateToInt(parts);
    if (N <= 0)
        return;
    const double a = L / N / 2;
    for (int i = 0; i < N; ++i) {
        // sqrt(R² - along²) - c, without subtracting two nearly equal roots:
        // on a large radius that difference keeps none of the offset's digits.
        const double along = i * a;
        const double sum = std::sqrt(R * R - along * along) + c;
        const double h = sum > 0 ? (L * L / 4 - along * along) / sum : 0;  // 0 for an arc of no size
        grid.SetText(i + FirstResultRow, 4, QStringLiteral("h%1=").arg(i) + FixedText(h, 2));
        grid.SetText(i + FirstResultRow, 3, QStringLiteral("a=") + FixedText(a, 3));
    }
}

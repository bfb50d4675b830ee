#include "route/CompositeCurveWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ChainageText.h"
#include "route/ReverseDeflection.h"
#include "route/RouteChecks.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <algorithm>
#include <cmath>

namespace {

struct LabelCell {
    int row;
    int col;
    const char* text;
};
const LabelCell InputLabels[] = {
    {2, 1, "圆曲线半径R"},       {2, 3, "缓和曲线长L0"},     {2, 5, "缓和段里程桩间距"},
    {2, 7, "缓和段起点桩号"},    {2, 9, "圆曲线里程桩间距"}, {3, 9, "曲线转角α"},
};
const char* const TableHeaders[] = {"缓和曲线段点名", "里程桩号", "里程桩间距", "偏  角", "圆曲线段点名",
                                    "里程桩号",       "里程桩间距", "偏  角", "缓圆点定向角"};

// Rounded to 3 decimals and written in its shortest form (1060, 1060.5).
QString RoundedText(double value)
{
    return RoundedGeneralText(DecimalChainage(value), 3);
}

// The distance between two chainages as the decimals of the chainages give it.
double Distance(double from, double to)
{
    return DecimalChainage(to - from, std::max(std::fabs(from), std::fabs(to)));
}

// The first row i for which column col of rows i and i + 1 is empty.
int FirstEmptyPair(const Sheet& grid, int col)
{
    for (int i = 1; i <= grid.RowCount(); ++i)
        if (grid.Text(i, col).isEmpty() && grid.Text(i + 1, col).isEmpty())
            return i;
    return grid.RowCount() + 1;
}

// The whole stakes from the one numbered firstNumber up to the end, counted
// from their chainages; a stake on the end is included and keeps its own row
// before the end's (1020 ... 1060 for ZH 1000, HY 1060).
double WholeStakeCount(double firstNumber, double end, double interval)
{
    const double count = std::floor(end / interval + Tolerance) - firstNumber + 1;
    return count < 0 ? 0 : count;  // NaN stays NaN for the row check
}

}  // namespace

CompositeCurveWindow::CompositeCurveWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::CompositeCurve, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    BindFigureCommands();
    BindCadCommands();
    BindCommand("OnReverseDeflectionSelected", [this] { OnReverseDeflectionSelected(); });
}

void CompositeCurveWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    grid.AddBorders({2, 1, rows - 1, grid.ColumnCount()});
    WriteTitle(QStringLiteral("偏角法综合曲线放样计算"), 10, ColourBlue);
    grid.SetText(1, 1, QStringLiteral(" 偏 角 法 综 合 曲 线 放 样 计 算"));
    grid.SetAlignment({1, 1, rows, 10}, 5);
    grid.Merge({3, 1, 1, 4});
    grid.Merge({3, 5, 1, 4});
    for (const LabelCell& label : InputLabels) {
        grid.SetText(label.row, label.col, QString::fromUtf8(label.text));
        grid.SetTextColour({label.row, label.col, 1, 1}, ColourRed);
        grid.SetWordWrap({label.row, label.col, 1, 1}, true);
    }
    grid.SetTextColour({3, 10, 1, 1}, ColourRed);
    grid.SetText(3, 10, DmsTemplate);
    for (const SheetBlock& block : {SheetBlock{1, 1, 1, 1}, SheetBlock{3, 1, 1, 1}, SheetBlock{3, 5, 1, 1},
                                    SheetBlock{4, 1, 1, 8}})
        grid.SetWordWrap(block, true);
}

struct CompositeCurveWindow::Input {
    double radius = 0;              // R
    double transitionLength = 0;    // L0
    double transitionInterval = 0;  // d1
    double startChainage = 0;       // ZH
    double arcInterval = 0;         // d2
};

// What a run writes, worked out before anything is written. Counts are held
// in doubles so that huge or non-finite inputs are judged, never converted.
struct CompositeCurveWindow::Layout {
    double hy = 0;                // ZH + L0
    double hyShown = 0;           // HY as the table shows it, to three decimals
    double qz = 0;
    double firstTransitionStake = 0;  // numbers of the first whole stakes
    double firstArcStake = 0;
    double transitionRows = 0;    // n: ZH and the whole stakes up to HY
    double arcRows = 0;           // p: HY and the whole stakes up to QZ
    bool arcExists = false;       // QZ does not lie before HY
    // The HY row, or the lower of the HY and QZ rows (NaN when either count is).
    double TablesEnd() const
    {
        if (!arcExists)
            return FirstTableRow + transitionRows;
        return FirstTableRow + (arcRows > transitionRows || std::isnan(arcRows) ? arcRows : transitionRows);
    }
    // The note row below both tables, or the HY row when there is no arc.
    double LastRow() const { return arcExists ? TablesEnd() + NoteRowsBelowTables : TablesEnd(); }
};

double CompositeCurveWindow::FirstWholeStakeNumber(double start, double interval)
{
    const double q = start / interval;
    // A start on a multiple may divide to just under it (1000.2 / 0.2).
    if (interval > Tolerance)
        return std::floor(q + Tolerance) + 1;
    return std::fabs(std::trunc(q));
}

CompositeCurveWindow::Layout CompositeCurveWindow::PlanTables(const Input& in, double alpha)
{
    Layout t;
    const double R = in.radius;
    const double L0 = in.transitionLength;
    t.hy = in.startChainage + L0;
    t.hyShown = CellNumber(ChainageMetresText(t.hy));
    t.firstTransitionStake = FirstWholeStakeNumber(in.startChainage, in.transitionInterval);
    t.transitionRows = 1 + WholeStakeCount(t.firstTransitionStake, t.hy, in.transitionInterval);
    const double curveLength = R * (alpha * Pi / 180 - L0 / R) + 2.0 * L0;
    t.qz = in.startChainage + curveLength / 2;
    t.arcExists = !(t.qz - t.hyShown < -Tolerance);
    t.firstArcStake = FirstWholeStakeNumber(t.hyShown, in.arcInterval);
    t.arcRows = 1 + WholeStakeCount(t.firstArcStake, t.qz, in.arcInterval);
    return t;
}

double CompositeCurveWindow::TransitionChainage(const Input& in, const Layout& plan, int k)
{
    return k == 1 ? in.startChainage : in.transitionInterval * (plan.firstTransitionStake + k - 2);
}

double CompositeCurveWindow::TransitionDeflection(const Input& in, double chainage)
{
    const double l = chainage - in.startChainage;
    return 30 * l * l / (in.radius * in.transitionLength * Pi);
}

double CompositeCurveWindow::HyDeflection(const Input& in)
{
    const double L0 = in.transitionLength;
    return 30.0 * L0 * L0 / (in.radius * L0 * Pi);
}

double CompositeCurveWindow::ArcChainage(const Layout& plan, double arcInterval, int j)
{
    return j == 0 ? plan.hyShown : arcInterval * (plan.firstArcStake + j - 1);
}

int CompositeCurveWindow::FirstUnwritableRow(const Input& in, const Layout& plan)
{
    // Down either table the chainages grow, and the deflections with them.
    const int n = static_cast<int>(plan.transitionRows);
    for (int k = 1; k <= n + 1; ++k) {
        const double s = k <= n ? TransitionChainage(in, plan, k) : plan.hy;
        const double delta = k <= n ? TransitionDeflection(in, s) : HyDeflection(in);
        // No angle text shows a deflection past a full circle (none has one with an arc).
        if (!LengthsInRange({s}) || !(delta <= 360))
            return k + 4;
    }
    const int p = plan.arcExists ? static_cast<int>(plan.arcRows) : -1;
    for (int j = 0; j <= p; ++j)
        if (!LengthsInRange({j < p ? ArcChainage(plan, in.arcInterval, j) : plan.qz}))
            return j + 5;
    return 0;
}

void CompositeCurveWindow::OnComputeClicked()
{
    ComputeTables(false);
}

void CompositeCurveWindow::OnReverseDeflectionSelected()
{
    ComputeTables(true);
}

QString CompositeCurveWindow::DeflectionText(double degrees, bool reverse)
{
    SplitDms(degrees);
    return DmsTextOf(reverse ? ReverseDeflection(dmsParts()) : dmsParts());
}

void CompositeCurveWindow::WriteHeaders()
{
    Sheet& grid = Grid();
    grid.SetText(3, 1, QStringLiteral("缓 和 段 曲 线 偏 角"));
    grid.SetText(3, 5, QStringLiteral("圆 曲 线 段 偏 角"));
    for (int c = 1; c <= 9; ++c)
        grid.SetText(4, c, QString::fromUtf8(TableHeaders[c - 1]));
}

void CompositeCurveWindow::ComputeTables(bool reverse)
{
    Sheet& grid = Grid();
    Input in;
    InputReader cells(*this);
    in.radius = cells.Number(2, 2);
    in.transitionLength = cells.Number(2, 4);
    in.transitionInterval = cells.Number(2, 6);
    in.startChainage = cells.Number(2, 8);
    in.arcInterval = cells.Number(2, 10);
    if (!cells.Ok())
        return;
    // An empty turning angle is 0°, which puts QZ before HY.
    const std::optional<double> alpha = ParseDmsCell(3, 10, CellNeed::Optional);
    if (!alpha)
        return;
    if (in.radius <= Tolerance || in.transitionLength <= Tolerance || in.transitionInterval <= Tolerance ||
        in.arcInterval <= Tolerance) {
        UI().Message(QStringLiteral("曲线参数必须大于零"), MessageCode::Ok, QStringLiteral("提示"));
        return;
    }
    const Layout plan = PlanTables(in, *alpha);
    if (!CheckRowsToWrite(plan.LastRow()))
        return;
    if (const int row = FirstUnwritableRow(in, plan); row != 0) {
        WarnCell(RowResultsOutOfRangeMessage(row));
        return;
    }

    UI().PlaySound(Sound::Click);
    WriteHeaders();
    CompositeCurveLists& lists = State().compositeCurveLists;
    lists.radius = in.radius;
    lists.transitionLength = in.transitionLength;
    int& noteRow = reverse ? lists.reverseNoteRow : lists.forwardNoteRow;
    int& otherNoteRow = reverse ? lists.forwardNoteRow : lists.reverseNoteRow;
    UndoNote(noteRow);
    // The other command's note keeps its merge unless the new run writes on it.
    if (otherNoteRow <= plan.TablesEnd() || otherNoteRow == plan.LastRow()) {
        UndoNote(otherNoteRow);
        otherNoteRow = 0;
    }
    WriteTransitionTable(in, plan, reverse);
    if (!plan.arcExists) {
        UI().Message(QStringLiteral("曲线不存在"), MessageCode::Ok, QStringLiteral("数据不合理曲中点小于圆曲线起点"));
        return;
    }
    WriteArcTable(in, plan, reverse);
    WriteNote(in, noteRow);
    grid.ClearBlock({FirstTableRow, 4, 1, 1});
}

void CompositeCurveWindow::UndoNote(int& noteRow)
{
    if (noteRow <= 0)
        return;
    Grid().Unmerge(noteRow, 1);
    Grid().SetAlignment({noteRow, 1, 1, 10}, 5);
}

void CompositeCurveWindow::WriteTransitionTable(const Input& in, const Layout& plan, bool reverse)
{
    Sheet& grid = Grid();
    CompositeCurveLists& lists = State().compositeCurveLists;
    const int n = static_cast<int>(plan.transitionRows);
    grid.ClearBlock({FirstTableRow, 1, grid.RowCount(), grid.ColumnCount()});
    lists.transitionChainages.assign(n, 0);
    lists.transitionDeflections.assign(n, 0);
    for (int k = 1; k <= n; ++k) {
        const int row = k + 4;
        const double s = TransitionChainage(in, plan, k);
        const double delta = TransitionDeflection(in, s);
        lists.transitionChainages[k - 1] = s;
        lists.transitionDeflections[k - 1] = delta;
        grid.SetText(row, 2, ChainageMetresText(s));
        grid.SetText(row, 4, DeflectionText(delta, reverse));
        if (k >= 2)
            grid.SetText(row, 3, FixedText(Distance(lists.transitionChainages[k - 2], s), 3));
        // Numbers the whole stakes 1 ... n - 1; the last one lands on the HY row.
        grid.SetText(row + 1, 1, QStringLiteral("缓和段第%1点").arg(k));
    }
    grid.SetText(FirstTableRow, 1, QStringLiteral("直缓点(ZH)"));
    const int hyRow = n + 5;
    grid.SetText(hyRow, 1, QStringLiteral("缓圆点(HY)"));
    grid.SetText(hyRow, 2, RoundedText(plan.hy));
    grid.SetText(hyRow, 3, RoundedText(Distance(lists.transitionChainages[n - 1], plan.hy)));
    grid.SetText(hyRow, 4, DeflectionText(HyDeflection(in), reverse));
    grid.SetText(FirstTableRow, 6, ChainageMetresText(plan.hy));
}

void CompositeCurveWindow::WriteArcTable(const Input& in, const Layout& plan, bool reverse)
{
    Sheet& grid = Grid();
    std::vector<double>& chainages = State().compositeCurveLists.arcChainages;
    const double R = in.radius;
    const double HY = plan.hyShown;
    const double QZ = plan.qz;
    const double d2 = in.arcInterval;
    const int p = static_cast<int>(plan.arcRows);
    chainages.assign(p, 0);
    for (int j = 0; j < p; ++j) {
        const int row = j + 5;
        const double t = ArcChainage(plan, d2, j);
        chainages[j] = t;
        grid.SetText(row, 6, ChainageMetresText(t));
        grid.SetText(row + 1, 5, QStringLiteral("圆曲线第%1点").arg(j + 1));
        if (j >= 1)
            grid.SetText(row, 7, FixedText(Distance(chainages[j - 1], t), 3));
        grid.SetText(row, 8, DeflectionText(90 * (t - HY) / (Pi * R), reverse));
    }
    grid.ClearBlock({FirstTableRow, 8, 1, 1});
    const int qzRow = p + 5;
    grid.SetText(qzRow, 5, QStringLiteral("曲中点(QZ)"));
    grid.SetText(qzRow, 6, ChainageMetresText(QZ));
    grid.SetText(qzRow, 7, FixedText(Distance(chainages[p - 1], QZ), 3));
    grid.SetText(qzRow, 8, DeflectionText(90 * (QZ - HY) / (Pi * R), reverse));
}

void CompositeCurveWindow::WriteNote(const Input& in, int& noteRow)
{
    Sheet& grid = Grid();
    const double b0 = 60.0 * in.transitionLength / (Pi * in.radius);
    SplitDms(b0);
    grid.SetText(4, 10, DmsTextOf(dmsParts()));
    // The note turns the telescope over: 360° minus b0, seconds truncated.
    const double a = 360 - b0;
    const double D = std::floor(a);
    const double M = std::floor((a - D) * 60);
    const double S = std::floor(((a - D) * 60 - M) * 60);
    noteRow = std::max(FirstEmptyPair(grid, 1), FirstEmptyPair(grid, 6)) + 4;
    // Written before the merge so that a row below the sheet exists to merge.
    grid.SetText(noteRow, 1,
                 QStringLiteral("说明：在缓圆点支仪器倒转望远镜以直缓点定向，定向角为%1度%2分%3秒。"
                                "此时0度0分0秒就是切线方向，按表拨圆曲线第一点角度，量取第一点间距，就可以进行放样。")
                     .arg(GeneralText(D), GeneralText(M), GeneralText(S)));
    grid.Merge({noteRow, 1, 1, 10});
    grid.SetAlignment({noteRow, 1, 1, 10}, 4);
}

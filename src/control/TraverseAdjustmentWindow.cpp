#include "control/TraverseAdjustmentWindow.h"

#include "control/QuadrantRule.h"
#include "control/TraverseAdjustment.h"
#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace {

struct CellText {
    int row;
    int col;
    const char* text;
};

const CellText TemplateLabels[] = {
    {2, 1, "点名"},    {3, 1, "已知点A"}, {4, 1, "已知点B"},       {5, 1, "已知点C"},      {6, 1, "已知点D"},
    {8, 1, "已知点B"}, {2, 2, "坐标 X"},  {2, 3, "坐标 Y"},        {7, 2, "观测角度(左角)"}, {7, 3, "观测边长"},
};

const CellText ResultHeaders[] = {
    {2, 4, "位于第（）象限"},     {2, 5, "坐标方位角"},        {2, 7, "观测角个数"},
    {7, 4, "角度改正数"},         {7, 5, "平差后观测边方位角"}, {7, 6, "坐标增量△X"},
    {7, 7, "坐标增量△Y"},         {7, 8, "平差后坐标X"},       {7, 9, "平差后坐标Y"},
    {2, 8, "坐标X增量和∑△X"},    {2, 9, "坐标Y增量和∑△Y"},   {5, 6, "总边长∑S"},
    {5, 7, "坐标增量fx"},         {5, 8, "坐标增量fy"},        {5, 9, "导线精度K=1/(∑S/fs)"},
};

// Rows of the known points.
constexpr int RowA = 3, RowB = 4, RowC = 5, RowD = 6;

// Where each coordinate axis reads its known values and writes its results.
struct AxisCells {
    double TraverseAdjustmentWindow::KnownPosition::*known;   // the known coordinate
    int sumCol;          // row 3: sum of the increments
    int misclosureCol;   // row 6: f
    int resultCol;       // station rows: adjusted coordinates
};
constexpr AxisCells AxisX{&TraverseAdjustmentWindow::KnownPosition::x, 8, 7, 8};
constexpr AxisCells AxisY{&TraverseAdjustmentWindow::KnownPosition::y, 9, 8, 9};

}  // namespace

TraverseAdjustmentWindow::TraverseAdjustmentWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::TraverseAdjustment, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    BindFigureCommands();
    BindCadCommands();
}

void TraverseAdjustmentWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    WriteTitle(QStringLiteral("符合导线平差计算"), 9);
    grid.SetColumnWidth(1, 150);
    grid.SetColumnWidth(5, 350);
    grid.SetColumnWidth(9, 400);
    grid.SetAlignment({1, 1, rows, 11}, 5);
    grid.SetFontSize({2, 1, rows - 1, 3}, 42);
    grid.SetTextColour({2, 1, rows - 1, 3}, ColourRed);
    grid.SetTextColour({2, 4, rows - 1, 9}, ColourBlue);
    grid.SetTextStyle({2, 1, 7, 1}, 0);
    for (const CellText& label : TemplateLabels)
        grid.SetText(label.row, label.col, QString::fromUtf8(label.text));
    grid.SetBackColour({8, 3, 1, 1}, ColourSilver);
    grid.SetBackColour({7, 1, 1, 1}, ColourSilver);
    for (const SheetBlock& wrap : {SheetBlock{8, 3, 1, 5}, SheetBlock{4, 6, 1, 4}, SheetBlock{2, 1, 1, 9},
                                   SheetBlock{5, 6, 1, 4}, SheetBlock{7, 1, 1, 9}})
        grid.SetWordWrap(wrap, true);
    grid.AddBorders({2, 1, rows - 1, grid.ColumnCount()});
    for (int r = FirstStationRow; r <= LastTemplateAngleRow; ++r)
        grid.SetText(r, 2, DmsTemplate);
}

void TraverseAdjustmentWindow::OnComputeClicked()
{
    std::vector<double> angles, lengths;
    if (!ReadKnownPoints() || !KnownDirectionsDefined() || !ReadObservedAngles(angles) ||
        !ReadLegLengths(static_cast<int>(angles.size()), lengths))
        return;
    Sheet& grid = Grid();
    State().traverseWorkArrays = TraverseWorkArrays();
    WriteResultHeaders();
    UI().PlaySound(Sound::Click);

    WriteKnownAzimuth(3, RowA, RowB);
    WriteKnownAzimuth(5, RowC, RowD);
    // Read back from their texts: the rest works with seconds rounded to 0.1.
    const double startAzimuth = Angle(3, 5);
    const double endAzimuth = Angle(5, 5);

    double angleSum = 0;
    for (double beta : angles)
        angleSum += beta;
    const int n = static_cast<int>(angles.size());
    grid.SetText(3, 7, QString::number(n));
    const double misclosure = ReduceMisclosure(startAzimuth + angleSum - 180.0 * n - endAzimuth);
    grid.SetText(3, 6, AngleText(misclosure));
    if (n < 2) {
        Warn(QStringLiteral("观测角个数不足，无法平差"));
        return;
    }

    ClearEarlierResults(n);
    const double correction = -misclosure / n;
    for (int r = FirstStationRow; r <= n + 7; ++r)
        grid.SetText(r, 4, AngleText(correction));
    // C's angle only enters the angle sum.
    State().traverseWorkArrays.observedAngles.assign(angles.begin(), angles.end() - 1);
    ComputeLegs(n, startAzimuth, correction, lengths);

    const TraverseWorkArrays& work = State().traverseWorkArrays;
    double totalLength = 0;
    for (double s : work.legLengths)
        totalLength += s;
    grid.SetText(6, 6, FixedText(totalLength, 3));
    if (std::fabs(totalLength) <= Tolerance) {
        Warn(QStringLiteral("导线总边长为零，无法平差"));
        return;
    }

    double wx = 0, wy = 0;
    WriteAdjustedCoordinates(n, totalLength, wx, wy);
    const double k = RelativePrecision(totalLength, std::sqrt(wx * wx + wy * wy));
    grid.SetText(6, 9, RelativePrecisionText(k));
    WriteVerdicts(n, misclosure, k);
    WriteStationNames(n);
    // Removes the angle templates left below C.
    grid.ClearBlock({n + 8, 2, grid.RowCount() - (n + 8) + 1, 1});
}

bool TraverseAdjustmentWindow::ReadKnownPoints()
{
    InputReader in(*this);
    for (int row = RowA; row <= RowD; ++row)
        known_[row - RowA] = {in.Number(row, 2), in.Number(row, 3)};
    return in.Ok();
}

bool TraverseAdjustmentWindow::KnownDirectionsDefined()
{
    struct KnownDirection {
        int fromRow;
        int toRow;
        const char* message;
    };
    static const KnownDirection directions[] = {
        {RowA, RowB, "已知点A与已知点B重合，无法计算起始方位角"},
        {RowC, RowD, "已知点C与已知点D重合，无法计算终边方位角"},
    };
    for (const KnownDirection& d : directions) {
        if (KnownDirectionOf(d.fromRow, d.toRow).quadrant == Quadrant::None) {
            Warn(QString::fromUtf8(d.message));
            return false;
        }
    }
    return true;
}

QuadrantAzimuth TraverseAdjustmentWindow::KnownDirectionOf(int fromRow, int toRow)
{
    const KnownPosition& from = known_[fromRow - RowA];
    const KnownPosition& to = known_[toRow - RowA];
    return ApplyQuadrantRule(to.x - from.x, to.y - from.y);
}

void TraverseAdjustmentWindow::WriteResultHeaders()
{
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    grid.SetText(2, 6, QStringLiteral("角度闭合差（W）"));
    grid.SetDataFormat({9, 3, rows, 1}, 5);
    grid.SetDataFormat({8, 2, rows, 1}, 10);
    grid.SetDataFormat({3, 2, 4, 2}, 5);
    for (const SheetBlock& merge : {SheetBlock{3, 4, 2, 1}, SheetBlock{3, 5, 2, 1}, SheetBlock{5, 4, 2, 1},
                                    SheetBlock{5, 5, 2, 1}})
        grid.Merge(merge);
    grid.SetDataFormat({3, 2, 4, 2}, 10);
    for (const CellText& header : ResultHeaders)
        grid.SetText(header.row, header.col, QString::fromUtf8(header.text));
}

void TraverseAdjustmentWindow::WriteKnownAzimuth(int row, int fromRow, int toRow)
{
    const QuadrantAzimuth direction = KnownDirectionOf(fromRow, toRow);
    Grid().SetText(row, 4, TraverseQuadrantText(direction.quadrant));
    Grid().SetText(row, 5, AngleText(direction.azimuth));
}

bool TraverseAdjustmentWindow::ReadObservedAngles(std::vector<double>& angles)
{
    // The list ends at the first empty angle cell, unless its row holds a
    // leg length: that angle was left out. A cell that is not an angle stops
    // the compute before anything is written.
    const Sheet& grid = Grid();
    for (int r = FirstStationRow; r <= grid.RowCount(); ++r) {
        const bool lengthTyped = r > FirstStationRow && !grid.Text(r, 3).trimmed().isEmpty();
        if (IsEmptyAngleText(grid.Text(r, 2)) && !lengthTyped)
            break;
        const std::optional<double> beta = ParseDmsCell(r, 2, CellNeed::Required);
        if (!beta)
            return false;
        angles.push_back(*beta);
    }
    return true;
}

bool TraverseAdjustmentWindow::ReadLegLengths(int n, std::vector<double>& lengths)
{
    InputReader in(*this);
    for (int r = FirstStationRow + 1; r <= n + 7 && in.Ok(); ++r)
        lengths.push_back(in.Number(r, 3));
    return in.Ok();
}

void TraverseAdjustmentWindow::ClearEarlierResults(int n)
{
    // Below C's row: what a run with more stations wrote there (results,
    // verdicts and their merges), never the input columns 1-3.
    Sheet& grid = Grid();
    const int from = n + 8;
    const QList<SheetBlock> merges = grid.Merges();
    for (const SheetBlock& merge : merges)
        if (merge.row >= from && merge.col >= 4)
            grid.Unmerge(merge.row, merge.col);
    grid.ClearBlock({from, 4, grid.RowCount() - from + 1, 6});
}

void TraverseAdjustmentWindow::ComputeLegs(int n, double startAzimuth, double correction,
                                           const std::vector<double>& lengths)
{
    Sheet& grid = Grid();
    TraverseWorkArrays& work = State().traverseWorkArrays;
    double azimuth = startAzimuth;
    for (int i = 1; i <= n - 1; ++i) {
        // Each leg goes on from the full-precision azimuth, not from its text.
        azimuth = NextLegAzimuth(azimuth, work.observedAngles[i - 1], correction);
        grid.SetText(FirstStationRow + i, 5, AngleText(azimuth));
    }
    for (int i = 1; i <= n - 1; ++i) {
        const int r = FirstStationRow + i;
        work.legAzimuths.push_back(Angle(r, 5));
        work.legLengths.push_back(lengths[i - 1]);
        const double a = work.legAzimuths.back() * Pi / 180;
        work.incrementsX.push_back(work.legLengths.back() * std::cos(a));
        work.incrementsY.push_back(work.legLengths.back() * std::sin(a));
        grid.SetText(r, 6, FixedText(work.incrementsX.back(), 3));
        grid.SetText(r, 7, FixedText(work.incrementsY.back(), 3));
    }
}

void TraverseAdjustmentWindow::WriteAdjustedCoordinates(int n, double totalLength, double& wx, double& wy)
{
    Sheet& grid = Grid();
    TraverseWorkArrays& work = State().traverseWorkArrays;
    auto adjust = [&](const AxisCells& axis, const std::vector<double>& increments, std::vector<double>& adjusted) {
        double sum = 0;
        for (double d : increments)
            sum += d;
        const double start = known_[RowB - RowA].*axis.known;
        const double w = (known_[RowC - RowA].*axis.known - start) - sum;
        grid.SetText(3, axis.sumCol, FixedText(sum, 3));
        grid.SetText(6, axis.misclosureCol, FixedText(-w, 3));
        adjusted = DistributeMisclosure(start, increments, work.legLengths, w, totalLength);
        for (int i = 0; i < n; ++i)
            grid.SetText(FirstStationRow + i, axis.resultCol, FixedText(adjusted[i], 3));
        return w;
    };
    wx = adjust(AxisX, work.incrementsX, work.adjustedX);
    wy = adjust(AxisY, work.incrementsY, work.adjustedY);
}

void TraverseAdjustmentWindow::WriteVerdicts(int n, double misclosure, double k)
{
    Sheet& grid = Grid();
    const int v = n + 8;   // the first row after the station rows
    grid.SetText(v + 3, 4, RelativeClosureVerdict(k));
    grid.SetText(v + 2, 4, AngleClosureVerdict(3600 * misclosure, n));
    grid.SetText(v + 4, 4, QStringLiteral("填表时间："));
    grid.SetText(v + 4, 8, QStringLiteral("填表人："));
    grid.SetText(v + 4, 5, QLocale(QLocale::Chinese, QLocale::China).toString(QDate::currentDate(), QLocale::ShortFormat));
    // Formatted after the texts, so that rows the texts added are formatted too.
    for (int row : {v + 3, v + 2}) {
        grid.Merge({row, 4, 1, 6});
        grid.SetAlignment({row, 4, 1, 6}, 4);
    }
    grid.AddBorders({2, 1, v + 3, 9});
}

void TraverseAdjustmentWindow::WriteStationNames(int n)
{
    Sheet& grid = Grid();
    grid.SetText(n + 7, 1, QStringLiteral("已知点C"));
    // Unnamed stations after B get default names up to the first named one.
    for (int k = 1; grid.Text(FirstStationRow + k, 1).isEmpty(); ++k)
        grid.SetText(FirstStationRow + k, 1, QStringLiteral("第%1点").arg(k));
    // The names a run with more stations gave below C's row; names the
    // surveyor typed there stay.
    static const QRegularExpression givenName(QStringLiteral("^(已知点C|第\\d+点)$"));
    for (int r = n + 8; r <= grid.RowCount(); ++r)
        if (givenName.match(grid.Text(r, 1)).hasMatch())
            grid.SetText(r, 1, QString());
}

double TraverseAdjustmentWindow::Angle(int row, int col)
{
    // Only cells this compute has just written: always angles.
    return ParseDmsCell(row, col).value_or(0);
}

QString TraverseAdjustmentWindow::AngleText(double angle)
{
    SplitDms(static_cast<float>(angle));
    const QString text = DmsTextOf(dmsParts());
    return angle < -Tolerance ? QStringLiteral("-") + text : text;
}

void TraverseAdjustmentWindow::Warn(const QString& text)
{
    UI().PlaySound(Sound::Alert);
    UI().Message(text, MessageCode::Ok, QStringLiteral("提示"));
}

/*
 * Lays out the connecting-traverse sheet and runs its approximate adjustment. Known points A-D sit
 * in rows 3-6, and the stations run one per row from B's row down to C at row n + 7, each with its
 * left angle and the length of the leg ending there. Compute reads everything and works the whole
 * run out into a TraverseRun and the work arrays kept in the program state. It checks every value
 * against the sheet's range and only then writes. Writing clears what a run with more stations
 * left below C, fills the station rows, then adds the closure verdicts and the station names.
 */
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

// Row 5's headers sit over the totals and misclosures that are written in row 6.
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
    // Points at PlanPoint's x or its y, so that one piece of code serves both axes through .*.
    double TraverseAdjustmentWindow::PlanPoint::*known;   // the known coordinate
    int sumCol;          // row 3: sum of the increments
    int misclosureCol;   // row 6: f
    int resultCol;       // station rows: adjusted coordinates
};
// X's sum and adjusted coordinates share column 8, and Y's share column 9; the misclosures sit in
// columns 7 and 8 of row 6.
constexpr AxisCells AxisX{&TraverseAdjustmentWindow::PlanPoint::x, 8, 7, 8};
constexpr AxisCells AxisY{&TraverseAdjustmentWindow::PlanPoint::y, 9, 8, 9};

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
    // Each station row up to LastTemplateAngleRow starts with the angle template, which
    // IsEmptyAngleText counts as empty.
    for (int r = FirstStationRow; r <= LastTemplateAngleRow; ++r)
        grid.SetText(r, 2, DmsTemplate);
}

void TraverseAdjustmentWindow::OnComputeClicked()
{
    std::vector<double> angles, lengths;
    // Order matters: the directions need known_, and the angle count fixes how many lengths are
    // read. The compute stops at the first step that fails.
    if (!ReadKnownPoints(known_) || !KnownDirectionsDefined() || !ReadObservedAngles(angles) ||
        !ReadLegLengths(static_cast<int>(angles.size()), lengths))
        return;
    // Worked out whole before anything is written: a run with a result no
    // cell can hold leaves the sheet as it was.
    const TraverseRun run = Adjust(angles, lengths);
    if (const int row = FirstRowOutOfRange(run); row != 0) {
        WarnCell(RowResultsOutOfRangeMessage(row));
        return;
    }
    WriteRun(run);
}

TraverseAdjustmentWindow::TraverseRun TraverseAdjustmentWindow::Adjust(const std::vector<double>& angles,
                                                                       const std::vector<double>& lengths)
{
    // A fresh set replaces the shared arrays, so no value from an earlier run remains in them.
    TraverseWorkArrays& work = State().traverseWorkArrays = TraverseWorkArrays();
    TraverseRun run;
    run.start = KnownDirectionOf(RowA, RowB);
    run.end = KnownDirectionOf(RowC, RowD);
    // As their texts give them back: the rest works with seconds rounded to 0.1.
    const double startAzimuth = AzimuthAsWritten(run.start.azimuth);
    const double endAzimuth = AzimuthAsWritten(run.end.azimuth);
    double angleSum = 0;
    for (double beta : angles)
        angleSum += beta;
    run.n = static_cast<int>(angles.size());
    // W = αAB + Σβ - 180·n - αCD, reduced to (-180, 180]. Example: αAB = αCD = 45 with three
    // angles summing to 540.01 gives W = 0.01°.
    run.misclosure = ReduceMisclosure(startAzimuth + angleSum - 180.0 * run.n - endAzimuth);
    // Fewer than two angles leave no leg; WriteRun writes W and then warns.
    if (run.n < 2)
        return run;

    // Each angle takes an equal share of W with the opposite sign: 0.01° over four angles is
    // -0.0025° each.
    run.correction = -run.misclosure / run.n;
    // C's angle only enters the angle sum.
    work.observedAngles.assign(angles.begin(), angles.end() - 1);
    double azimuth = startAzimuth;
    for (int i = 0; i < run.n - 1; ++i) {
        // Each leg goes on from the full-precision azimuth; its increments
        // come from the azimuth as written.
        azimuth = NextLegAzimuth(azimuth, work.observedAngles[i], run.correction);
        run.legAzimuths.push_back(azimuth);
        work.legAzimuths.push_back(AzimuthAsWritten(azimuth));
        work.legLengths.push_back(lengths[i]);
        const double a = work.legAzimuths.back() * Pi / 180;
        work.incrementsX.push_back(lengths[i] * std::cos(a));
        work.incrementsY.push_back(lengths[i] * std::sin(a));
        run.totalLength += lengths[i];
    }
    // DistributeMisclosure divides by the total length, so a zero total stops here and WriteRun
    // then warns.
    if (std::fabs(run.totalLength) <= Tolerance)
        return run;

    auto adjust = [&](const AxisCells& axis, const std::vector<double>& increments, std::vector<double>& adjusted,
                      double& sum) {
        for (double d : increments)
            sum += d;
        // known_ is indexed from A, so index 1 is B and index 2 is C.
        const double start = known_[RowB - RowA].*axis.known;
        // w is the amount by which the increments fall short of C - B on this axis: C at 1100, B
        // at 1000 and increments summing to 99.98 give w = 0.02.
        const double w = (known_[RowC - RowA].*axis.known - start) - sum;
        adjusted = DistributeMisclosure(start, increments, work.legLengths, w, run.totalLength);
        return w;
    };
    run.wx = adjust(AxisX, work.incrementsX, work.adjustedX, run.sumX);
    run.wy = adjust(AxisY, work.incrementsY, work.adjustedY, run.sumY);
    // K comes from the linear misclosure √(wx² + wy²). Example: wx = 0.03 and wy = 0.04 over a
    // total of 500 give K = 10000.
    run.k = RelativePrecision(run.totalLength, std::sqrt(run.wx * run.wx + run.wy * run.wy));
    return run;
}

int TraverseAdjustmentWindow::FirstRowOutOfRange(const TraverseRun& run)
{
    // Known rows 3-6 are checked first, then the station rows, then the row 3 sums and the row 6
    // totals; the first row found in this order is reported.
    for (int row = RowA; row <= RowD; ++row)
        if (!ResultsInRange({known_[row - RowA].x, known_[row - RowA].y}))
            return row;
    // Station rows: the increments of the leg ending there, the adjusted point.
    const TraverseWorkArrays& work = State().traverseWorkArrays;
    for (size_t i = 0; i < static_cast<size_t>(run.n); ++i) {
        // A station i > 0 shows leg i - 1, the leg that ends there; station 0, B, has no leg.
        const bool leg = i > 0 && i <= work.incrementsX.size();
        if ((leg && !ResultsInRange({work.incrementsX[i - 1], work.incrementsY[i - 1]})) ||
            (i < work.adjustedX.size() && !ResultsInRange({work.adjustedX[i], work.adjustedY[i]})))
            return FirstStationRow + static_cast<int>(i);
    }
    if (!ResultsInRange({run.sumX, run.sumY}))
        return 3;
    if (!ResultsInRange({run.totalLength, run.wx, run.wy}))
        return 6;
    return 0;
}

void TraverseAdjustmentWindow::WriteRun(const TraverseRun& run)
{
    Sheet& grid = Grid();
    WriteResultHeaders();
    UI().PlaySound(Sound::Click);
    WriteKnownAzimuth(3, run.start);
    WriteKnownAzimuth(5, run.end);
    const int n = run.n;
    // The count and W land in row 3 even when there are too few angles to go on.
    grid.SetText(3, 7, QString::number(n));
    grid.SetText(3, 6, AngleText(run.misclosure));
    if (n < 2) {
        Warn(QStringLiteral("观测角个数不足，无法平差"));
        return;
    }

    // Cleared before writing, so a run with fewer stations leaves nothing from a longer one below
    // C.
    ClearEarlierResults(n);
    // Every station row, from B through C, gets the same correction.
    for (int r = FirstStationRow; r <= n + 7; ++r)
        grid.SetText(r, 4, AngleText(run.correction));
    const TraverseWorkArrays& work = State().traverseWorkArrays;
    for (int i = 0; i < n - 1; ++i) {
        // Leg i is written on the row of the station where it ends, one row below the station
        // where it starts.
        const int r = FirstStationRow + 1 + i;
        grid.SetText(r, 5, AzimuthText(run.legAzimuths[i]));
        grid.SetText(r, 6, FixedText(work.incrementsX[i], 3));
        grid.SetText(r, 7, FixedText(work.incrementsY[i], 3));
    }
    // Written before the zero check, so a zero total is shown along with the warning.
    grid.SetText(6, 6, FixedText(run.totalLength, 3));
    if (std::fabs(run.totalLength) <= Tolerance) {
        Warn(QStringLiteral("导线总边长为零，无法平差"));
        return;
    }

    WriteAdjustedCoordinates(run);
    grid.SetText(6, 9, RelativePrecisionText(run.k));
    WriteVerdicts(n, run.misclosure, run.k);
    WriteStationNames(n);
    // Removes the angle templates left below C.
    grid.ClearBlock({n + 8, 2, grid.RowCount() - (n + 8) + 1, 1});
}

bool TraverseAdjustmentWindow::ReadKnownPoints(PlanPoint (&known)[4])
{
    InputReader in(*this);
    // Empty cells are accepted; Ok reports whether every cell was read.
    for (int row = RowA; row <= RowD; ++row)
        known[row - RowA] = {in.OptionalNumber(row, 2), in.OptionalNumber(row, 3)};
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
    // A→B is checked before C→D, and only the first coincident pair's message shows.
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
    const PlanPoint& from = known_[fromRow - RowA];
    const PlanPoint& to = known_[toRow - RowA];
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
    // Each known direction's quadrant and azimuth cells span two rows: rows 3-4 for A→B and rows
    // 5-6 for C→D.
    for (const SheetBlock& merge : {SheetBlock{3, 4, 2, 1}, SheetBlock{3, 5, 2, 1}, SheetBlock{5, 4, 2, 1},
                                    SheetBlock{5, 5, 2, 1}})
        grid.Merge(merge);
    grid.SetDataFormat({3, 2, 4, 2}, 10);
    for (const CellText& header : ResultHeaders)
        grid.SetText(header.row, header.col, QString::fromUtf8(header.text));
}

void TraverseAdjustmentWindow::WriteKnownAzimuth(int row, const QuadrantAzimuth& direction)
{
    Grid().SetText(row, 4, TraverseQuadrantText(direction.quadrant));
    Grid().SetText(row, 5, AzimuthText(direction.azimuth));
}

bool TraverseAdjustmentWindow::ReadObservedAngles(std::vector<double>& angles)
{
    // The list ends at the first empty angle cell, unless its row holds a
    // leg length: that angle was left out. A cell that is not an angle stops
    // the compute before anything is written.
    const Sheet& grid = Grid();
    for (int r = FirstStationRow; r <= grid.RowCount(); ++r) {
        // No leg ends at B's row, so its length cell never keeps the list going.
        const bool lengthTyped = r > FirstStationRow && !grid.Text(r, 3).trimmed().isEmpty();
        if (IsEmptyAngleText(grid.Text(r, 2)) && !lengthTyped)
            break;
        // An empty angle that a typed length keeps in the list is read as required, so its failure
        // stops the compute.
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
    // Lengths are read from the row after B's through C's row, one per leg; reading stops at the
    // first failure.
    for (int r = FirstStationRow + 1; r <= n + 7 && in.Ok(); ++r)
        lengths.push_back(in.OptionalNumber(r, 3));
    return in.Ok();
}

void TraverseAdjustmentWindow::ClearEarlierResults(int n)
{
    // Below C's row: what a run with more stations wrote there (results,
    // verdicts and their merges), never the input columns 1-3.
    Sheet& grid = Grid();
    const int from = n + 8;
    const QList<SheetBlock> merges = grid.Merges();
    // Only merges that start at or below row n + 8 in column 4 or later are undone, before columns
    // 4-9 are cleared from that row down.
    for (const SheetBlock& merge : merges)
        if (merge.row >= from && merge.col >= 4)
            grid.Unmerge(merge.row, merge.col);
    grid.ClearBlock({from, 4, grid.RowCount() - from + 1, 6});
}

void TraverseAdjustmentWindow::WriteAdjustedCoordinates(const TraverseRun& run)
{
    Sheet& grid = Grid();
    const TraverseWorkArrays& work = State().traverseWorkArrays;
    auto write = [&](const AxisCells& axis, const std::vector<double>& adjusted, double sum, double w) {
        grid.SetText(3, axis.sumCol, FixedText(sum, 3));
        // w is written negated, as the closure error f: increments summing to 99.98 against C - B
        // = 100 show -0.020.
        grid.SetText(6, axis.misclosureCol, FixedText(-w, 3));
        for (size_t i = 0; i < adjusted.size(); ++i)
            grid.SetText(FirstStationRow + static_cast<int>(i), axis.resultCol, FixedText(adjusted[i], 3));
    };
    write(AxisX, work.adjustedX, run.sumX, run.wx);
    write(AxisY, work.adjustedY, run.sumY, run.wy);
}

void TraverseAdjustmentWindow::WriteVerdicts(int n, double misclosure, double k)
{
    Sheet& grid = Grid();
    const int v = n + 8;   // the first row after the station rows
    grid.SetText(v + 3, 4, RelativeClosureVerdict(k));
    // W turns from degrees into seconds. Example: 0.01° is 36″, which with n = 4 passes the second
    // grade's 48″ but not the first grade's 24″.
    grid.SetText(v + 2, 4, AngleClosureVerdict(3600 * misclosure, n));
    grid.SetText(v + 4, 4, QStringLiteral("填表时间："));
    grid.SetText(v + 4, 8, QStringLiteral("填表人："));
    // Today's date, in the Chinese short format, goes beside the date label.
    grid.SetText(v + 4, 5, QLocale(QLocale::Chinese, QLocale::China).toString(QDate::currentDate(), QLocale::ShortFormat));
    // Formatted after the texts, so that rows the texts added are formatted too.
    for (int row : {v + 3, v + 2}) {
        grid.Merge({row, 4, 1, 6});
        grid.SetAlignment({row, 4, 1, 6}, 4);
    }
    // A block of v + 3 rows from row 2 reaches row v + 4, the date row.
    grid.AddBorders({2, 1, v + 3, 9});
}

void TraverseAdjustmentWindow::WriteStationNames(int n)
{
    // The names this compute gives; any other name was typed and stays.
    static const QRegularExpression givenName(QStringLiteral("^(已知点C|第\\d+点)$"));
    const auto given = [&](int row) {
        const QString name = Grid().Text(row, 1);
        return name.isEmpty() || givenName.match(name).hasMatch();
    };
    Sheet& grid = Grid();
    grid.SetText(n + 7, 1, QStringLiteral("已知点C"));
    // Each station between B and C by its place, as the drawing numbers it,
    // up to the first typed name. Past it a given name stays only where it
    // is still the row's own.
    bool naming = true;
    for (int r = FirstStationRow + 1; r < n + 7; ++r) {
        // Example: a name typed on the third row below B lets the two rows above it be named 第1点
        // and 第2点. Below it, a given name stays only on its own row.
        const QString own = QStringLiteral("第%1点").arg(r - FirstStationRow);
        if (!given(r))
            naming = false;
        else if (naming)
            grid.SetText(r, 1, own);
        else if (grid.Text(r, 1) != own)
            grid.SetText(r, 1, QString());
    }
    // What a run with more stations gave below C's row.
    for (int r = n + 8; r <= grid.RowCount(); ++r)
        if (given(r))
            grid.SetText(r, 1, QString());
}

double TraverseAdjustmentWindow::AzimuthAsWritten(double azimuth)
{
    // The azimuth makes a round trip through its written text, so later sums use the value the
    // sheet shows. An unreadable text gives DegreesOf a default DmsFields.
    return DegreesOf(ReadDmsText(AzimuthText(azimuth)).value_or(DmsFields{}));
}

QString TraverseAdjustmentWindow::AzimuthText(double azimuth)
{
    return AngleText(AzimuthWithinCircle(azimuth));
}

QString TraverseAdjustmentWindow::AngleText(double angle)
{
    SplitDms(angle);
    const QString text = DmsTextOf(dmsParts());
    // A minus sign is added only below -Tolerance; a value within the tolerance of zero is written
    // unsigned.
    return angle < -Tolerance ? QStringLiteral("-") + text : text;
}

void TraverseAdjustmentWindow::Warn(const QString& text)
{
    UI().PlaySound(Sound::Alert);
    UI().Message(text, MessageCode::Ok, QStringLiteral("提示"));
}

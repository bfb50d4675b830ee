/*
 * Reads one alignment element from the input rows, checks it, computes its centre and side stakes
 * by Simpson integration and writes them as result rows below the headers. OnComputeClicked drives
 * everything: ReadInput (with ParseStartAzimuth and ReadDirection), the row and work limits,
 * ComputeRun calling ComputeStake once per chainage, a range check of every stake, then
 * WriteHeaders and WriteStake inside one update batch. Nothing reaches the grid until every stake
 * is computed and checked. Two parts of ProgramState are shared: arbitraryCurveResults.nextRow
 * carries the append position from one run to the next, and arbitraryCurveNodeArrays is resized to
 * N before any stake is integrated.
 */
#include "route/ArbitraryCurveWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/AlignmentElement.h"
#include "route/ChainageText.h"
#include "route/RouteChecks.h"
#include "route/RunProgress.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Holds the checked input cells. The radii stay as typed, with 0 meaning a straight, while element
// holds their curvatures and the start azimuth in degrees.
struct ArbitraryCurveWindow::Input {
    AlignmentElement element;
    double x0 = 0;
    double y0 = 0;
    double interval = 0;
    double left = 0;
    double right = 0;
    double startRadius = 0;
    double endRadius = 0;
    int refinement = 0;
    int decimals = 0;
    bool directionUnset = false;   // (5,5) empty: a left bend, with its message
    // The (5,1) text exactly as typed, so that a circle's line type shows the radius in the user's
    // own digits.
    QString startRadiusText;
};

namespace {

// Used both to read (5,5), by containment, and to write the bend side into column 9.
const QString LeftText = QStringLiteral("左");
const QString RightText = QStringLiteral("右");

double Radians(double degrees)
{
    return degrees * Pi / 180;
}

bool IsZero(double value)
{
    return std::fabs(value) <= Tolerance;
}

CellMessage UnreadableDirectionMessage()
{
    return {QStringLiteral("第5行第5列的曲线方向看不懂啊，请填左或右字（面向路线前进方向，曲线向左弯的为左反之为右）！！！"),
            QStringLiteral("提示：曲线方向")};
}

}  // namespace

// Compares the two radii within Tolerance. Both 0 gives a straight, and unequal radii give a
// transition. Equal radii give a circle, so 300 and 300 with "300" typed read "左圆曲线 R=300" for a
// left bend.
QString LineTypeText(double startRadius, double endRadius, const QString& directionText, const QString& startRadiusText)
{
    if (IsZero(startRadius) && IsZero(endRadius))
        return QStringLiteral("直线段");
    if (!IsZero(startRadius - endRadius))
        return QStringLiteral("缓和（回旋）段");
    return directionText + QStringLiteral("圆曲线 R=") + startRadiusText;
}

QString AzimuthText(double azimuth)
{
    // An element may turn the tangent by more than a full circle.
    return DmsTextOf(SplitDmsFloor(AzimuthWithinCircle(azimuth)));
}

// The compute button and the compute menu item both end in the same OnComputeClicked.
ArbitraryCurveWindow::ArbitraryCurveWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::ArbitraryCurve, state, ui, parent)
{
    BindCommand("OnComputeClicked", [this] { OnComputeClicked(); });
    BindFigureCommands();
    BindCadCommands();
    BindCommand("OnComputeMenuSelected", [this] { OnComputeClicked(); });
    BindExcelCommands();
}

// Lays out the input template as label rows 2 and 4 above input rows 3 and 5. N defaults to 3 at
// (3,5), the bend to 左 at (5,5), the decimals to 3 at (5,6), and (5,4) gets the DMS template.
// StakeAt in ArbitraryCurveRows relies on this label, input, label pattern to tell template rows
// from stakes.
void ArbitraryCurveWindow::OnCreated()
{
    ApplyCommonLayout();
    Sheet& grid = Grid();
    const int rows = grid.RowCount();
    const int cols = grid.ColumnCount();
    WriteTitle(QString(), 10);
    grid.SetText(1, 1, QStringLiteral("任意曲线坐标计算     采用复化辛卜生法计算"));
    grid.SetAlignment({1, 1, rows, 10}, 5);
    grid.SetTextColour({2, 1, 2, 9}, ColourRed);
    grid.SetText(2, 1, QStringLiteral("起点桩号"));
    grid.SetText(2, 2, QStringLiteral("终点桩号"));
    grid.SetText(2, 5, QStringLiteral("精度取值N(3就行)"));
    grid.SetText(4, 5, QStringLiteral("曲线弯曲向左、右"));
    grid.SetText(3, 5, QStringLiteral("3"));
    grid.SetWordWrap({2, 1, 1, 5}, true);
    grid.AddBorders({2, 1, rows - 1, cols});
    grid.SetText(4, 1, QStringLiteral("起点半径"));
    grid.SetText(4, 2, QStringLiteral("终点半径"));
    grid.SetTextColour({4, 1, 2, 8}, ColourRed);
    grid.SetTextColour({1, 1, 1, 8}, ColourBlue);
    grid.SetText(2, 3, QStringLiteral("起点坐标X"));
    grid.SetText(2, 4, QStringLiteral("起点坐标Y"));
    grid.SetText(4, 4, QStringLiteral("起点切线方位角"));
    grid.SetText(5, 5, LeftText);
    grid.SetText(2, 6, QStringLiteral("左边距(可不填)"));
    grid.SetText(2, 7, QStringLiteral("右边距(可不填)"));
    grid.SetText(4, 3, QStringLiteral("里程桩间距"));
    grid.SetText(4, 6, QStringLiteral("结果保留小数位数"));
    grid.SetText(5, 6, QStringLiteral("3"));
    grid.SetText(5, 4, DmsTemplate);
    grid.SetWordWrap({1, 1, 2, cols}, true);
    grid.SetWordWrap({4, 1, 1, cols}, true);
    grid.SetBackColour({2, 6, 2, 2}, ColourLightGrey);
}

// Always returns false so a check can end with `return Refuse(...)`. WriteStake calls it only for
// the sound and message.
bool ArbitraryCurveWindow::Refuse(Sound sound, const QString& message, const QString& caption)
{
    UI().PlaySound(sound);
    UI().Message(message, MessageCode::Ok, caption);
    return false;
}

bool ArbitraryCurveWindow::ParseStartAzimuth(double& azimuth)
{
    // Unlike ToolWindow::ParseDmsCell, a part out of range ends the compute
    // without re-applying the template, and every message has the OK button.
    // An empty cell, or the bare template, is an azimuth of 0.
    const QString text = Grid().Text(5, 4);
    if (IsEmptyAngleText(text)) {
        azimuth = 0;
        return true;
    }
    const std::optional<DmsFields> fields = ReadDmsText(text);
    if (!fields) {
        const CellMessage unreadable = UnreadableAngleMessage(5, 4);
        return Refuse(Sound::Alert, unreadable.text, unreadable.caption);
    }
    const DmsRange range = CheckDmsRange(fields->degrees, fields->minutes, fields->seconds);
    if (range != DmsRange::InRange) {
        const CellMessage message = DmsRangeMessage(range);
        return Refuse(Sound::Alert, message.text, message.caption);
    }
    azimuth = DegreesOf(*fields);
    return true;
}

// The checks run in this order: the required start chainage and start X, the number cells (a false
// cells.Ok() ends here with no further message), interval nonzero and positive, decimals in 0..10,
// distinct chainages, N in 0..20, azimuth, then direction. The first failure ends the read.
bool ArbitraryCurveWindow::ReadInput(Input& in)
{
    const Sheet& grid = Grid();
    if (grid.Text(3, 1).isEmpty() || grid.Text(3, 3).isEmpty())
        return Refuse(Sound::Prompt, QStringLiteral("请把红色字白色背景的已知条件填写完整!!!"),
                      QStringLiteral("提示:填写已知条件"));

    // The offsets may stay empty ("可不填"), and so may the radii of a
    // straight; an empty end chainage, start Y, N or decimals cell reads as 0.
    InputReader cells(*this);
    AlignmentElement& e = in.element;
    e.start = cells.Number(3, 1);
    e.end = cells.OptionalNumber(3, 2);
    in.x0 = cells.Number(3, 3);
    in.y0 = cells.OptionalNumber(3, 4);
    in.refinement = TruncateToInt(cells.OptionalNumber(3, 5));
    in.left = cells.OptionalNumber(3, 6);
    in.right = cells.OptionalNumber(3, 7);
    in.startRadius = cells.OptionalNumber(5, 1);
    in.endRadius = cells.OptionalNumber(5, 2);
    in.interval = cells.Number(5, 3);
    in.decimals = TruncateToInt(cells.OptionalNumber(5, 6));
    if (!cells.Ok())
        return false;

    const QString intervalCaption = QStringLiteral("提示：里程桩间距有问题");
    if (IsZero(in.interval))
        return Refuse(Sound::Alert, QStringLiteral("填写出问题了，里程桩间距不能为零，没法算啊!!!"), intervalCaption);
    if (in.interval < 0)
        return Refuse(Sound::Alert, QStringLiteral("里程桩间距不能为负数"), intervalCaption);
    if (in.decimals < 0 || in.decimals > MaxDecimals)
        return Refuse(Sound::Alert, QStringLiteral("结果保留小数位数应在0到10之间"), QStringLiteral("提示"));
    e.startCurvature = CurvatureOf(in.startRadius);
    e.endCurvature = CurvatureOf(in.endRadius);
    // Only equal chainages are refused here; an end below the start passes this check.
    if (IsZero(e.start - e.end))
        return Refuse(Sound::Alert, QStringLiteral("你太给力了，起点桩号和终点桩号相同，没法算啊!!!"),
                      QStringLiteral("提示：起终点桩号相同"));
    if (in.refinement < 0 || in.refinement > MaxRefinement)
        return Refuse(Sound::Alert, QStringLiteral("精度取值N应在0到20之间"), QStringLiteral("提示"));
    if (!ParseStartAzimuth(e.startAzimuth) || !ReadDirection(in))
        return false;
    in.startRadiusText = grid.Text(5, 1);
    return true;
}

// Traced cases: "左" or "向左" gives a left bend, and "右转" gives a right one. "左右" or text naming
// neither side is refused. A blank cell gives a left bend with directionUnset set, since bendsLeft
// is simply !right.
bool ArbitraryCurveWindow::ReadDirection(Input& in)
{
    // Empty is a left bend (after its message at every stake); otherwise the
    // text names one side only, as in 向左 or 右转.
    const QString text = Grid().Text(5, 5);
    const bool left = text.contains(LeftText);
    const bool right = text.contains(RightText);
    if (left == right && !text.trimmed().isEmpty()) {
        const CellMessage message = UnreadableDirectionMessage();
        return Refuse(Sound::Alert, message.text, message.caption);
    }
    in.directionUnset = text.trimmed().isEmpty();
    in.element.bendsLeft = !right;
    return true;
}

// Side-stake headers are written only for a nonzero offset, with the offset shown in the header
// text. With an offset of 0, whatever columns 4–7 held before stays there.
void ArbitraryCurveWindow::WriteHeaders(const Input& in)
{
    Sheet& grid = Grid();
    grid.SetText(HeaderRow, 1, QStringLiteral("里程桩号"));
    grid.SetText(HeaderRow, 2, QStringLiteral("中桩坐标X"));
    grid.SetText(HeaderRow, 3, QStringLiteral("中桩坐标Y"));
    if (!IsZero(in.left)) {
        grid.SetText(HeaderRow, 4, QStringLiteral("左边桩X L=") + GeneralText(in.left));
        grid.SetText(HeaderRow, 5, QStringLiteral("左边桩Y L=") + GeneralText(in.left));
    }
    if (!IsZero(in.right)) {
        grid.SetText(HeaderRow, 6, QStringLiteral("右边桩X L=") + GeneralText(in.right));
        grid.SetText(HeaderRow, 7, QStringLiteral("右边桩Y L=") + GeneralText(in.right));
    }
    grid.SetText(HeaderRow, 8, QStringLiteral("中心点切线方位角"));
    grid.SetText(HeaderRow, 9, QStringLiteral("线  型"));
}

// The centre stake is the typed start point plus the Simpson offset. The side stakes lie
// perpendicular to the tangent: right at azimuth + 90 and left at azimuth − 90, each wrapped into
// [0, 360). At 300° the right side is 390 → 30° and the left is 210°. At 30° the left side is −60
// → 300°. X takes the cosine and Y the sine.
ArbitraryCurveWindow::Stake ArbitraryCurveWindow::ComputeStake(const Input& in, double chainage)
{
    Stake k;
    k.chainageText = ElementChainageText(chainage);
    const PlaneOffset offset =
        SimpsonStakeOffset(in.element, chainage, in.refinement, State().arbitraryCurveNodeArrays);
    k.azimuth = AzimuthInRange(in.element.Azimuth(chainage));
    double rightAzimuth = k.azimuth + 90;
    if (rightAzimuth - 360 > Tolerance)
        rightAzimuth -= 360;
    double leftAzimuth = k.azimuth - 90;
    if (leftAzimuth < -Tolerance)
        leftAzimuth += 360;
    k.x = in.x0 + offset.x;
    k.y = in.y0 + offset.y;
    k.leftX = k.x + in.left * std::cos(Radians(leftAzimuth));
    k.leftY = k.y + in.left * std::sin(Radians(leftAzimuth));
    k.rightX = k.x + in.right * std::cos(Radians(rightAzimuth));
    k.rightY = k.y + in.right * std::sin(Radians(rightAzimuth));
    return k;
}

// Chainage k (from 1) comes from StakeChainage. The loop runs at most count + 2 times and stops
// early at the first stake whose chainage text equals the one before it. That stake is kept, so
// the caller can turn it into the closing blank row.
std::vector<ArbitraryCurveWindow::Stake> ArbitraryCurveWindow::ComputeRun(const Input& in, int count, int firstRow,
                                                                          RunProgress& progress)
{
    // The first stake is compared with the row above the run as the grid
    // holds it, every later one with the stake before it.
    QString above = Grid().Text(firstRow - 1, 1);
    std::vector<Stake> stakes;
    stakes.reserve(static_cast<std::size_t>(count) + 2);  // count is within the sheet's rows by now
    const AlignmentElement& e = in.element;
    // long long keeps count + 2 from overflowing an int bound.
    for (long long k = 1; k <= count + 2LL; ++k) {
        stakes.push_back(ComputeStake(in, StakeChainage(e.start, e.end, in.interval, k)));
        if (stakes.back().chainageText == above)
            break;
        above = stakes.back().chainageText;
        // Progress is reported only at part ends. A false from StakesDone means the user
        // cancelled, and the empty vector tells the caller to write nothing.
        if (EndsPart(k) && !progress.StakesDone(static_cast<int>(k)))
            return {};
    }
    return stakes;
}

// The side text comes from bendsLeft, so a blank (5,5) is shown as 左.
ArbitraryCurveWindow::RowTexts ArbitraryCurveWindow::StakeRowTexts(const Input& in, const Stake& k) const
{
    RowTexts texts;
    texts[0] = k.chainageText;
    texts[1] = RoundedGeneralText(k.x, in.decimals);
    texts[2] = RoundedGeneralText(k.y, in.decimals);
    if (!IsZero(in.left)) {
        texts[3] = RoundedGeneralText(k.leftX, in.decimals);
        texts[4] = RoundedGeneralText(k.leftY, in.decimals);
    }
    if (!IsZero(in.right)) {
        texts[5] = RoundedGeneralText(k.rightX, in.decimals);
        texts[6] = RoundedGeneralText(k.rightY, in.decimals);
    }
    texts[7] = AzimuthText(k.azimuth);
    texts[8] = LineTypeText(in.startRadius, in.endRadius, in.element.bendsLeft ? LeftText : RightText,
                            in.startRadiusText);
    return texts;
}

// Moves the texts into the grid, so texts is spent afterwards. Column c takes texts[c − 1].
// Columns 4–5 need a nonzero left offset and columns 6–7 a nonzero right one. An unset direction
// repeats its message before each row.
void ArbitraryCurveWindow::WriteStake(const Input& in, RowTexts& texts, int row)
{
    Sheet& grid = Grid();
    grid.SetText(row, 1, std::move(texts[0]));
    if (in.directionUnset)
        Refuse(Sound::Alert,
               QStringLiteral("请选择曲线方向填左或右字默认为左。（面向路线前进方向，曲线向左弯的为左反之为右） "),
               QStringLiteral("提示：曲线方向"));
    for (int c = 2; c <= 9; ++c) {
        const bool sideStake = c >= 4 && c <= 7;
        if (!sideStake || !IsZero(c <= 5 ? in.left : in.right))
            grid.SetText(row, c, std::move(texts[c - 1]));
    }
}

// ldexp(2.0, N) is 2^(N+1), computed in double so neither factor overflows. With N = 3 each stake
// costs 16 evaluations and up to 6,249,998 stakes pass. With N = 20 it costs 2,097,152, so only 45
// stakes pass (count + 2 ≤ 47).
bool ArbitraryCurveWindow::CheckWork(int count, int refinement)
{
    // Each stake evaluates the tangent at 2^(N + 1) nodes.
    if ((count + 2.0) * std::ldexp(2.0, refinement) <= MaxNodeEvaluations)
        return true;
    return Refuse(Sound::Alert, QStringLiteral("精度取值N太大，桩又多，计算量太大：请减小精度取值N（3就行）或加大里程桩间距"),
                  QStringLiteral("提示"));
}

void ArbitraryCurveWindow::OnComputeClicked()
{
    Input in;
    if (!ReadInput(in))
        return;
    const AlignmentElement& e = in.element;
    const int count = StakeCount(e.start, e.end, in.interval);
    Sheet& grid = Grid();
    int& nextRow = State().arbitraryCurveResults.nextRow;
    const bool emptyArea = grid.Text(FirstResultRow, 1).isEmpty() && grid.Text(FirstResultRow, 2).isEmpty();
    // An empty result area starts at FirstResultRow whatever nextRow says; otherwise the run is
    // appended after the rows used so far. A first run of 10 rows from row 7 sets nextRow to 10,
    // so the next run starts at row 17.
    const int firstRow = FirstResultRow + (emptyArea ? 0 : nextRow);
    // At most count + 2 rows, the last of them cleared again.
    if (!CheckRowsToWrite(static_cast<double>(firstRow) + count + 1) || !CheckWork(count, in.refinement))
        return;
    UI().PlaySound(Sound::Click);
    // Must come before ComputeRun, since every SimpsonStakeOffset reads these shared arrays sized
    // for N.
    ResizeNodeArrays(State().arbitraryCurveNodeArrays, in.refinement);
    // A row's texts, made as it is written, take about three times the
    // stake's Simpson sum, and writing them about twice.
    RunProgress progress(UI(), this, count + 2, 0, 3 + 2);
    const std::vector<Stake> stakes = ComputeRun(in, count, firstRow, progress);
    if (stakes.empty())
        return;
    const auto writable = [&in](const Stake& k) {
        return LengthsInRange({k.x, k.y}) && AllFinite({k.azimuth}) &&
               (IsZero(in.left) || LengthsInRange({k.leftX, k.leftY})) &&
               (IsZero(in.right) || LengthsInRange({k.rightX, k.rightY}));
    };
    // The first stake that cannot be written; every one when the chainages are too far.
    const auto unwritable = LengthsInRange({e.start, e.end})
                                ? std::find_if_not(stakes.begin(), stakes.end(), writable)
                                : stakes.begin();
    // Any stake out of range stops the command before anything is written, naming the row that
    // stake would take.
    if (unwritable != stakes.end()) {
        WarnCell(RowResultsOutOfRangeMessage(firstRow + static_cast<int>(unwritable - stakes.begin())));
        return;
    }

    // Grid updates are batched for the rest of the command. The blue colour covers every row from
    // the header down, including earlier runs.
    const Sheet::UpdateBatch batch(grid);
    grid.SetTextColour({HeaderRow, 1, grid.RowCount() - HeaderRow + 1, grid.ColumnCount()}, ColourBlue);
    WriteHeaders(in);
    // Each row's texts go into the grid as soon as they are made: a cancel
    // puts the grid back all the same.
    const int rows = static_cast<int>(stakes.size());
    // A cancelled write undoes the whole command's grid changes, and nextRow is left as it was.
    if (!progress.WriteRows(grid, firstRow, rows, [&](int begin, int end) {
            for (int i = begin; i < end; ++i) {
                RowTexts texts = StakeRowTexts(in, stakes[i]);
                WriteStake(in, texts, firstRow + i);
            }
        }))
        return UndoCommandChanges();
    // Counts every row from FirstResultRow through this run, including a closing repeat row, so
    // the next run starts just below it.
    nextRow = firstRow - FirstResultRow + rows;
    // A stake repeating the row above closes the run as a blank row.
    const int last = FirstResultRow + nextRow - 1;
    if (grid.Text(last, 1) == grid.Text(last - 1, 1))
        grid.ClearBlock({last, 1, 1, grid.ColumnCount()});
}

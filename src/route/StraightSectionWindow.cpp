/*
 * Computes the centre stake and the left and right side stakes along a straight line from start
 * point A, and keeps the layout of the window's sheet. OnCreated writes the input labels in row 2
 * and the input cells in row 3. OnComputeClicked reads row 3 through ReadInput and works in three
 * passes: it computes every stake with StakeOf, then formats every text, then writes the headers
 * in row 4 and the stakes from row 5 in one batch. After that it clears rows left by a longer
 * earlier run and copies the stakes into the program state's straight-stake arrays. A cancel
 * before the writing pass leaves the sheet as it was, and a cancel during it undoes the command's
 * changes.
 */
#include "route/StraightSectionWindow.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ChainageText.h"
#include "route/RouteChecks.h"
#include "route/RunProgress.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/InputReader.h"
#include "toolframe/ProgramState.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {
const char* const InputLabels[] = {"点名", "坐标 X", "坐标 Y", "坐标方位角", "起始桩号",
                                   "桩间距", "桩个数", "中心桩到左边桩距", "中心桩到右边桩距"};
constexpr int StakeColumns = 9;
const char* const StakeHeaders[StakeColumns] = {"里程桩号", "中心桩坐标X", "中心桩坐标Y", "左桩到中心桩距L1", "左边桩坐标X",
                                    "左边桩坐标Y", "右桩到中心桩距L2", "右边桩坐标X", "右边桩坐标Y"};

double Radians(double degrees)
{
    return degrees * Pi / 180;
}

// The read inputs, with the cosines and sines of the azimuth and of its two perpendiculars worked
// out once, so each stake needs only products and sums. intervals is already truncated but is kept
// as a double.
struct StraightInput {
    double k0 = 0, interval = 0, intervals = 0, l1 = 0, l2 = 0, xa = 0, ya = 0;
    double cosAlpha = 0, sinAlpha = 0, cosLeft = 0, sinLeft = 0, cosRight = 0, sinRight = 0;
};

struct StraightStake {
    double chainage = 0;
    double x = 0, y = 0, leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    // Checked on each stake before any text is formatted, so a stake that cannot be written stops
    // the run while the sheet is still unchanged.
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
    // The fraction is dropped: 3.7 gives 3 intervals. A typed value between -1 and 0 truncates to
    // zero and so passes the later check for a negative count.
    in.intervals = std::trunc(cells.OptionalNumber(row, 7));
    in.l1 = cells.OptionalNumber(row, 8);
    in.l2 = cells.OptionalNumber(row, 9);
    // Ok is asked only after every cell has been read.
    if (!cells.Ok())
        return std::nullopt;
    in.cosAlpha = std::cos(Radians(alpha));
    in.sinAlpha = std::sin(Radians(alpha));
    // x moves with the cosine and y with the sine, so the left side at alpha - 90 is to the left
    // when facing along alpha: with alpha 0, cosLeft is 0 and sinLeft is -1, so the left stake's y
    // is smaller by l1.
    in.cosLeft = std::cos(Radians(alpha - 90));
    in.sinLeft = std::sin(Radians(alpha - 90));
    in.cosRight = std::cos(Radians(alpha + 90));
    in.sinRight = std::sin(Radians(alpha + 90));
    return in;
}

// Stake i (from 0) at the distance i * interval from A.
StraightStake StakeOf(const StraightInput& in, int i)
{
    // Example: k0 1000, interval 20 and i 3 give d 60 and chainage 1060; with alpha 90, x stays at
    // xa and y becomes ya + 60.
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

// Row 2 gets nine red labels, row 3 names the start point in column 1, and column 4 of row 3
// starts with the angle template that the azimuth is typed into.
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
    // The message appears only when both A's X and the interval are empty. When just one of them
    // is empty, it is read as 0.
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
    // n intervals give n + 1 stakes: a count of 10 fills rows 5 to 15.
    const int n = TruncateToInt(in.intervals);
    UI().PlaySound(Sound::Click);

    std::vector<StraightStake> stakes(static_cast<std::size_t>(n) + 1);
    // A row's nine number texts take about eight times a stake's few
    // products, and writing them about five.
    RunProgress progress(UI(), this, n + 1, 8, 5);
    for (int i = 0; i <= n; ++i) {
        stakes[i] = StakeOf(in, i);
        if (!stakes[i].Writable()) {
            WarnCell(RowResultsOutOfRangeMessage(FirstStakeRow + i));
            return;
        }
        // Progress is reported only where EndsPart marks the end of a part. Returning here or in
        // the text pass leaves the sheet untouched.
        if (EndsPart(i + 1) && !progress.StakesDone(i + 1))
            return;
    }
    // A flat list, nine texts per stake: stake i, column c is at i * 9 + c - 1, so stake 2, column
    // 4 is index 21.
    std::vector<QString> texts;
    texts.reserve(stakes.size() * StakeColumns);
    // Each side offset is the same for every row, so it is formatted once.
    const QString l1 = FixedText(in.l1, 3);
    const QString l2 = FixedText(in.l2, 3);
    for (int i = 0; i <= n; ++i) {
        const StraightStake& k = stakes[i];
        texts.insert(texts.end(), {ChainageText(k.chainage), FixedText(k.x, 3), FixedText(k.y, 3), l1,
                                   FixedText(k.leftX, 3), FixedText(k.leftY, 3), l2, FixedText(k.rightX, 3),
                                   FixedText(k.rightY, 3)});
        if (EndsPart(i + 1) && !progress.RowsDone(i + 1))
            return;
    }

    // Held until the method returns, so the header row, the stake rows and the clearing below all
    // fall inside one batch.
    const Sheet::UpdateBatch batch(grid);
    for (int c = 1; c <= StakeColumns; ++c)
        grid.SetText(4, c, QString::fromUtf8(StakeHeaders[c - 1]));
    // WriteRows hands the lambda the stakes from begin up to end. Each text is moved out because
    // it is written only once.
    const bool written = progress.WriteRows(grid, FirstStakeRow, n + 1, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            for (int c = 1; c <= StakeColumns; ++c)
                grid.SetText(FirstStakeRow + i, c,
                             std::move(texts[static_cast<std::size_t>(i) * StakeColumns + c - 1]));
    });
    // Undoes everything this command changed, including the header row.
    if (!written)
        return UndoCommandChanges();
    // What a longer earlier run wrote below the new table.
    const int below = FirstStakeRow + n + 1;
    // Example: an earlier run that reached row 30 and a new n of 10 give below 16, so rows 16 to
    // the last row are cleared in columns 1 to 9.
    if (below <= grid.RowCount())
        grid.ClearBlock({below, 1, grid.RowCount() - below + 1, 9});

    // Filled only after the sheet is written in full, so a rejected or cancelled run keeps the
    // previous run's arrays.
    StraightStakeArrays& arrays = State().straightStakeArrays;
    arrays.chainages.resize(stakes.size());
    arrays.centreX.resize(stakes.size());
    arrays.centreY.resize(stakes.size());
    for (std::size_t i = 0; i < stakes.size(); ++i) {
        arrays.chainages[i] = stakes[i].chainage;
        arrays.centreX[i] = stakes[i].x;
        arrays.centreY[i] = stakes[i].y;
    }
    arrays.leftOffsets.assign(stakes.size(), in.l1);
    arrays.rightOffsets.assign(stakes.size(), in.l2);
}

#include "route/ArbitraryCurveRows.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"

#include <cmath>

namespace {

// Digits from `i` on; returns the index after them.
qsizetype SkipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
        ++i;
    return i;
}

// Any letters (a line's or a ramp's prefix) ending in "K" or "k", the
// kilometres, "+", the metres: K0+40, AK0+140, ZK1+100, k0+040, with
// full-width digits and "＋" as their plain forms. The template rows an imported sheet
// brings along (labels, inputs, headers) are no stakes.
bool IsChainageText(const QString& typed)
{
    const QString text = PlainNumberText(typed);
    qsizetype i = 0;
    while (i < text.size() && text[i].isLetter())
        ++i;
    if (i == 0 || (text[i - 1] != u'K' && text[i - 1] != u'k'))
        return false;
    if (i < text.size() && text[i] == u'-')
        ++i;
    const qsizetype plus = SkipDigits(text, i);
    if (plus == i || plus >= text.size() || text[plus] != u'+')
        return false;
    const qsizetype metres = plus + 1;
    qsizetype end = SkipDigits(text, metres);
    if (end == metres)
        return false;
    if (end < text.size() && text[end] == u'.') {
        const qsizetype fraction = end + 1;
        end = SkipDigits(text, fraction);
        if (end == fraction)
            return false;
    }
    return end == text.size();
}

// A stake row: its chainage and both coordinates as the number reader takes them.
std::optional<ArbitraryCurvePoint> StakeAt(const Sheet& grid, int r)
{
    if (!IsChainageText(grid.Text(r, 1)))
        return std::nullopt;
    const std::optional<double> north = ReadNumberText(grid.Text(r, 2));
    const std::optional<double> east = ReadNumberText(grid.Text(r, 3));
    if (!north || !east)
        return std::nullopt;
    return ArbitraryCurvePoint{*east, *north};
}

bool SameNumber(const QString& a, const QString& b)
{
    return std::fabs(CellNumber(a) - CellNumber(b)) <= Tolerance;
}

// The first row of a run appended to the previous one repeats that run's
// end stake two rows up, across the blank row that closed it. Any other
// row is a stake of its own, whatever its coordinates.
bool RepeatsThePreviousRunsEnd(const Sheet& grid, int r)
{
    const int end = r - 2;
    if (end < ArbitraryCurveWindow::FirstResultRow || !grid.Text(r - 1, 3).isEmpty() || grid.Text(end, 3).isEmpty())
        return false;
    return grid.Text(r, 1) == grid.Text(end, 1) && SameNumber(grid.Text(r, 2), grid.Text(end, 2)) &&
           SameNumber(grid.Text(r, 3), grid.Text(end, 3));
}

}  // namespace

GatheredStakes GatherResultRows(const Sheet& grid)
{
    GatheredStakes gathered;
    for (int r = ArbitraryCurveWindow::FirstResultRow; r <= grid.RowCount(); ++r) {
        const QString east = grid.Text(r, 3);
        if (east.isEmpty() && grid.Text(r + 1, 3).isEmpty())
            break;
        if (east.isEmpty() || RepeatsThePreviousRunsEnd(grid, r))
            continue;
        const std::optional<ArbitraryCurvePoint> stake = StakeAt(grid, r);
        if (!stake)
            continue;
        gathered.points.push_back(*stake);
        gathered.chainageTexts << grid.Text(r, 1);
    }
    return gathered;
}

bool HasResultRow(const Sheet& grid)
{
    const int r = ArbitraryCurveWindow::FirstResultRow;
    return !grid.Text(r, 2).isEmpty() && !grid.Text(r, 3).isEmpty();
}

std::optional<GatheredStakes> StakesToDraw(const Sheet& grid)
{
    if (!HasResultRow(grid))
        return std::nullopt;
    GatheredStakes gathered = GatherResultRows(grid);
    if (gathered.points.empty())
        return std::nullopt;
    return gathered;
}

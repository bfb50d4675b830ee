#include "route/ArbitraryCurveRows.h"

#include "platform/Numbers.h"
#include "platform/Sheet.h"
#include "route/ArbitraryCurveWindow.h"

#include <cmath>

namespace {

// Digits from `i` on, at least one; returns the index after them.
qsizetype SkipDigits(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i].unicode() >= u'0' && text[i].unicode() <= u'9')
        ++i;
    return i;
}

// "-"? digits ("." digits)? from `i` to the end of the text.
bool IsDecimalFrom(QStringView text, qsizetype i, bool signAllowed)
{
    if (signAllowed && i < text.size() && text[i] == u'-')
        ++i;
    qsizetype end = SkipDigits(text, i);
    if (end == i)
        return false;
    if (end < text.size() && text[end] == u'.') {
        const qsizetype fraction = end + 1;
        end = SkipDigits(text, fraction);
        if (end == fraction)
            return false;
    }
    return end == text.size();
}

// A coordinate as the compute writes it (or a spreadsheet shows it).
bool IsNumberText(QStringView text)
{
    return IsDecimalFrom(text, 0, true);
}

// "K", the kilometres, "+", the metres: the template rows an imported sheet
// brings along (labels, inputs, headers) are no stakes.
bool IsChainageText(QStringView text)
{
    if (!text.startsWith(u'K'))
        return false;
    qsizetype i = 1;
    if (i < text.size() && text[i] == u'-')
        ++i;
    const qsizetype plus = SkipDigits(text, i);
    return plus > i && plus < text.size() && text[plus] == u'+' && IsDecimalFrom(text, plus + 1, false);
}

bool IsStakeRow(const Sheet& grid, int r)
{
    return IsChainageText(grid.Text(r, 1)) && IsNumberText(grid.Text(r, 2)) && IsNumberText(grid.Text(r, 3));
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
        if (east.isEmpty() || !IsStakeRow(grid, r) || RepeatsThePreviousRunsEnd(grid, r))
            continue;
        gathered.points.push_back({CellNumber(east), CellNumber(grid.Text(r, 2))});
        gathered.chainageTexts << grid.Text(r, 1);
    }
    return gathered;
}

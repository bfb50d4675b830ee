#pragma once
// One progress over a stake compute: first its stakes are worked out, then
// the texts of their rows are made, and last the rows are written (a tool
// may make each row's texts as it writes it). The progress hears of each
// part of PerPart stakes or rows, never of each one. A cancel while rows are
// written leaves the caller to put the grid back, so a cancel at any point
// leaves the grid as it was. Each part is weighed by what a row of it costs
// against a stake, so the percentage moves evenly.

#include "platform/Ui.h"

#include <functional>
#include <memory>

class QWidget;
class Sheet;

class RunProgress {
public:
    // Stakes or rows between two steps of the progress, and the rows the
    // sheet grows by at a time.
    static constexpr int PerPart = 4096;

    // textWeight, writeWeight: making a row's texts, and writing them, take
    // about that many stakes' time.
    RunProgress(Ui& ui, QWidget* window, int stakes, int textWeight, int writeWeight);
    // k stakes (from 1) worked out, or the texts of k rows made, at the end
    // of a part or of all; false once the user has cancelled.
    bool StakesDone(int k);
    bool RowsDone(int k);
    // Writes the run's rows through WriteRowsInParts; false once the user
    // has cancelled, some rows written.
    bool WriteRows(Sheet& grid, int firstRow, int count, const std::function<void(int, int)>& write);

private:
    std::unique_ptr<Progress> progress_;
    int stakes_;
    int textWeight_;
    int writeWeight_;
};

// True at the end of a part of PerPart stakes or rows (k from 1).
inline bool EndsPart(long long k)
{
    return k % RunProgress::PerPart == 0;
}

// Writes rows 0 … count − 1 from firstRow on, a part at a time through
// write(begin, end) (rows begin … end − 1), growing the sheet to each part;
// the room for all of them is taken and their texts noted for the
// command's rollback once, first: growing is most of the writing. written(k)
// is told after each part, k rows written in all, and the writing stops,
// false, once it answers false.
bool WriteRowsInParts(Sheet& grid, int firstRow, int count, const std::function<void(int, int)>& write,
                      const std::function<bool(int)>& written);

#pragma once
// One progress over a stake compute: first its stakes are worked out, then
// the texts of their rows are made, and last the rows are written. Nothing
// is written before the last part, and a cancel there leaves the caller to
// put the grid back, so a cancel at any point leaves the grid as it was.
// Each part is weighed by what a row of it costs against a stake, so the
// percentage moves evenly.

#include "platform/Ui.h"

#include <functional>
#include <memory>

class QWidget;
class Sheet;

class RunProgress {
public:
    // textWeight, writeWeight: making a row's texts, and writing them, take
    // about that many stakes' time.
    RunProgress(Ui& ui, QWidget* window, int stakes, int textWeight, int writeWeight);
    // k stakes (from 1) worked out, or the texts of k rows made; false once
    // the user has cancelled.
    bool StakeDone(int k);
    bool RowDone(int k);
    // Writes the run's rows through WriteRowsInParts; false once the user
    // has cancelled, some rows written.
    bool WriteRows(Sheet& grid, int firstRow, int count, const std::function<void(int)>& write);

private:
    std::unique_ptr<Progress> progress_;
    ProgressSteps steps_;
    int stakes_;
    int textWeight_;
    int writeWeight_;
};

// Writes rows 0 … count − 1 from firstRow on through write(i), growing the
// sheet to them a part at a time, the room for all of them taken first:
// growing is most of the writing. written(k) is told after each part, k rows
// written in all, and the writing stops, false, once it answers false.
bool WriteRowsInParts(Sheet& grid, int firstRow, int count, const std::function<void(int)>& write,
                      const std::function<bool(int)>& written);

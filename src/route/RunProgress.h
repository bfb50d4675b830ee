#pragma once
// One progress over a stake compute: first its stakes are worked out, then
// the texts of their rows are made, and only then is a cell written, so a
// cancel at any point leaves the grid as it was. The two parts are weighed
// by what a row's texts cost against a stake, so the percentage moves
// evenly; putting the made texts into the grid takes no step (it is mostly
// growing the sheet to the last row at once).

#include "platform/Ui.h"

#include <memory>

class QWidget;

class RunProgress {
public:
    // rowWeight: a row's texts take about that many stakes' time.
    RunProgress(Ui& ui, QWidget* window, int stakes, int rowWeight);
    // k stakes (from 1) worked out, or the texts of k rows made; false once
    // the user has cancelled.
    bool StakeDone(int k);
    bool RowDone(int k);

private:
    std::unique_ptr<Progress> progress_;
    ProgressSteps steps_;
    int stakes_;
    int rowWeight_;
};

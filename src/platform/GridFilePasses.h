#pragma once
// A save or a load tells its progress in thousandths of all its work: each
// of its passes over the rows or the bytes takes its share.

#include "platform/GridFile.h"

#include <algorithm>

class GridFilePasses {
public:
    explicit GridFilePasses(const GridFileProgress& progress) : progress_(progress) {}
    // The next pass goes on from where the last one ended, up to `until`
    // thousandths; a pass that is skipped leaves its share to the next.
    void Next(int until)
    {
        from_ = until_;
        until_ = until;
    }
    // done of total through the pass; false once the user has cancelled.
    bool Tell(qint64 done, qint64 total) const
    {
        return !progress_ || progress_(from_ + (until_ - from_) * std::min(done, total) / std::max<qint64>(total, 1));
    }

private:
    const GridFileProgress& progress_;
    int from_ = 0;
    int until_ = 0;
};

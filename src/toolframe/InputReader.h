#pragma once
// Reads a compute's input cells in order through the window's checked
// readers. The first cell refused shows its message and every read after it
// is skipped, so a run shows one message and stops where it was refused.

#include "toolframe/ToolWindow.h"

class InputReader {
public:
    explicit InputReader(ToolWindow& window) : window_(window) {}

    double Number(int row, int col) { return Number(row, col, CellNeed::Required); }
    // An empty cell reads as 0.
    double OptionalNumber(int row, int col) { return Number(row, col, CellNeed::Optional); }
    double Angle(int row, int col)
    {
        return Read([&] { return window_.ParseDmsCell(row, col, CellNeed::Required); });
    }
    // Every cell read so far was accepted.
    bool Ok() const { return ok_; }

private:
    double Number(int row, int col, CellNeed need)
    {
        return Read([&] { return window_.ParseNumberCell(row, col, need); });
    }
    template <typename Parse>
    double Read(Parse parse)
    {
        if (!ok_)
            return 0;
        const std::optional<double> value = parse();
        ok_ = value.has_value();
        return value.value_or(0);
    }

    ToolWindow& window_;
    bool ok_ = true;
};

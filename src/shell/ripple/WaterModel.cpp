/*
 * Keeps the water as two height fields and alternates between them. Propagate builds each interior
 * cell from its eight neighbours in the other field and from the value the cell being overwritten
 * still holds, one step older, then flips page_. Drop adds to the current field and Reset zeroes
 * both; only interior cells are ever written, so the borders stay 0.
 */
#include "shell/ripple/WaterModel.h"

#include <algorithm>

void WaterModel::Reset(int width, int height)
{
    const std::size_t count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    for (auto& field : fields_)
        field.assign(count, 0);
    // A zero or negative side leaves a 0 x 0 model, e.g. Reset(5, 0), so Propagate runs no rows
    // and Drop touches no cell.
    width_ = count ? width : 0;
    height_ = count ? height : 0;
    page_ = 0;
}

void WaterModel::Drop(int x, int y, int radius, int height)
{
    // 64-bit so that no radius or position can overflow the bounds.
    const std::int64_t r = radius;
    const std::int64_t w = width_;
    const std::int64_t h = height_;
    // The exclusive bounds keep each touched cell in the interior: for x = 2 and r = 5, dxFirst =
    // -1, so the first column is 1.
    const std::int64_t dxFirst = x - r < 1 ? 1 - x : -r;
    const std::int64_t dyFirst = y - r < 1 ? 1 - y : -r;
    const std::int64_t dxBound = x + r > w - 1 ? w - 1 - x : r;
    const std::int64_t dyBound = y + r > h - 1 ? h - 1 - y : r;
    std::int32_t* field = fields_[page_].data();
    for (std::int64_t dy = dyFirst; dy < dyBound; ++dy)
        for (std::int64_t dx = dxFirst; dx < dxBound; ++dx)
            if (dx * dx + dy * dy < r * r)
                field[(y + dy) * w + x + dx] += height;
}

void WaterModel::Propagate()
{
    const std::ptrdiff_t w = width_;
    const std::int32_t* old = fields_[1 - page_].data();
    std::int32_t* next = fields_[page_].data();
    for (std::ptrdiff_t y = 1; y < height_ - 1; ++y) {
        const std::int32_t* below = old + (y - 1) * w;
        const std::int32_t* row = old + y * w;
        const std::int32_t* above = old + (y + 1) * w;
        std::int32_t* out = next + y * w;
        for (std::ptrdiff_t x = 1; x < w - 1; ++x) {
            const std::int32_t sum = below[x - 1] + below[x] + below[x + 1] + row[x - 1]
                + row[x + 1] + above[x - 1] + above[x] + above[x + 1];
            // sum >> 2 is twice the neighbours' mean, less the older value; n >> 5 damps it, e.g.
            // sum 256 and out 10 give n = 54 and 53.
            const std::int32_t n = (sum >> 2) - out[x];
            out[x] = n - (n >> DampingShift);
        }
    }
    page_ = 1 - page_;
}

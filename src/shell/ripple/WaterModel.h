#pragma once
// The water surface: two height fields of W x H cells, rows counted from the
// bottom (index y * W + x). The border cells of both fields stay 0.

#include <cstddef>
#include <cstdint>
#include <vector>

class WaterModel {
public:
    static constexpr int DampingShift = 5;

    // Calm water of the given size, page 0 current.
    void Reset(int width, int height);

    // Adds `height` to the cells of the current field within `radius` of
    // (x, y), clipped to the interior.
    void Drop(int x, int y, int radius, int height);
    // Moves the water one step into the current field from the other one,
    // then turns the page.
    void Propagate();

    int Width() const { return width_; }
    int Height() const { return height_; }
    int CurrentPage() const { return page_; }
    const std::int32_t* Field(int page) const { return fields_[page].data(); }

private:
    int width_ = 0;
    int height_ = 0;
    int page_ = 0;
    std::vector<std::int32_t> fields_[2];
};

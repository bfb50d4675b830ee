#pragma once
// A W x H picture of 0x00RRGGBB pixels, rows counted from the bottom like the
// water fields, so that cell y * W + x of the water lies over pixel y * W + x.

#include "shell/ripple/RippleApi.h"

#include <cstdint>
#include <vector>

class RippleImage {
public:
    // Reads a top-down picture; false (and an empty image) when it is unreadable.
    bool Load(const RipplePicture* picture);
    void Clear();

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Pixels() const { return pixels_.data(); }

    // Each interior pixel becomes the source pixel under the water's slope at
    // that cell, shaded by the slope; `heights` is a field of this size.
    void Render(const RippleImage& source, const std::int32_t* heights);
    // Copies the image upright onto the surface with its top-left at (x0, y0).
    void DrawOn(const RippleSurface* surface, int x0, int y0) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

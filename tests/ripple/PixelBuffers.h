#pragma once
// Small top-down pixel buffers behind the library's picture and surface structs.

#include "shell/ripple/RippleApi.h"

#include <cstdint>
#include <vector>

struct PixelBuffer {
    PixelBuffer(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}

    std::uint32_t& At(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    RipplePicture Picture() const { return {pixels.data(), width, height, width * 4}; }
    RippleSurface Surface() { return {pixels.data(), width, height, width * 4}; }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// A picture of varied pixels, with junk in the ignored top byte.
inline PixelBuffer PatternPicture(int w, int h)
{
    PixelBuffer picture(w, h);
    std::uint32_t seed = 12345;
    for (auto& pixel : picture.pixels) {
        seed = seed * 1103515245u + 12345u;
        pixel = seed;
    }
    return picture;
}

// How a picture pixel looks once drawn on a surface.
inline std::uint32_t Drawn(std::uint32_t pixel) { return (pixel & 0x00FFFFFF) | 0xFF000000; }

#include "shell/ripple/RippleImage.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace {

constexpr std::uint32_t ColourMask = 0x00FFFFFF;
constexpr std::uint32_t Opaque = 0xFF000000;

// Pixel indices are rendered in 32-bit lanes.
constexpr std::int64_t MaxCells = INT32_MAX;

bool Readable(const RipplePicture* picture)
{
    return picture && picture->pixels && picture->width > 0 && picture->height > 0
        && std::int64_t(picture->stride) >= std::int64_t(picture->width) * 4
        && std::int64_t(picture->width) * picture->height <= MaxCells;
}

// Row y of a picture or surface whose rows lie `stride` bytes apart.
template <typename Pixel>
Pixel* Row(Pixel* pixels, std::int32_t stride, std::ptrdiff_t y)
{
    using Byte = std::conditional_t<std::is_const_v<Pixel>, const unsigned char, unsigned char>;
    return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(pixels) + y * stride);
}

// Cells do not depend on each other, so four are rendered side by side.
constexpr int LaneCount = 4;
using Lanes = std::int32_t __attribute__((vector_size(16)));
using UnsignedLanes = std::uint32_t __attribute__((vector_size(16)));
using Bytes = std::uint8_t __attribute__((vector_size(16)));

// The pixels with each lane's amount taken off their channels, each channel
// kept within 0 ... 255 (the top byte, 0, stays 0).
Lanes Shade(Lanes pixels, Lanes amounts)
{
    const Lanes zero = {};
    const Lanes limit = zero + 255;
    const Lanes darker = amounts > limit ? limit : amounts > zero ? amounts : zero;
    const Lanes negated = Lanes(-UnsignedLanes(amounts));   // wraps only where -limit wins
    const Lanes lighter = amounts < -limit ? limit : amounts < zero ? negated : zero;
    const Bytes down = Bytes(darker | darker << 8 | darker << 16);
    const Bytes up = Bytes(lighter | lighter << 8 | lighter << 16);
    Bytes channels = Bytes(pixels);
    channels -= channels < down ? channels : down;
    const Bytes room = ~channels;
    channels += up < room ? up : room;
    return Lanes(channels);
}

}  // namespace

bool RippleImage::Load(const RipplePicture* picture)
{
    Clear();
    if (!Readable(picture))
        return false;
    const std::ptrdiff_t w = picture->width;
    const std::ptrdiff_t h = picture->height;
    pixels_.resize(std::size_t(w) * std::size_t(h));
    // The picture's top row goes last, so the bottom-up image is drawn upright.
    for (std::ptrdiff_t y = 0; y < h; ++y) {
        const std::uint32_t* in = Row(picture->pixels, picture->stride, y);
        std::uint32_t* out = pixels_.data() + (h - 1 - y) * w;
        for (std::ptrdiff_t x = 0; x < w; ++x)
            out[x] = in[x] & ColourMask;
    }
    width_ = picture->width;
    height_ = picture->height;
    return true;
}

void RippleImage::Clear()
{
    pixels_.clear();
    width_ = 0;
    height_ = 0;
}

void RippleImage::Render(const RippleImage& source, const std::int32_t* heights)
{
    const std::ptrdiff_t w = width_;
    const std::uint32_t count = std::uint32_t(w * height_);
    const std::uint32_t* __restrict in = source.pixels_.data();
    std::uint32_t* __restrict out = pixels_.data();
    const std::int32_t* __restrict field = heights;
    const UnsignedLanes laneOffsets = {0, 1, 2, 3};

    // Cells i ... i + n - 1 (n <= 4) of one row.
    auto renderCells = [&](std::ptrdiff_t i, int n) __attribute__((always_inline)) {
        const std::size_t bytes = std::size_t(n) * sizeof(std::int32_t);
        Lanes here = {}, right = {}, above = {};
        std::memcpy(&here, field + i, bytes);
        std::memcpy(&right, field + i + 1, bytes);
        std::memcpy(&above, field + i + w, bytes);
        const Lanes d = here - right;
        const Lanes yOffset = (here - above) >> 3;
        // Unsigned lanes wrap rather than overflow, and the range test is made
        // on the very index that is read.
        const UnsignedLanes j = std::uint32_t(i) + laneOffsets + UnsignedLanes(d >> 3)
            + UnsignedLanes(yOffset) * std::uint32_t(w);
        const auto inside = j - 1u < count - 1u;
        auto pixel = [&](int k) -> std::int32_t {
            return k >= n ? 0 : std::int32_t(inside[k] ? in[j[k]] : out[i + k]);
        };
        const Lanes shaded = Shade(Lanes{pixel(0), pixel(1), pixel(2), pixel(3)}, inside ? d : Lanes{});
        std::memcpy(out + i, &shaded, bytes);
    };
    for (std::ptrdiff_t y = 1; y < height_ - 1; ++y) {
        const std::ptrdiff_t end = (y + 1) * w - 1;
        std::ptrdiff_t i = y * w + 1;
        for (; i + LaneCount <= end; i += LaneCount)
            renderCells(i, LaneCount);
        // The rest of the row, which also keeps odd widths inside the interior.
        if (i < end)
            renderCells(i, int(end - i));
    }
}

void RippleImage::DrawOn(const RippleSurface* surface, int x0, int y0) const
{
    if (!surface || !surface->pixels || std::int64_t(surface->stride) < std::int64_t(surface->width) * 4)
        return;
    const std::int64_t left = std::max<std::int64_t>(x0, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x0) + width_, surface->width);
    const std::int64_t top = std::max<std::int64_t>(y0, 0);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y0) + height_, surface->height);
    for (std::int64_t sy = top; sy < bottom; ++sy) {
        const std::uint32_t* in = pixels_.data() + (height_ - 1 - (sy - y0)) * std::int64_t(width_);
        std::uint32_t* out = Row(surface->pixels, surface->stride, sy);
        for (std::int64_t sx = left; sx < right; ++sx)
            out[sx] = in[sx - x0] | Opaque;
    }
}

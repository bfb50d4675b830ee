#include "shell/ripple/RippleImage.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace {

constexpr std::uint32_t ColourMask = 0x00FFFFFF;
constexpr std::uint32_t Opaque = 0xFF000000;

bool Readable(const RipplePicture* picture)
{
    return picture && picture->pixels && picture->width > 0 && picture->height > 0
        && std::int64_t(picture->stride) >= std::int64_t(picture->width) * 4;
}

// Row y of a picture or surface whose rows lie `stride` bytes apart.
template <typename Pixel>
Pixel* Row(Pixel* pixels, std::int32_t stride, std::ptrdiff_t y)
{
    using Byte = std::conditional_t<std::is_const_v<Pixel>, const unsigned char, unsigned char>;
    return reinterpret_cast<Pixel*>(reinterpret_cast<Byte*>(pixels) + y * stride);
}

std::uint32_t ShadeChannel(std::uint32_t pixel, int shift, std::int32_t amount)
{
    const std::int32_t value = std::int32_t((pixel >> shift) & 0xFF) - amount;
    return std::uint32_t(std::clamp(value, 0, 255)) << shift;
}

// The pixel with `amount` taken off each channel, each kept within 0 ... 255.
std::uint32_t Shade(std::uint32_t pixel, std::int32_t amount)
{
    return ShadeChannel(pixel, 16, amount) | ShadeChannel(pixel, 8, amount)
        | ShadeChannel(pixel, 0, amount);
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
    const std::ptrdiff_t count = w * height_;
    const std::uint32_t* in = source.pixels_.data();
    std::uint32_t* out = pixels_.data();
    auto cell = [&](std::ptrdiff_t i) {
        const std::int32_t d = heights[i] - heights[i + 1];
        const std::ptrdiff_t xOffset = d >> 3;
        const std::ptrdiff_t yOffset = (heights[i] - heights[i + w]) >> 3;
        const std::ptrdiff_t j = i + xOffset + yOffset * w;
        if (j > 0 && j < count)
            out[i] = Shade(in[j], d);
    };
    for (std::ptrdiff_t y = 1; y < height_ - 1; ++y) {
        const std::ptrdiff_t row = y * w;
        std::ptrdiff_t x = 1;
        for (; x + 1 < w - 1; x += 2) {
            cell(row + x);
            cell(row + x + 1);
        }
        // An odd width leaves one interior cell for the last pair.
        if (x < w - 1)
            cell(row + x);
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

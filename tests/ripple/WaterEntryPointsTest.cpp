// The ripple library through its exported C entry points.
#include "PixelBuffers.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t Sentinel = 0xFF123456;

void ExpectDrawnUnchanged(const PixelBuffer& picture, const PixelBuffer& surface)
{
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            ASSERT_EQ(surface.At(x, y), Drawn(picture.At(x, y))) << "at " << x << ", " << y;
}

TEST(WaterEntryPoints, CalmWaterDrawsThePictureUprightAndUnchanged)
{
    struct Size { int w, h; };
    for (const Size size : {Size{560, 350}, Size{7, 5}, Size{2, 2}, Size{1, 1}}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        const PixelBuffer picture = PatternPicture(size.w, size.h);
        const RipplePicture in = picture.Picture();
        ASSERT_EQ(WaterInit(&in), 1);
        PixelBuffer surface(size.w, size.h, Sentinel);
        RippleSurface out = surface.Surface();
        for (int step = 0; step < 3; ++step)
            ASSERT_EQ(WaterTimer(&out, 0, 0), 1);
        ExpectDrawnUnchanged(picture, surface);
    }
}

TEST(WaterEntryPoints, DrawingIsPlacedAtTheOriginAndClippedToTheSurface)
{
    struct Case { int x0, y0; };
    const PixelBuffer picture = PatternPicture(4, 3);
    const RipplePicture in = picture.Picture();
    for (const Case c : {Case{0, 0}, Case{2, 1}, Case{3, 4}, Case{-2, -1}, Case{-4, 0}, Case{9, 9}}) {
        SCOPED_TRACE(testing::Message() << "origin " << c.x0 << ", " << c.y0);
        WaterInit(&in);
        PixelBuffer surface(5, 5, Sentinel);
        RippleSurface out = surface.Surface();
        WaterTimer(&out, c.x0, c.y0);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const int px = x - c.x0, py = y - c.y0;
                const bool covered = px >= 0 && px < 4 && py >= 0 && py < 3;
                ASSERT_EQ(surface.At(x, y), covered ? Drawn(picture.At(px, py)) : Sentinel)
                    << "at " << x << ", " << y;
            }
    }
}

// A drop of height 16 and radius 1 fills one cell; its slopes pull in shifted,
// shaded pixels. Steps 2 and 3 look the same: the image is always rendered
// from the first field, which the second step leaves alone.
TEST(WaterEntryPoints, ADropShiftsAndShadesPixelsExactly)
{
    PixelBuffer picture(5, 5, 0x00404040);
    picture.At(4, 0) = 0x00102030;   // pulled into (2, 2), darkened, blue and red at 0
    picture.At(4, 3) = 0x00F80805;   // pulled into (1, 2), lightened, red at 255
    picture.At(2, 2) = 0x00808080;   // pulled into (1, 2) and (2, 3) on the next step
    const RipplePicture in = picture.Picture();
    WaterInit(&in);
    PixelBuffer surface(5, 5, Sentinel);
    RippleSurface out = surface.Surface();

    // The mouse at (2, 3) is field row 5 - 3 = 2 counted from the bottom.
    ASSERT_EQ(WaterMouseAction(&out, 0, 0, 2, 3, 1, 16), 1);
    PixelBuffer expected = picture;
    for (auto& pixel : expected.pixels)
        pixel = Drawn(pixel);
    expected.At(2, 2) = 0xFF001020;
    expected.At(1, 2) = 0xFFFF1815;
    EXPECT_EQ(surface.pixels, expected.pixels);

    // The cell is now -15: (2, 2) would pull in pixel 0, which is never taken.
    WaterTimer(&out, 0, 0);
    expected.At(1, 2) = 0xFF717171;
    expected.At(2, 3) = 0xFF808080;
    EXPECT_EQ(surface.pixels, expected.pixels);

    WaterTimer(&out, 0, 0);
    EXPECT_EQ(surface.pixels, expected.pixels);
}

TEST(WaterEntryPoints, MouseOutsideThePictureDoesNothing)
{
    struct Case { int x0, y0, w, h, mouseX, mouseY; bool inside; };
    const Case cases[] = {
        {0, 0, 560, 350, 560, 175, false},   // one past the right edge
        {0, 0, 560, 350, 280, 350, false},   // one past the bottom edge
        {3, 4, 6, 5, 2, 5, false},           // left of an offset picture
        {3, 4, 6, 5, 5, 3, false},           // above it
        {3, 4, 6, 5, 9, 4, false},           // x0 + W
        {3, 4, 6, 5, 8, 8, true},            // last pixel inside
        {0, 0, 560, 350, 559, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mouse " << c.mouseX << ", " << c.mouseY);
        const PixelBuffer picture(c.w, c.h, 0x00808080);
        const RipplePicture in = picture.Picture();
        WaterInit(&in);
        PixelBuffer surface(c.x0 + c.w, c.y0 + c.h, Sentinel);
        RippleSurface out = surface.Surface();
        ASSERT_EQ(WaterMouseAction(&out, c.x0, c.y0, c.mouseX, c.mouseY, 60, 500), 1);
        EXPECT_EQ(surface.At(c.x0, c.y0) != Sentinel, c.inside);
        if (c.inside)
            continue;
        // No drop was made: the next step still shows calm water.
        WaterTimer(&out, c.x0, c.y0);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                ASSERT_EQ(surface.At(c.x0 + x, c.y0 + y), 0xFF808080);
    }
}

TEST(WaterEntryPoints, UnreadablePictureDrawsNothingAndFailsNothing)
{
    const PixelBuffer good = PatternPicture(6, 4);
    const RipplePicture valid = good.Picture();
    const RipplePicture unreadable[] = {
        {nullptr, 6, 4, 24},
        {good.pixels.data(), 0, 4, 24},
        {good.pixels.data(), 6, -1, 24},
        {good.pixels.data(), 6, 4, 20},   // rows shorter than the width
    };
    for (const RipplePicture* picture : {&unreadable[0], &unreadable[1], &unreadable[2], &unreadable[3],
                                         static_cast<const RipplePicture*>(nullptr)}) {
        WaterInit(&valid);   // an earlier picture must not linger
        ASSERT_EQ(WaterInit(picture), 1);
        PixelBuffer surface(6, 4, Sentinel);
        RippleSurface out = surface.Surface();
        EXPECT_EQ(WaterTimer(&out, 0, 0), 1);
        EXPECT_EQ(WaterMouseAction(&out, 0, 0, 1, 1, 60, 500), 1);
        EXPECT_EQ(WaterTimer(nullptr, 0, 0), 1);
        EXPECT_EQ(surface.pixels, PixelBuffer(6, 4, Sentinel).pixels);
    }
}

// Equal channels stay equal under shading; a channel leaving 0 ... 255 would
// wrap or carry into its neighbour and break that.
TEST(WaterEntryPoints, ChannelsStayWithinRangeUnderABigSplash)
{
    struct Case { std::uint32_t colour; bool darker; bool lighter; };
    for (const Case c : {Case{0x00FFFFFF, true, false}, Case{0x00000000, false, true},
                         Case{0x00808080, true, true}}) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour);
        const PixelBuffer picture(560, 350, c.colour);
        const RipplePicture in = picture.Picture();
        WaterInit(&in);
        PixelBuffer surface(560, 350);
        RippleSurface out = surface.Surface();
        WaterMouseAction(&out, 0, 0, 280, 175, 60, 500);
        for (int step = 0; step < 10; ++step)
            WaterTimer(&out, 0, 0);
        bool sawDarker = false, sawLighter = false;
        const std::uint32_t grey = c.colour & 0xFF;
        for (const std::uint32_t pixel : surface.pixels) {
            const std::uint32_t blue = pixel & 0xFF;
            ASSERT_EQ(pixel, 0xFF000000 | blue << 16 | blue << 8 | blue);
            sawDarker |= blue < grey;
            sawLighter |= blue > grey;
        }
        EXPECT_EQ(sawDarker, c.darker);
        EXPECT_EQ(sawLighter, c.lighter);
    }
}

TEST(WaterEntryPoints, BorderPixelsKeepThePictureForEvenAndOddWidths)
{
    struct Size { int w, h; };
    for (const Size size : {Size{8, 6}, Size{7, 5}, Size{31, 9}}) {
        SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
        const PixelBuffer picture = PatternPicture(size.w, size.h);
        const RipplePicture in = picture.Picture();
        WaterInit(&in);
        PixelBuffer surface(size.w, size.h);
        RippleSurface out = surface.Surface();
        WaterMouseAction(&out, 0, 0, size.w / 2, size.h / 2, 3, 500);
        bool rippled = false;
        for (int step = 0; step < 30; ++step) {
            WaterTimer(&out, 0, 0);
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x) {
                    const bool border = x == 0 || y == 0 || x == size.w - 1 || y == size.h - 1;
                    if (border)
                        ASSERT_EQ(surface.At(x, y), Drawn(picture.At(x, y))) << x << ", " << y;
                    else
                        rippled |= surface.At(x, y) != Drawn(picture.At(x, y));
                }
        }
        EXPECT_TRUE(rippled);
    }
}

}  // namespace

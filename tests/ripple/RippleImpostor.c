/* A library with the ripple entry points that paints its surface magenta:
 * the race test swaps it in and checks that it never gets loaded. */
#include "shell/ripple/RippleApi.h"

#include <stddef.h>

static void Paint(RippleSurface* surface)
{
    for (int32_t y = 0; y < surface->height; ++y) {
        uint32_t* row = (uint32_t*)((char*)surface->pixels + (ptrdiff_t)y * surface->stride);
        for (int32_t x = 0; x < surface->width; ++x)
            row[x] = 0xffff00ffu;
    }
}

int WaterInit(const RipplePicture* picture)
{
    (void)picture;
    return 1;
}

int WaterTimer(RippleSurface* surface, int32_t x0, int32_t y0)
{
    (void)x0;
    (void)y0;
    Paint(surface);
    return 1;
}

int WaterMouseAction(RippleSurface* surface, int32_t x0, int32_t y0, int32_t mouseX, int32_t mouseY,
                     int32_t radius, int32_t height)
{
    (void)x0, (void)y0, (void)mouseX, (void)mouseY, (void)radius, (void)height;
    Paint(surface);
    return 1;
}

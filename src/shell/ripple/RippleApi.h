#pragma once
/* The ripple library's C interface. A pixel surface stands where a device
 * context would be, and a picture where a bitmap handle would be. Every entry
 * point returns 1. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What the library draws on: rows top-down, `stride` bytes apart, each pixel
 * 0xffRRGGBB. Drawing is clipped to the surface. */
typedef struct RippleSurface {
    uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
} RippleSurface;

/* A picture as the caller loaded it: rows top-down, `stride` bytes apart,
 * each pixel 0x??RRGGBB (the top byte is ignored). */
typedef struct RipplePicture {
    const uint32_t* pixels;
    int32_t width;
    int32_t height;
    int32_t stride;
} RipplePicture;

#define RIPPLE_EXPORT __attribute__((visibility("default")))

RIPPLE_EXPORT int WaterInit(const RipplePicture* picture);
RIPPLE_EXPORT int WaterTimer(RippleSurface* surface, int32_t x0, int32_t y0);
RIPPLE_EXPORT int WaterMouseAction(RippleSurface* surface, int32_t x0, int32_t y0,
                                   int32_t mouseX, int32_t mouseY, int32_t radius, int32_t height);

typedef int (*WaterInitFunction)(const RipplePicture*);
typedef int (*WaterTimerFunction)(RippleSurface*, int32_t, int32_t);
typedef int (*WaterMouseActionFunction)(RippleSurface*, int32_t, int32_t, int32_t, int32_t,
                                        int32_t, int32_t);

#ifdef __cplusplus
}
#endif

// The library's exported entry points over its one module-wide instance.
#include "shell/ripple/RippleApi.h"
#include "shell/ripple/RippleLibrary.h"

namespace {
// The one instance all entry points share, so the picture from WaterInit and the water it starts
// are what later timer and mouse calls step and draw.
RippleLibrary library;
}

extern "C" {

int WaterInit(const RipplePicture* picture)
{
    library.Init(picture);
    return 1;
}

int WaterTimer(RippleSurface* surface, int32_t x0, int32_t y0)
{
    // Rendering comes before Propagate, so each tick draws the water as it stood before this step
    // moves it.
    library.Step();
    library.Draw(surface, x0, y0);
    return 1;
}

int WaterMouseAction(RippleSurface* surface, int32_t x0, int32_t y0, int32_t mouseX, int32_t mouseY,
                     int32_t radius, int32_t height)
{
    // A press outside the drawn picture neither drops, steps nor draws, yet still returns 1.
    if (library.Contains(x0, y0, mouseX, mouseY)) {
        library.DropAt(x0, y0, mouseX, mouseY, radius, height);
        library.Step();
        library.Draw(surface, x0, y0);
    }
    return 1;
}

}  // extern "C"

#pragma once
// The ripple library's state: the picture S, the image T drawn through the
// water, and the water itself. The entry points drive one instance of it.

#include "shell/ripple/RippleImage.h"
#include "shell/ripple/WaterModel.h"

class RippleLibrary {
public:
    // Takes a new picture and calms the water; an unreadable picture leaves
    // nothing to draw.
    void Init(const RipplePicture* picture);
    // Renders T through the water, then moves the water on.
    void Step();
    bool Contains(int x0, int y0, int x, int y) const;
    // A drop at a point of the drawn picture (top-left at x0, y0).
    void DropAt(int x0, int y0, int x, int y, int radius, int height);
    void Draw(const RippleSurface* surface, int x0, int y0) const { target_.DrawOn(surface, x0, y0); }

    const WaterModel& Water() const { return water_; }

private:
    RippleImage source_;
    RippleImage target_;
    WaterModel water_;
};

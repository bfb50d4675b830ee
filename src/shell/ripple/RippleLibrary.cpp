#include "shell/ripple/RippleLibrary.h"

#include <exception>

void RippleLibrary::Init(const RipplePicture* picture)
{
    try {
        if (source_.Load(picture)) {
            target_ = source_;
            water_.Reset(source_.Width(), source_.Height());
            return;
        }
    } catch (const std::exception&) {
        // A picture too large to hold counts as unreadable.
    }
    source_.Clear();
    target_.Clear();
    water_.Reset(0, 0);
}

void RippleLibrary::Step()
{
    target_.Render(source_, water_.Field(0));
    water_.Propagate();
}

bool RippleLibrary::Contains(int x0, int y0, int x, int y) const
{
    return x0 <= x && std::int64_t(x) < std::int64_t(x0) + water_.Width() && y0 <= y
        && std::int64_t(y) < std::int64_t(y0) + water_.Height();
}

void RippleLibrary::DropAt(int x0, int y0, int x, int y, int radius, int height)
{
    // Field rows count from the bottom of the picture.
    water_.Drop(x - x0, water_.Height() - (y - y0), radius, height);
}

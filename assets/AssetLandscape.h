#pragma once
// The launcher's background (misty mountains over rippled water) and the
// program icon, which shows the same scene.

#include <QString>

// 560 x 350, written as a 32-bit-per-pixel BMP.
bool WriteBackground(const QString& path);
// 128 x 128 PNG.
bool WriteIcon(const QString& path);

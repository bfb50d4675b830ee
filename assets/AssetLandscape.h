#pragma once
// The launcher's background (misty mountains over rippled water) and the
// program icon, which shows the same scene.

#include <QString>

// 560 x 350, written as a 32-bit-per-pixel BMP.
bool WriteBackground(const QString& path);
// The sizes of the program's icon, each drawn at its own resolution.
constexpr int IconSizes[] = {48, 64, 128, 256};
// size x size PNG.
bool WriteIcon(const QString& path, int size);

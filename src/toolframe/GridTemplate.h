#pragma once
// Colour references of the grid templates (blue-green-red order).

constexpr int ColourBlack = 0;
constexpr int ColourRed = 0x0000FF;
constexpr int ColourBlue = 0xFF0000;
constexpr int ColourSilver = 0xC0C0C0;
constexpr int ColourLightGrey = 0xECECEC;

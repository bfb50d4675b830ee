#pragma once
// The six sound clips: synthesised here, written as RIFF/WAVE files.

#include <QString>

// Writes <folder>/<clip>.wav for every clip; false (with a note on stderr) on failure.
bool WriteSounds(const QString& folder);

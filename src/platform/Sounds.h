#pragma once
// The six WAV clips the program carries, read from the built-in resources.

#include "platform/Ui.h"

#include <QByteArray>

// The complete RIFF/WAVE bytes of a clip.
QByteArray SoundBytes(Sound sound);
// Resource path of a clip (":/sounds/ClickSound.wav" ...).
QString SoundResourcePath(Sound sound);

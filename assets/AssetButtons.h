#pragma once
// The picture buttons: three pictures (normal, hover, pressed) per control.

#include <QString>

// Draws every button of the table file (see buttons.txt) into
// <root>/pictures/<folder>/<name>_<state>.png; false on any failure.
bool WriteButtons(const QString& tablePath, const QString& root);

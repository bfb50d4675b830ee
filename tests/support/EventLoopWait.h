#pragma once
// Waiting as the program does: the event loop runs until a condition holds.

#include <functional>

// Runs the event loop until done() or the time is up; returns done().
// (QTest's waiting sleeps between turns, which can starve the media bus.)
bool RunEventsUntil(const std::function<bool()>& done, int milliseconds);

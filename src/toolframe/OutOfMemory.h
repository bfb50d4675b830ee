#pragma once
// An allocation that fails inside a user command ends that command with a
// message, never the program.

#include <functional>

class Ui;

// Runs the command. When it runs out of memory, `undo` puts back what it had
// changed and the user is told; false then.
bool RunWithinMemory(Ui& ui, const std::function<void()>& command, const std::function<void()>& undo = {});

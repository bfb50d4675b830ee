#pragma once
#include "toolframe/WindowKind.h"

#include <memory>

class ToolWindow;
struct ProgramState;
class Ui;

// A fresh tool window of the kind; its created handler has not run yet.
std::unique_ptr<ToolWindow> CreateToolWindow(WindowKind kind, ProgramState& state, Ui& ui);
// Creates the window, runs its created handler, and shows it modally.
void OpenToolWindow(WindowKind kind, ProgramState& state, Ui& ui);

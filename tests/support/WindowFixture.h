#pragma once
// A tool window on the offscreen platform with a scripted Ui: what the
// windows' commands are tested through.

#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"

#include <memory>

template <typename Window>
struct WindowFixture {
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<Window> window;

    WindowFixture() { Open(); }

    // A fresh opening, as the launcher does: new window and grid, created handler run.
    void Open()
    {
        window = std::make_unique<Window>(state, ui);
        window->Create();
    }
    Sheet& grid() { return window->Grid(); }
    void Set(int row, int col, const QString& text) { grid().SetText(row, col, text); }
    QString Text(int row, int col) { return grid().Text(row, col); }
    bool Run(const QString& command) { return window->RunCommand(command); }
};

#pragma once
// A tool window of any kind with a plain grid (no tool template), so the
// shared commands' member rows can be checked cell by cell for all ten
// windows, whatever state their own tools are in.

#include "platform/ScriptedUi.h"
#include "platform/Sheet.h"
#include "toolframe/ProgramState.h"
#include "toolframe/ToolWindow.h"

#include <memory>

class BareToolWindow : public ToolWindow {
public:
    BareToolWindow(WindowKind kind, ProgramState& state, Ui& ui) : ToolWindow(kind, state, ui) {}
    void OnCreated() override { ApplyCommonLayout(); }
};

struct BareWindowFixture {
    ProgramState state;
    ScriptedUi ui;
    std::unique_ptr<BareToolWindow> window;

    explicit BareWindowFixture(WindowKind kind) : window(std::make_unique<BareToolWindow>(kind, state, ui))
    {
        window->Create();
    }
    Sheet& grid() { return window->Grid(); }
    bool Run(const char* command) { return window->RunCommand(QString::fromUtf8(command)); }
    // Every cell of the sheet holds "x".
    void FillSheet()
    {
        for (int r = 1; r <= grid().RowCount(); ++r)
            for (int c = 1; c <= grid().ColumnCount(); ++c)
                grid().SetText(r, c, QStringLiteral("x"));
    }
};

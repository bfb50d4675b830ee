#pragma once
#include "toolframe/ToolWindow.h"

class TraverseAdjustmentWindow : public ToolWindow {
    Q_OBJECT
public:
    TraverseAdjustmentWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

#pragma once
#include "toolframe/ToolWindow.h"

class ArbitraryCurveWindow : public ToolWindow {
    Q_OBJECT
public:
    ArbitraryCurveWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

#pragma once
#include "toolframe/ToolWindow.h"

class InverseCalcWindow : public ToolWindow {
    Q_OBJECT
public:
    InverseCalcWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

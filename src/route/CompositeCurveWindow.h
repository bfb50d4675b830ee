#pragma once
#include "toolframe/ToolWindow.h"

class CompositeCurveWindow : public ToolWindow {
    Q_OBJECT
public:
    CompositeCurveWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

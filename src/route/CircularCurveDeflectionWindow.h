#pragma once
#include "toolframe/ToolWindow.h"

class CircularCurveDeflectionWindow : public ToolWindow {
    Q_OBJECT
public:
    CircularCurveDeflectionWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

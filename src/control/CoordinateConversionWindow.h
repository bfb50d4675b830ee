#pragma once
#include "toolframe/ToolWindow.h"

class CoordinateConversionWindow : public ToolWindow {
    Q_OBJECT
public:
    CoordinateConversionWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

#pragma once
#include "toolframe/ToolWindow.h"

class StraightSectionWindow : public ToolWindow {
    Q_OBJECT
public:
    StraightSectionWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

#pragma once
#include "toolframe/ToolWindow.h"

class ZoneChangeWindow : public ToolWindow {
    Q_OBJECT
public:
    ZoneChangeWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

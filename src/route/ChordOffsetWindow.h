#pragma once
#include "toolframe/ToolWindow.h"

class ChordOffsetWindow : public ToolWindow {
    Q_OBJECT
public:
    ChordOffsetWindow(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated() override;
};

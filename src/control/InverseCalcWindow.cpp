#include "control/InverseCalcWindow.h"

InverseCalcWindow::InverseCalcWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::InverseCalc, state, ui, parent)
{
}

void InverseCalcWindow::OnCreated()
{
    ApplyCommonLayout();
}

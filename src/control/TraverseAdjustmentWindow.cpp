#include "control/TraverseAdjustmentWindow.h"

TraverseAdjustmentWindow::TraverseAdjustmentWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::TraverseAdjustment, state, ui, parent)
{
}

void TraverseAdjustmentWindow::OnCreated()
{
    ApplyCommonLayout();
}

#include "route/CompositeCurveWindow.h"

CompositeCurveWindow::CompositeCurveWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::CompositeCurve, state, ui, parent)
{
}

void CompositeCurveWindow::OnCreated()
{
    ApplyCommonLayout();
}

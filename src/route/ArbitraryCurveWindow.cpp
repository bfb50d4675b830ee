#include "route/ArbitraryCurveWindow.h"

ArbitraryCurveWindow::ArbitraryCurveWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::ArbitraryCurve, state, ui, parent)
{
}

void ArbitraryCurveWindow::OnCreated()
{
    ApplyCommonLayout();
}

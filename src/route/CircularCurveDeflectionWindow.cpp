#include "route/CircularCurveDeflectionWindow.h"

CircularCurveDeflectionWindow::CircularCurveDeflectionWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::CircularCurveDeflection, state, ui, parent)
{
}

void CircularCurveDeflectionWindow::OnCreated()
{
    ApplyCommonLayout();
}

#include "control/CoordinateConversionWindow.h"

CoordinateConversionWindow::CoordinateConversionWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::CoordinateConversion, state, ui, parent)
{
}

void CoordinateConversionWindow::OnCreated()
{
    ApplyCommonLayout();
}

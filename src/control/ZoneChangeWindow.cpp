#include "control/ZoneChangeWindow.h"

ZoneChangeWindow::ZoneChangeWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::ZoneChange, state, ui, parent)
{
}

void ZoneChangeWindow::OnCreated()
{
    ApplyCommonLayout();
}

#include "route/StraightSectionWindow.h"

StraightSectionWindow::StraightSectionWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::StraightSection, state, ui, parent)
{
}

void StraightSectionWindow::OnCreated()
{
    ApplyCommonLayout();
}

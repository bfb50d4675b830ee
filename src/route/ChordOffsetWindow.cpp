#include "route/ChordOffsetWindow.h"

ChordOffsetWindow::ChordOffsetWindow(ProgramState& state, Ui& ui, QWidget* parent)
    : ToolWindow(WindowKind::ChordOffset, state, ui, parent)
{
}

void ChordOffsetWindow::OnCreated()
{
    ApplyCommonLayout();
}

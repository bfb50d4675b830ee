// The shared commands of the tool windows beyond files: edit, print, buttons,
// small dialogs and the demonstration video.
#include "toolframe/ToolWindow.h"

void ToolWindow::BindSharedCommands() {}

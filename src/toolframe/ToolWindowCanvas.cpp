// The shared canvas commands: plot, labels, wheel zoom, full screen, pictures.
#include "toolframe/ToolWindow.h"

void ToolWindow::BindCanvasCommands() {}

#pragma once
// Saving and loading a window's whole grid, and the unsaved-changes question.
// They work on the window's file state and a sheet, so the launcher can run
// the traverse window's check after that window has closed.

#include "platform/Ui.h"

class QWidget;
class Sheet;
struct WindowFileState;

// 1 when the user cancelled the save dialog, the save's progress or the
// question about a file changed on disk, otherwise 0 (also on failure). A
// cancelled save keeps the old file and the changed flag.
int SaveGridFileCommand(WindowFileState& file, const Sheet& sheet, Ui& ui, FileDialogSettings& dialog,
                        QWidget* parent);
// A cancelled load leaves the grid, the flag and the name as they were.
void LoadGridFileCommand(WindowFileState& file, Sheet& sheet, Ui& ui, QWidget* parent, const QString& name,
                         bool alertFirst);
// 1 when the pending action must be abandoned, 0 when it may go on.
int ConfirmDiscardChangesCommand(WindowFileState& file, const Sheet& sheet, Ui& ui, FileDialogSettings& dialog,
                                 QWidget* parent);

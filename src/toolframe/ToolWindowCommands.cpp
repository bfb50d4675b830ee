// The shared commands of the tool windows beyond files: edit, print, buttons,
// small dialogs and the demonstration video. Each window binds the commands
// its member row names; the handlers live beside this file.
#include "toolframe/ToolWindow.h"

#include "platform/Sheet.h"
#include "toolframe/AboutDialog.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/ProgramState.h"
#include "toolframe/SharedCommandTables.h"
#include "toolframe/TextSizeDialog.h"

// Registers each shared handler under its string name only where this kind's member row enables
// it. The three optional members count as enabled when they hold a value, which is what lets
// OnClearDataClicked, OnExitWindowClicked and OnFillDmsUnitSelected dereference them without a
// check. The two demo commands are bound for every kind.
void ToolWindow::BindSharedCommands()
{
    const SharedCommandMembers& m = SharedMembersOf(kind_);
    // The closure keeps both this and the member pointer, so a later call of the named command
    // runs that handler on this window.
    const auto bind = [this](bool present, const char* name, void (ToolWindow::*handler)()) {
        if (present)
            BindCommand(QString::fromUtf8(name), [this, handler] { (this->*handler)(); });
    };
    bind(m.gridCommands, "OnPrintSelected", &ToolWindow::OnPrintSelected);
    bind(m.gridCommands, "OnPrintPreviewSelected", &ToolWindow::OnPrintPreviewSelected);
    bind(m.gridCommands, "OnCopySelected", &ToolWindow::OnCopySelected);
    bind(m.gridCommands, "OnPasteSelected", &ToolWindow::OnPasteSelected);
    bind(m.clearContents, "OnClearContentsSelected", &ToolWindow::OnClearContentsSelected);
    bind(m.gridLines, "OnAddGridLinesSelected", &ToolWindow::OnAddGridLinesSelected);
    bind(m.gridLines, "OnRemoveGridLinesSelected", &ToolWindow::OnRemoveGridLinesSelected);
    bind(m.clearData.has_value(), "OnClearDataClicked", &ToolWindow::OnClearDataClicked);
    bind(m.exitDelay.has_value(), "OnExitWindowClicked", &ToolWindow::OnExitWindowClicked);
    bind(m.fillUnit.has_value(), "OnFillDmsUnitSelected", &ToolWindow::OnFillDmsUnitSelected);
    bind(m.about, "OnAboutSelected", &ToolWindow::OnAboutSelected);
    bind(m.textSize, "OnTextSizeSelected", &ToolWindow::OnTextSizeSelected);
    bind(m.rowAndClipboardCommands, "OnAddRowsSelected", &ToolWindow::OnAddRowsSelected);
    bind(m.rowAndClipboardCommands, "OnCopyToClipboardSelected", &ToolWindow::OnCopyToClipboardSelected);
    bind(m.rowAndClipboardCommands, "OnPasteFromClipboardSelected", &ToolWindow::OnPasteFromClipboardSelected);
    bind(true, "OnShowDemoSelected", &ToolWindow::OnShowDemoSelected);
    bind(true, "OnCloseDemoSelected", &ToolWindow::OnCloseDemoSelected);
}

void ToolWindow::OnClearDataClicked()
{
    const ClearDataMembers& m = *SharedMembersOf(kind_).clearData;
    ui_.PlaySound(m.sound);
    // A column count of 0 or less means the whole sheet width: with columns 0 on a 10-column
    // sheet, the block spans 10 columns. The third value is always the sheet's current row count.
    const int columns = m.columns > 0 ? m.columns : sheet_->ColumnCount();
    sheet_->ClearBlock({m.row, m.col, sheet_->RowCount(), columns});
}

void ToolWindow::OnExitWindowClicked()
{
    ui_.PlaySound(Sound::Click);
    // Only a positive delay pauses after the click sound; a delay of 0 or less destroys the window
    // at once.
    if (const int wait = *SharedMembersOf(kind_).exitDelay; wait > 0)
        ui_.Delay(wait);
    DestroyWindow();
}

void ToolWindow::OnFillDmsUnitSelected()
{
    const FillUnitMembers& m = *SharedMembersOf(kind_).fillUnit;
    if (m.sound)
        ui_.PlaySound(Sound::Click);
    // Both bounds are inclusive, so every cell from (row, col) to (lastRow, lastCol) is
    // overwritten with DmsTemplate.
    for (int r = m.cells.row; r <= m.cells.lastRow(); ++r)
        for (int c = m.cells.col; c <= m.cells.lastCol(); ++c)
            sheet_->SetText(r, c, DmsTemplate);
    // The red colour is applied once to the whole block, after every cell is filled.
    if (m.red)
        sheet_->SetTextColour(m.cells, ColourRed);
}

void ToolWindow::OnAboutSelected()
{
    ui_.PlaySound(Sound::Click);
    AboutDialog dialog(this);
    ui_.RunDialog(dialog);
}

void ToolWindow::OnTextSizeSelected()
{
    ui_.PlaySound(Sound::Click);
    TextSizeDialog dialog(state_, ui_, this);
    ui_.RunDialog(dialog);
}

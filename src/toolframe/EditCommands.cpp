// Grid edit and print commands of the tool windows.
#include "toolframe/ToolWindow.h"

#include "platform/Sheet.h"
#include "toolframe/AddRowsDialog.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/ProgramState.h"
#include "toolframe/SharedCommandTables.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>

namespace {
// More rows at once than a grid can sensibly hold are refused.
constexpr int MostRowsAdded = 10000;
constexpr SheetBlock StraightTitleRows{1, 1, 3, 10};

// The chord-offset figure on a page of its own, before the grid's set-up.
void PrintFigurePage(PagePrinter& printer, const QLabel* box)
{
    printer.Start();
    const QPixmap picture = box ? box->pixmap() : QPixmap();
    if (!picture.isNull() && box->width() > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
        const int height = static_cast<int>(1700.0 * box->height() / box->width());
        // The negated white: the figure's white background prints as it is.
        printer.DrawPicture(bytes, 100, 100, 1700, height, -16777215);
    }
    printer.End();
}
}  // namespace

void ToolWindow::OnPrintSelected()
{
    const PrintPreparation preparation = SharedMembersOf(kind_).print;
    switch (preparation) {
    case PrintPreparation::WholeSheetBlack:
        sheet_->SetTextColour({1, 1, sheet_->RowCount(), sheet_->ColumnCount()}, ColourBlack);
        break;
    case PrintPreparation::TitleRowsBlackThenRed:
        sheet_->SetTextColour(StraightTitleRows, ColourBlack);
        break;
    case PrintPreparation::FigureFirst:
        PrintFigurePage(ui_.Printer(), client_->findChild<QLabel*>(QStringLiteral("图片框1")));
        break;
    case PrintPreparation::ClickSound:
        ui_.PlaySound(Sound::Click);
        break;
    case PrintPreparation::None:
        break;
    }
    ui_.PrintSheet(this, *sheet_);
    if (preparation == PrintPreparation::TitleRowsBlackThenRed)
        sheet_->SetTextColour(StraightTitleRows, ColourRed);
}

void ToolWindow::OnPrintPreviewSelected()
{
    ui_.PreviewSheet(this, *sheet_);
}

void ToolWindow::OnCopySelected()
{
    if (SharedMembersOf(kind_).copySound)
        ui_.PlaySound(Sound::Click);
    sheet_->CopyBlock(sheet_->Selection());
}

void ToolWindow::OnPasteSelected()
{
    if (SharedMembersOf(kind_).copySound)
        ui_.PlaySound(Sound::Click);
    const SheetBlock at = sheet_->Selection();
    sheet_->PasteAt(at.row, at.col);
}

void ToolWindow::OnClearContentsSelected()
{
    sheet_->ClearBlock(sheet_->Selection());
}

void ToolWindow::OnAddGridLinesSelected()
{
    sheet_->AddBorders(sheet_->Selection(), BorderCodeAll);
}

void ToolWindow::OnRemoveGridLinesSelected()
{
    sheet_->RemoveBorders(sheet_->Selection(), BorderCodeAll);
}

void ToolWindow::OnAddRowsSelected()
{
    ui_.PlaySound(Sound::Click);
    AddRowsDialog dialog(state_, ui_, this);
    ui_.RunDialog(dialog);
    const int count = state_.AddRowsCount;
    if (count > MostRowsAdded) {
        ui_.Message(QStringLiteral("一次最多增加%1行").arg(MostRowsAdded), MessageCode::Ok, QStringLiteral("提示："));
        return;
    }
    sheet_->InsertRows(sheet_->RowCount() + 1, count);
    sheet_->AddBorders({2, 1, sheet_->RowCount() - 1, sheet_->ColumnCount()}, BorderCodeAll);
}

void ToolWindow::OnCopyToClipboardSelected()
{
    const SheetBlock at = sheet_->Selection();
    ui_.SetClipboardText(sheet_->Text(at.row, at.col));
}

void ToolWindow::OnPasteFromClipboardSelected()
{
    const SheetBlock at = sheet_->Selection();
    sheet_->SetText(at.row, at.col, ui_.ClipboardText());
}

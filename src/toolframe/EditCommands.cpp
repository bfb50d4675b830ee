// Grid edit and print commands of the tool windows.
#include "toolframe/ToolWindow.h"

#include "platform/Sheet.h"
#include "platform/SheetLimits.h"
#include "toolframe/AddRowsDialog.h"
#include "toolframe/CanvasFigure.h"
#include "toolframe/GridTemplate.h"
#include "toolframe/ProgramState.h"
#include "toolframe/SharedCommandTables.h"

#include <QBuffer>
#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace {
// More rows at once than a grid can sensibly hold are refused.
constexpr int MostRowsAdded = 10000;
constexpr SheetBlock StraightTitleRows{1, 1, 3, 10};

void WarnPasteRefused(Ui& ui, const QString& text)
{
    ui.PlaySound(Sound::Alert);
    ui.Message(text, MessageCode::Ok, QStringLiteral("提示"));
}

// The chord-offset figure on a page of its own, before the grid's set-up.
void PrintFigurePage(Ui& ui, const QLabel* box)
{
    PagePrinter& printer = ui.Printer();
    if (!printer.Start()) {
        WarnNoPrinter(ui);
        return;
    }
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
    // The black text is the page's only: a copy is printed, and the grid
    // keeps its red and blue whether the set-up is confirmed or cancelled.
    Sheet page(1, 1);
    page.Assign(*sheet_);
    switch (SharedMembersOf(kind_).print) {
    case PrintPreparation::WholeSheetBlack:
        page.SetTextColour({1, 1, page.RowCount(), page.ColumnCount()}, ColourBlack);
        break;
    case PrintPreparation::TitleRowsBlack:
        page.SetTextColour(StraightTitleRows, ColourBlack);
        break;
    case PrintPreparation::FigureFirst:
        PrintFigurePage(ui_, client_->findChild<QLabel*>(QStringLiteral("图片框1")));
        break;
    case PrintPreparation::ClickSound:
        ui_.PlaySound(Sound::Click);
        break;
    case PrintPreparation::None:
        break;
    }
    ui_.PrintSheet(this, page);
}

void ToolWindow::OnPrintPreviewSelected()
{
    ui_.PreviewSheet(this, *sheet_);
}

void ToolWindow::OnCopySelected()
{
    if (SharedMembersOf(kind_).copySound)
        ui_.PlaySound(Sound::Click);
    // The system clipboard, so rows travel to and from spreadsheets.
    ui_.SetClipboardText(sheet_->BlockText(sheet_->Selection()));
}

void ToolWindow::OnPasteSelected()
{
    if (SharedMembersOf(kind_).copySound)
        ui_.PlaySound(Sound::Click);
    const SheetBlock at = sheet_->Selection();
    const std::vector<QStringList> rows = Sheet::TextRows(ui_.ClipboardText());
    // A block that does not fit whole is not pasted in part.
    if (at.row - 1 + static_cast<qint64>(rows.size()) > SheetLimits::MaxRows) {
        WarnPasteRefused(ui_, QStringLiteral("粘贴的行数过多，表格最多 %1 行").arg(SheetLimits::MaxRows));
        return;
    }
    qsizetype columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    if (const qsizetype room = sheet_->ColumnCount() - at.col + 1; columns > room) {
        WarnPasteRefused(ui_, QStringLiteral("粘贴的列数过多，表格最多 %1 列：从第 %2 列起只能放下 %3 列，复制的有 %4 列")
                                  .arg(sheet_->ColumnCount())
                                  .arg(at.col)
                                  .arg(room)
                                  .arg(columns));
        return;
    }
    sheet_->PasteRows(at.row, at.col, rows);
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

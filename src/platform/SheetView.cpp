#include "platform/SheetView.h"

#include "platform/Sheet.h"

#include <QHeaderView>
#include <QMouseEvent>

SheetView::SheetView(Sheet* sheet, QWidget* parent) : QTableView(parent), sheet_(sheet)
{
    setModel(sheet_);
    connect(sheet_, &Sheet::LayoutValuesChanged, this, &SheetView::SyncLayout);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SheetView::SyncSelection);
    SyncLayout();
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit RightPressed(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

void SheetView::SyncSelection()
{
    const QModelIndexList picked = selectionModel()->selectedIndexes();
    if (picked.isEmpty())
        return;
    int top = picked.first().row(), bottom = top, left = picked.first().column(), right = left;
    for (const QModelIndex& i : picked) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    sheet_->SetSelection({top + 1, left + 1, bottom - top + 1, right - left + 1});
}

void SheetView::SyncLayout()
{
    clearSpans();
    for (const SheetBlock& m : sheet_->Merges())
        setSpan(m.row - 1, m.col - 1, m.rows, m.cols);
}

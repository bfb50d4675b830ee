#include "toolframe/FigureLayout.h"

#include "platform/SheetView.h"

#include <QLabel>
#include <QPixmap>
#include <algorithm>

namespace {
// A view not yet shown has not placed its headers and viewport; have it do so
// now, so the places read are those the window will show.
void LayOut(SheetView& view)
{
    QMetaObject::invokeMethod(&view, "updateGeometries", Qt::DirectConnection);
}

// A point of the viewport in the view's parent.
QPoint InParent(SheetView& view, QPoint at)
{
    return view.viewport()->mapTo(view.parentWidget(), at);
}
}  // namespace

int GridColumnRight(SheetView& view, int column)
{
    LayOut(view);
    return InParent(view, {view.columnViewportPosition(column - 1) + view.columnWidth(column - 1), 0}).x();
}

int GridCellsRight(SheetView& view)
{
    LayOut(view);
    return InParent(view, {view.viewport()->width(), 0}).x();
}

int GridRowBottom(SheetView& view, int row)
{
    LayOut(view);
    return InParent(view, {0, view.rowViewportPosition(row - 1) + view.rowHeight(row - 1)}).y();
}

QRect FitFigure(QRect wanted, int clearOf, int right)
{
    const int left = std::max(wanted.left(), clearOf);
    const int room = std::min(right - left, wanted.width());
    if (room < MinimumFigureWidth)
        return wanted;
    return {QPoint(left, wanted.top()), wanted.size().scaled(room, wanted.height(), Qt::KeepAspectRatio)};
}

void ShowFigure(QLabel& label, QRect box)
{
    label.setScaledContents(box.size() != label.pixmap().size());
    label.setGeometry(box);
}

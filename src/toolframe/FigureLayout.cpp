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

// A point x along the viewport's top edge, in the view's parent.
int InParent(SheetView& view, int x)
{
    return view.viewport()->mapTo(view.parentWidget(), QPoint(x, 0)).x();
}
}  // namespace

int GridColumnRight(SheetView& view, int column)
{
    LayOut(view);
    return InParent(view, view.columnViewportPosition(column - 1) + view.columnWidth(column - 1));
}

int GridCellsRight(SheetView& view)
{
    LayOut(view);
    return InParent(view, view.viewport()->width());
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

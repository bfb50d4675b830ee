#include "platform/SheetView.h"

#include "platform/Sheet.h"
#include "platform/SheetPainting.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace {
bool IsEnter(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsMovementKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}

// A cell holds data when it has text, or lies in a merge whose first cell has.
bool Used(const Sheet& sheet, int row, int col)
{
    if (const SheetBlock* m = sheet.MergeAt(row, col)) {
        row = m->row;
        col = m->col;
    }
    return !sheet.TextStart(row, col, 1).isEmpty();
}

struct Cell {
    int row, col;
};

// Where Ctrl+arrow goes from a cell: along a run of filled cells to its last
// one; from an empty cell or the end of a run, across empty cells to the
// next filled one; else to the sheet's edge.
Cell DataEdge(const Sheet& sheet, Cell from, int dRow, int dCol)
{
    // A merge is left from its far side.
    if (const SheetBlock* m = sheet.MergeAt(from.row, from.col))
        from = {dRow > 0 ? m->lastRow() : m->row, dCol > 0 ? m->lastCol() : m->col};
    const auto inside = [&](Cell c) {
        return c.row >= 1 && c.row <= sheet.RowCount() && c.col >= 1 && c.col <= sheet.ColumnCount();
    };
    const auto next = [&](Cell c) { return Cell{c.row + dRow, c.col + dCol}; };
    if (!inside(next(from)))
        return from;
    const bool inRun = Used(sheet, from.row, from.col) && Used(sheet, next(from).row, next(from).col);
    Cell at = next(from);
    while (inside(next(at)) && (inRun ? Used(sheet, next(at).row, next(at).col) : !Used(sheet, at.row, at.col)))
        at = next(at);
    return at;
}

// Whether any of count cells from a cell on, a step (dRow, dCol) apart, holds data.
bool AnyUsed(const Sheet& sheet, Cell from, int dRow, int dCol, int count)
{
    for (int i = 0; i < count; ++i)
        if (Used(sheet, from.row + i * dRow, from.col + i * dCol))
            return true;
    return false;
}

// Ctrl+End's cell: the last row and the last column that hold data.
Cell LastUsedCell(const Sheet& sheet)
{
    int row = sheet.RowCount();
    while (row > 1 && !AnyUsed(sheet, {row, 1}, 0, 1, sheet.ColumnCount()))
        --row;
    int col = sheet.ColumnCount();
    while (col > 1 && !AnyUsed(sheet, {1, col}, 1, 0, row))
        --col;
    return {row, col};
}

// Draws each cell (or merged block) from the sheet's presentation values;
// only the visible cells are ever painted, whatever the row count.
class SheetCellDelegate : public QStyledItemDelegate {
public:
    SheetCellDelegate(const Sheet& sheet, QObject* parent) : QStyledItemDelegate(parent), sheet_(sheet) {}

    // Enter in an editor: the view commits the edit and moves on.
    std::function<void(QWidget* editor)> enterPressed;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const SheetBlock area = AreaOf(sheet_, index.row() + 1, index.column() + 1);
        painter->fillRect(option.rect, option.palette.base());
        PaintSheetArea(*painter, option.rect, sheet_, area, option.font);
        if (option.state & QStyle::State_Selected) {
            QColor shade = option.palette.highlight().color();
            shade.setAlpha(70);
            painter->fillRect(option.rect, shade);
        }
        // The current cell is framed, as a spreadsheet marks where typing goes.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (view && view->currentIndex() == index) {
            painter->save();
            painter->setPen(QPen(option.palette.highlight().color().darker(150), CurrentFrameWidth));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
    }

    static constexpr int CurrentFrameWidth = 2;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->setFont(CellFont(sheet_.Style(index.row() + 1, index.column() + 1), option.font));
        editor_ = editor;
        return editor;
    }

    // The cell editor open now, if any (the view opens one at a time).
    QWidget* OpenEditor() const { return editor_; }

protected:
    // Enter commits at once: left to the toolkit's queued commit, keys typed
    // right after it would still go into this editor.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && enterPressed && event->type() == QEvent::KeyPress &&
            IsEnter(*static_cast<QKeyEvent*>(event))) {
            enterPressed(editor);
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    const Sheet& sheet_;
    mutable QPointer<QWidget> editor_;
};
}  // namespace

SheetView::SheetView(Sheet* sheet, QWidget* parent) : QTableView(parent), sheet_(sheet)
{
    setModel(sheet_);
    auto* delegate = new SheetCellDelegate(*sheet_, this);
    delegate->enterPressed = [this](QWidget*) {
        CommitEdit();
        MoveToCellBelow();
    };
    setItemDelegate(delegate);
    // The sheet's own border lines replace the view's grid.
    setShowGrid(false);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(SheetLook::DefaultColumnWidth);
    verticalHeader()->setDefaultSectionSize(SheetLook::DefaultRowHeight);
    connect(sheet_, &Sheet::MergesChanged, this, &SheetView::SyncSpans);
    connect(sheet_, &Sheet::SizesChanged, this, &SheetView::SyncSizes);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &SheetView::SyncSelection);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &SheetView::SyncSpansIfScrolled);
    // Whole rows of scroll range would overshoot the hidden part; pixels match it.
    setVerticalScrollMode(ScrollPerPixel);
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    SyncSpans();
    SyncSizes();
}

void SheetView::CommitEdit()
{
    const auto* delegate = dynamic_cast<const SheetCellDelegate*>(itemDelegate());
    QWidget* editor = delegate ? delegate->OpenEditor() : nullptr;
    if (state() != EditingState || !editor)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void SheetView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || HiddenHeight() == 0)
        return;
    // Lift the cell out of the part of the viewport below the parent's edge,
    // but never past its own top.
    const QRect cell = visualRect(index);
    const int below = cell.bottom() + 1 - VisibleViewportHeight();
    if (below > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + std::min(below, std::max(0, cell.top())));
}

QModelIndex SheetView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!(modifiers & Qt::ControlModifier) || !current.isValid())
        return QTableView::moveCursor(action, modifiers);
    const Cell from{current.row() + 1, current.column() + 1};
    Cell to;
    switch (action) {
    case MoveUp: to = DataEdge(*sheet_, from, -1, 0); break;
    case MoveDown: to = DataEdge(*sheet_, from, 1, 0); break;
    case MoveLeft: to = DataEdge(*sheet_, from, 0, -1); break;
    case MoveRight: to = DataEdge(*sheet_, from, 0, 1); break;
    case MoveHome: to = {1, 1}; break;
    case MoveEnd: to = LastUsedCell(*sheet_); break;
    default: return QTableView::moveCursor(action, modifiers);
    }
    return MergeStart(to.row, to.col);
}

// The index that stands for a cell: the first cell of its merge, if any.
QModelIndex SheetView::MergeStart(int row, int col) const
{
    if (const SheetBlock* m = sheet_->MergeAt(row, col)) {
        row = m->row;
        col = m->col;
    }
    return model()->index(row - 1, col - 1);
}

QItemSelectionModel::SelectionFlags SheetView::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Ctrl with a movement key jumps; the selection still goes with the
    // cursor (or, with Shift, extends), never left behind.
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) && IsMovementKey(key->key())) {
            const QKeyEvent plain(QEvent::KeyPress, key->key(), key->modifiers() & ~Qt::ControlModifier);
            return QTableView::selectionCommand(index, &plain);
        }
    }
    return QTableView::selectionCommand(index, event);
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit RightPressed(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    if (IsEnter(*event)) {
        MoveToCellBelow();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        sheet_->ClearBlock(sheet_->Selection());
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetView::MoveToCellBelow()
{
    const QModelIndex below = moveCursor(MoveDown, Qt::NoModifier);
    if (!below.isValid() || below == currentIndex())
        return;
    setCurrentIndex(below);
    scrollTo(below);
}

void SheetView::moveEvent(QMoveEvent* event)
{
    QTableView::moveEvent(event);
    updateGeometries();
}

bool SheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        updateGeometries();
    return QTableView::eventFilter(watched, event);
}

void SheetView::updateGeometries()
{
    QTableView::updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    bar->setMaximum(bar->maximum() + HiddenHeight());
}

// How far the view reaches below its parent's lower edge.
int SheetView::HiddenHeight() const
{
    if (!parentWidget())
        return 0;
    return std::max(0, geometry().bottom() - parentWidget()->height() + 1);
}

// The viewport rows that lie above the parent's lower edge.
int SheetView::VisibleViewportHeight() const
{
    if (!parentWidget())
        return viewport()->height();
    const int top = viewport()->mapTo(parentWidget(), QPoint()).y();
    return std::clamp(parentWidget()->height() - top, 0, viewport()->height());
}

void SheetView::SyncSelection()
{
    // The ranges, not every index: Shift+Ctrl+End may select a whole table.
    const QItemSelection picked = selectionModel()->selection();
    if (picked.isEmpty())
        return;
    int top = picked.first().top(), bottom = top, left = picked.first().left(), right = left;
    for (const QItemSelectionRange& range : picked) {
        top = std::min(top, range.top());
        bottom = std::max(bottom, range.bottom());
        left = std::min(left, range.left());
        right = std::max(right, range.right());
    }
    sheet_->SetSelection({top + 1, left + 1, bottom - top + 1, right - left + 1});
}

void SheetView::paintEvent(QPaintEvent* event)
{
    SyncSpansIfScrolled();
    QTableView::paintEvent(event);
}

SheetView::RowRange SheetView::ShownRows() const
{
    const int first = std::max(rowAt(0), 0);
    // No row at the bottom edge: the rows end above it.
    const int last = rowAt(std::max(viewport()->height() - 1, 0));
    return {first, last < 0 ? sheet_->RowCount() - 1 : last};
}

// Sets the spans of the merges that reach into the shown rows or a screen's
// worth (at least SpanMargin rows) above and below them, so that moving the
// cursor by a page or scrolling a little finds them already set.
void SheetView::SyncSpans()
{
    constexpr int SpanMargin = 32;
    clearSpans();
    const RowRange shown = ShownRows();
    const int margin = std::max(shown.last - shown.first + 1, SpanMargin);
    spanRows_ = {std::max(shown.first - margin, 0), std::min(shown.last + margin, sheet_->RowCount() - 1)};
    if (sheet_->Merges().isEmpty())
        return;
    for (int r = spanRows_.first + 1; r <= spanRows_.last + 1; ++r)
        for (int c = 1; c <= sheet_->ColumnCount(); ++c) {
            const SheetBlock* m = sheet_->MergeAt(r, c);
            if (!m)
                continue;
            // Each merge once: in its own first row, or the first row here.
            if (m->row == r || r == spanRows_.first + 1)
                setSpan(m->row - 1, m->col - 1, m->rows, m->cols);
            c = m->lastCol();
        }
}

void SheetView::SyncSpansIfScrolled()
{
    const RowRange shown = ShownRows();
    if (shown.first >= spanRows_.first && shown.last <= spanRows_.last)
        return;
    SyncSpans();
    // A jump past the set spans (Ctrl+End) may have put the cursor in a
    // merge away from its first cell, where typing would go unseen.
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    if (const SheetBlock* m = sheet_->MergeAt(current.row() + 1, current.column() + 1);
        m && (m->row != current.row() + 1 || m->col != current.column() + 1))
        selectionModel()->setCurrentIndex(model()->index(m->row - 1, m->col - 1), QItemSelectionModel::NoUpdate);
}

namespace {
// A shown header works out every section's place again after each resize;
// with its updates off that happens once, when they are turned back on.
void SyncSections(QHeaderView& header, int count, const Sheet& sheet, int (*pixels)(const Sheet&, int))
{
    const bool updates = header.updatesEnabled();
    header.setUpdatesEnabled(false);
    for (int i = 1; i <= count; ++i)
        if (const int size = pixels(sheet, i); header.sectionSize(i - 1) != size)
            header.resizeSection(i - 1, size);
    header.setUpdatesEnabled(updates);
}
}  // namespace

void SheetView::SyncSizes()
{
    SyncSections(*verticalHeader(), sheet_->RowCount(), *sheet_, RowHeightPixels);
    SyncSections(*horizontalHeader(), sheet_->ColumnCount(), *sheet_, ColumnWidthPixels);
}

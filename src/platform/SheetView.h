#pragma once
// The grid control ("表格1"): shows a Sheet with its presentation values and
// edits cells in place. Its right press is handed to the window. Enter ends
// an edit and moves to the cell below, Tab to the right; Delete empties the
// selected cells. The keys move as a spreadsheet's do: the selection goes with
// the cursor (Shift extends it), Ctrl+arrow to the edge of the data block,
// Ctrl+Home to the first cell, Ctrl+End to the last used one, and the current
// cell is framed, so what is typed, deleted or pasted lands where it shows.
// The tool windows place it reaching below their lower edge, so the vertical
// range is stretched by that hidden height to let every row reach the visible part.

#include <QTableView>

class Sheet;

class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(Sheet* sheet, QWidget* parent = nullptr);

    // Ends an edit in progress and keeps what was typed, as Enter does but
    // without moving on; nothing happens when no cell is being edited.
    void CommitEdit();

    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    void RightPressed(QPoint globalPosition);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Rows of the view, counted from 0.
    struct RowRange {
        int first = 0;
        int last = -1;
    };

    void MoveToCellBelow();
    QModelIndex MergeStart(int row, int col) const;
    void SyncSelection();
    void SyncSpans();
    void SyncSpansIfScrolled();
    RowRange ShownRows() const;
    void SyncSizes();
    int HiddenHeight() const;
    int VisibleViewportHeight() const;

    Sheet* sheet_;
    // The rows whose merges are set as the view's spans: only those around
    // the shown rows, as a span costs the view more than a merge the sheet.
    RowRange spanRows_;
};

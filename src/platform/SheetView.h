#pragma once
// The grid control ("表格1"): shows a Sheet with its presentation values and
// edits cells in place. Its right press is handed to the window.

#include <QTableView>

class Sheet;

class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(Sheet* sheet, QWidget* parent = nullptr);

    Sheet* SheetModel() const { return sheet_; }

signals:
    void RightPressed(QPoint globalPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SyncSelection();
    void SyncLayout();

    Sheet* sheet_;
};

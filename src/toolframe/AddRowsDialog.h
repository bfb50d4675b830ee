#pragma once
// Asks how many rows to append to the arbitrary-alignment grid.

#include <QDialog>

class QLineEdit;
class Ui;
struct ProgramState;

class AddRowsDialog : public QDialog {
    Q_OBJECT
public:
    AddRowsDialog(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnCreated();
    void OnOkClicked();

private:
    ProgramState& state_;
    Ui& ui_;
    QLineEdit* edit_;
};

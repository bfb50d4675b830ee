#pragma once
// Sets the height of the texts sent to the drawing program.

#include <QDialog>

class QLineEdit;
class Ui;
struct ProgramState;

class TextSizeDialog : public QDialog {
    Q_OBJECT
public:
    TextSizeDialog(ProgramState& state, Ui& ui, QWidget* parent = nullptr);

    void OnOkClicked();

private:
    ProgramState& state_;
    Ui& ui_;
    QLineEdit* edit_;
};

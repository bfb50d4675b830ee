/*
 * Asks for a row count in one edit box and, on confirm, stores it in ProgramState's AddRowsCount
 * for the caller to read once the dialog closes. The constructor lays out the controls, makes the
 * button the default and then calls OnCreated, which puts the focus in the edit box.
 */
#include "toolframe/AddRowsDialog.h"

#include "platform/Numbers.h"
#include "platform/Ui.h"
#include "toolframe/ProgramState.h"
#include "toolframe/SmallDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

AddRowsDialog::AddRowsDialog(ProgramState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), edit_(new QLineEdit(this))
{
    PlaceDialog(*this, QStringLiteral("增加表格的行数"), 321, 182);
    PlaceControl(new QLabel(QStringLiteral("增加表格行数"), this), QStringLiteral("标签1"), {16, 24, 104, 40});
    PlaceControl(edit_, QStringLiteral("编辑框1"), {120, 24, 88, 40});
    PlaceControl(new QLabel(QStringLiteral("行"), this), QStringLiteral("标签2"), {208, 24, 32, 40});
    auto* ok = new QPushButton(QStringLiteral("确  定"), this);
    PlaceControl(ok, QStringLiteral("确定"), {88, 80, 136, 48});
    // Enter in the edit box confirms, as the button does.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AddRowsDialog::OnOkClicked);
    OnCreated();
}

void AddRowsDialog::OnCreated()
{
    edit_->setFocus();
}

void AddRowsDialog::OnOkClicked()
{
    ui_.PlaySound(Sound::Click);
    // Written before accept(), so the count is already in the state when the modal dialog returns
    // to whoever opened it.
    state_.AddRowsCount = TruncateToInt(CellNumber(edit_->text()));
    accept();
}

#include "toolframe/TextSizeDialog.h"

#include "platform/Numbers.h"
#include "platform/Ui.h"
#include "toolframe/ProgramState.h"
#include "toolframe/SmallDialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TextSizeDialog::TextSizeDialog(ProgramState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui), edit_(new QLineEdit(QStringLiteral("2"), this))
{
    PlaceDialog(*this, QStringLiteral("文字大小修改"), 380, 250);
    PlaceControl(edit_, QStringLiteral("编辑框1"), {104, 64, 80, 32});
    PlaceControl(new QLabel(QStringLiteral("号字"), this), QStringLiteral("标签1"), {200, 64, 48, 32});
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    PlaceControl(ok, QStringLiteral("按钮1"), {248, 144, 80, 32});
    // Enter in the edit box confirms, as the button does.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TextSizeDialog::OnOkClicked);
}

// A height of zero or less would make every text vanish from the drawings:
// it is refused and the dialog stays open with the height unchanged.
void TextSizeDialog::OnOkClicked()
{
    ui_.PlaySound(Sound::Click);
    const double height = CellNumber(edit_->text());
    if (!(height > 0)) {
        ui_.PlaySound(Sound::Alert);
        ui_.Message(QStringLiteral("文字大小必须大于0，请重新输入！"), MessageCode::Ok, QStringLiteral("提示:数据错误"));
        edit_->selectAll();
        return;
    }
    state_.DrawingTextHeight = height;
    accept();
}

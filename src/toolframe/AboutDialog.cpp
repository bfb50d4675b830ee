/*
 * Builds the fixed-size about dialog: a word-wrapped label describing the program's surveying
 * calculations, placed above a single close button that accepts the dialog.
 */
#include "toolframe/AboutDialog.h"

#include "toolframe/SmallDialogs.h"

#include <QLabel>
#include <QPushButton>

namespace {
const char* const AboutText =
    "岚禾公路测量软件\n\n"
    "为公路施工测量人员编写的计算工具：导线平差、坐标正反算、坐标系转换、换带计算，"
    "直线段、任意曲线、综合曲线与圆曲线的中边桩坐标和放样数据计算，"
    "计算结果写回表格，图形可在画板显示、打印，也可送到CAD中绘制。";
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    PlaceDialog(*this, QStringLiteral("岚禾公路测量软件"), 465, 365);
    // AboutText is a plain char string holding UTF-8, so it is converted here and then wrapped
    // within the label's 304-wide box.
    auto* text = new QLabel(QString::fromUtf8(AboutText), this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceControl(text, QStringLiteral("标签1"), {80, 16, 304, 224});
    auto* close = new QPushButton(QStringLiteral("关 闭"), this);
    PlaceControl(close, QStringLiteral("按钮1"), {184, 264, 80, 32});
    connect(close, &QPushButton::clicked, this, &AboutDialog::OnCloseClicked);
}

void AboutDialog::OnCloseClicked()
{
    accept();
}

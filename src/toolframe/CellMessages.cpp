/*
 * Builds the text-and-caption messages for input cells that are unreadable or empty, filling the
 * row and column in through QString's %1 and %2 arguments.
 */
#include "toolframe/CellMessages.h"

CellMessage UnreadableAngleMessage(int row, int col)
{
    return {QStringLiteral("第%1行第%2列的角度看不懂啊，请按 度°分′秒″ 填写，例如 30°45′30″！！！").arg(row).arg(col),
            QStringLiteral("提示：角度填写有问题")};
}

CellMessage UnreadableNumberMessage(int row, int col)
{
    return {QStringLiteral("第%1行第%2列的数字看不懂啊，请填写数字，例如 1234.567！！！").arg(row).arg(col),
            QStringLiteral("提示：数字填写有问题")};
}

CellMessage EmptyCellMessage(int row, int col)
{
    return {QStringLiteral("第%1行第%2列还没有填写啊，请把已知数据填写完整！！！").arg(row).arg(col),
            QStringLiteral("提示：填写完整数据")};
}

QString ResultsOutOfRangeText()
{
    return QStringLiteral("数值太大，算出的桩号或坐标超出了计算范围：请检查已知数据");
}

CellMessage RowResultsOutOfRangeMessage(int row)
{
    // The row label is joined straight onto the shared out-of-range text, so both messages keep
    // the same wording.
    return {QStringLiteral("第%1行").arg(row) + ResultsOutOfRangeText(), QStringLiteral("提示")};
}

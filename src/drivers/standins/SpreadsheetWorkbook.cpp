#include "drivers/standins/SpreadsheetWorkbook.h"

std::optional<SpreadsheetCellRef> ParseCellAddress(QStringView address)
{
    qsizetype i = 0;
    int column = 0;
    for (; i < address.size(); ++i) {
        const char16_t c = address[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
        if (column > SpreadsheetMaxColumns)
            return std::nullopt;
    }
    int row = 0;
    for (qsizetype j = i; j < address.size(); ++j) {
        const char16_t c = address[j].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        row = row * 10 + (c - u'0');
        if (row > SpreadsheetMaxRows)
            return std::nullopt;
    }
    if (column == 0 || row == 0)
        return std::nullopt;
    return SpreadsheetCellRef{row, column};
}

QString SpreadsheetSheet::Text(int row, int column) const
{
    const auto found = cells.find({row, column});
    return found == cells.end() ? QString() : found->second;
}

bool SpreadsheetSheet::SetText(int row, int column, const QString& text)
{
    if (text.size() > SpreadsheetMaxTextLength)
        return false;
    if (text.isEmpty())
        cells.erase({row, column});
    else
        cells[{row, column}] = text;
    return true;
}

SpreadsheetWorkbook SpreadsheetWorkbook::New()
{
    SpreadsheetWorkbook workbook;
    workbook.sheets.push_back({QStringLiteral("Sheet1"), {}});
    return workbook;
}

SpreadsheetSheet* SpreadsheetWorkbook::ActiveSheet()
{
    if (activeSheet < 0 || activeSheet >= static_cast<int>(sheets.size()))
        return nullptr;
    return &sheets[activeSheet];
}

/*
 * Turns A1-style addresses into row and column, and keeps each sheet's cells in a vector sorted by
 * (row, column) that holds only cells with a text. Text, Block and SetText all find places through
 * the same binary search, so every change must keep that order; SetText keeps it by appending,
 * replacing, inserting or erasing in place.
 */
#include "drivers/standins/SpreadsheetWorkbook.h"

#include <QStringList>

#include <algorithm>

namespace {
// Letters build the column in base 26 with A as 1, so "AB" gives 1*26+2 = 28; the first non-letter
// starts the row, and every character after it must be a digit.
template <typename Text>
std::optional<SpreadsheetCellRef> ParsedAddress(const Text& address)
{
    std::size_t i = 0;
    int column = 0;
    for (; i < static_cast<std::size_t>(address.size()); ++i) {
        // Clearing bit 0x20 maps 'a'..'z' onto 'A'..'Z'; digits fall outside that range and end
        // the letters.
        const char16_t c = static_cast<char16_t>(address[i]) & ~char16_t(0x20);  // either case
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c - u'A' + 1);
        // Checking at each step keeps the running value far below int's range.
        if (column > SpreadsheetMaxColumns)
            return std::nullopt;
    }
    int row = 0;
    for (std::size_t j = i; j < static_cast<std::size_t>(address.size()); ++j) {
        const char16_t c = static_cast<char16_t>(address[j]);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        row = row * 10 + (c - u'0');
        if (row > SpreadsheetMaxRows)
            return std::nullopt;
    }
    // No letters, no digits, or row 0 as in "A0" gives nothing.
    if (column == 0 || row == 0)
        return std::nullopt;
    return SpreadsheetCellRef{row, column};
}
}  // namespace

std::optional<SpreadsheetCellRef> ParseCellAddress(QStringView address)
{
    // The UTF-16 view gives the shared loop the same char16_t units as the narrow overload.
    return ParsedAddress(std::u16string_view(address.utf16(), static_cast<std::size_t>(address.size())));
}

std::optional<SpreadsheetCellRef> ParseCellAddress(std::string_view address)
{
    return ParsedAddress(address);
}

namespace {
using CellKey = std::pair<int, int>;

auto FirstAtOrAfter(const SpreadsheetCells& cells, CellKey key)
{
    // Needs cells sorted by key; gives the first cell not before key, or end.
    return std::lower_bound(cells.begin(), cells.end(), key,
                            [](const SpreadsheetCells::value_type& cell, const CellKey& at) { return cell.first < at; });
}
}  // namespace

QString SpreadsheetSheet::Text(int row, int column) const
{
    const auto found = FirstAtOrAfter(cells, {row, column});
    return found != cells.end() && found->first == CellKey{row, column} ? found->second : QString();
}

// Texts are row-major: from B2 with 3 columns, the cell at row 3, column 4 lands at (3-2)*3 +
// (4-2) = 5. Cells of those rows left or right of the block are skipped.
std::vector<QString> SpreadsheetSheet::Block(SpreadsheetCellRef from, int rows, int columns) const
{
    std::vector<QString> texts(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    const int lastRow = from.row + rows - 1;
    for (auto cell = FirstAtOrAfter(cells, {from.row, from.column}); cell != cells.end() && cell->first.first <= lastRow;
         ++cell) {
        const int column = cell->first.second - from.column;
        if (column >= 0 && column < columns)
            texts[static_cast<std::size_t>(cell->first.first - from.row) * columns + column] = cell->second;
    }
    return texts;
}

bool SpreadsheetSheet::SetText(int row, int column, const QString& text)
{
    if (text.size() > SpreadsheetMaxTextLength)
        return false;
    const CellKey key{row, column};
    // A text after the last cell is appended without a search, so filling a sheet in order stays
    // linear.
    if (!text.isEmpty() && (cells.empty() || cells.back().first < key)) {
        cells.emplace_back(key, text);
        return true;
    }
    const auto found = cells.begin() + (FirstAtOrAfter(cells, key) - cells.cbegin());
    const bool held = found != cells.end() && found->first == key;
    if (text.isEmpty() && held)
        cells.erase(found);
    else if (held)
        found->second = text;
    else if (!text.isEmpty())
        cells.insert(found, {key, text});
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
    // Null when activeSheet is outside sheets, as in a workbook with none.
    if (activeSheet < 0 || activeSheet >= static_cast<int>(sheets.size()))
        return nullptr;
    return &sheets[activeSheet];
}

QString FormulasWithoutResultNotice(const SpreadsheetSheet& sheet)
{
    // The first few name the place to look; the count tells how many more.
    constexpr std::size_t Named = 10;
    const std::vector<SpreadsheetCellRef>& cells = sheet.formulasWithoutResult;
    if (cells.empty())
        return {};
    QStringList places;
    for (std::size_t i = 0; i < std::min(cells.size(), Named); ++i)
        places << QStringLiteral("第%1行第%2列").arg(cells[i].row).arg(cells[i].column);
    QString text = places.join(QStringLiteral("、"));
    // With 12 cells, ten are named and the total 12 follows, not the number left over.
    if (cells.size() > Named)
        text += QStringLiteral("等%1个单元格").arg(cells.size());
    const QString it = cells.size() == 1 ? QStringLiteral("它") : QStringLiteral("它们");
    return text + QStringLiteral("是公式，工作簿里没有%1的计算结果，请在表格程序里计算并保存后再读入").arg(it);
}

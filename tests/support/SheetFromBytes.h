#pragma once
// Drives a sheet through its own operations as a string of bytes dictates,
// with any values (extremes included): the way the round-trip fuzzer and
// test reach the sheets the program can hold.

#include "platform/Sheet.h"

#include <cstddef>
#include <cstdint>

class SheetBytes {
public:
    SheetBytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
    bool AtEnd() const { return p_ >= end_; }
    int Byte() { return p_ < end_ ? *p_++ : 0; }
    int Below(int n) { return Byte() % n; }
    // Any int: four bytes.
    int Int()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = v << 8 | static_cast<uint32_t>(Byte());
        return static_cast<int>(v);
    }
    // Up to 255 UTF-16 units of any value, lone surrogates included.
    QString Text()
    {
        QString text(Byte(), Qt::Uninitialized);
        for (QChar& unit : text)
            unit = QChar(static_cast<char16_t>(Byte() << 8 | Byte()));
        return text;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The first bytes give the size, the rest one operation each.
inline void RunSheetBytes(Sheet& sheet, SheetBytes& in)
{
    while (!in.AtEnd()) {
        const int op = in.Below(17);
        // A little past the last row and column, to write beyond them too.
        const int row = in.Below(sheet.RowCount() + 3);
        const int col = in.Below(sheet.ColumnCount() + 2);
        const SheetBlock block{row, col, 1 + in.Below(6), 1 + in.Below(6)};
        switch (op) {
        case 0: sheet.SetText(row, col, in.Text()); break;
        case 1: sheet.SetTextColour(block, in.Int()); break;
        case 2: sheet.SetBackColour(block, in.Int()); break;
        case 3: sheet.SetFontSize(block, in.Int()); break;
        case 4: sheet.SetTextStyle(block, in.Int()); break;
        case 5: sheet.SetAlignment(block, in.Int()); break;
        case 6: sheet.SetWordWrap(block, in.Byte() & 1); break;
        case 7: sheet.SetDataFormat(block, in.Int()); break;
        case 8: sheet.SetRowHeight(row, in.Int()); break;
        case 9: sheet.SetColumnWidth(col, in.Int()); break;
        case 10: sheet.Merge(block); break;
        case 11: sheet.Unmerge(row, col); break;
        case 12: sheet.InsertRows(row, in.Below(5)); break;
        case 13: sheet.AddBorders(block); break;
        case 14: sheet.RemoveBorders(block); break;
        case 15: sheet.ClearBlock(block); break;
        default:
            sheet.PasteRows(in.Below(sheet.RowCount() + 3), in.Below(sheet.ColumnCount() + 2),
                            Sheet::TextRows(sheet.BlockText(block)));
            break;
        }
    }
}

// Everything a grid file keeps: size, cells, merges, row heights, widths.
inline bool SameSheet(const Sheet& a, const Sheet& b)
{
    if (a.RowCount() != b.RowCount() || a.ColumnCount() != b.ColumnCount() || a.Merges() != b.Merges())
        return false;
    for (int r = 1; r <= a.RowCount(); ++r) {
        if (a.RowHeight(r) != b.RowHeight(r))
            return false;
        for (int c = 1; c <= a.ColumnCount(); ++c)
            if (!(a.Cell(r, c) == b.Cell(r, c)))
                return false;
    }
    for (int c = 1; c <= a.ColumnCount(); ++c)
        if (a.ColumnWidth(c) != b.ColumnWidth(c))
            return false;
    return true;
}

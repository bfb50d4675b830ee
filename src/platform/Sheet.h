#pragma once
// The data source behind a tool's grid: cell texts, presentation values,
// merges, borders and the selection. It is the model of SheetView and the
// only way tools reach their cells. Rows and columns are counted from 1.

#include "platform/LargeAllocator.h"

#include <QAbstractTableModel>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

// A block: first row, first column, number of rows, number of columns.
struct SheetBlock {
    int row = 1;
    int col = 1;
    int rows = 1;
    int cols = 1;
    int lastRow() const { return row + rows - 1; }
    int lastCol() const { return col + cols - 1; }
    bool contains(int r, int c) const { return r >= row && r <= lastRow() && c >= col && c <= lastCol(); }
    bool operator==(const SheetBlock&) const = default;
};

// Border edges of one cell; code 63 on a block sets every edge of every cell.
namespace BorderEdge {
constexpr int Left = 1, Top = 2, Right = 4, Bottom = 8;
constexpr int All = Left | Top | Right | Bottom;
}  // namespace BorderEdge
constexpr int BorderCodeAll = 63;

// Presentation values, in the grid's own units (see SheetView for rendering).
struct CellStyle {
    int textColour = 0;      // colour reference, blue-green-red
    int backColour = -1;     // colour reference, -1: none
    int fontSize = 0;        // 0: the grid's default
    int textStyle = 0;
    int alignment = 0;
    bool wordWrap = false;
    int dataFormat = 0;
    int borders = 0;         // BorderEdge bits
    bool operator==(const CellStyle&) const = default;
};

// Where a sheet built from a file keeps the texts it was built with until
// they are read: decoding and holding a string per cell would be most of the
// cost of opening a large file, and a screen shows only a few of its cells.
class SheetTextSource {
public:
    virtual ~SheetTextSource() = default;
    // The text held in the size bytes from at, up to its first length units.
    virtual QString Text(quint32 at, quint32 size, qsizetype length) const = 0;
};

// A cell's text: a string of its own, or a piece of its sheet's text source,
// decoded each time it is read.
class SheetText {
public:
    SheetText() = default;
    SheetText(QString text) : own_(std::move(text)) {}
    static SheetText InSource(quint32 at, quint32 size)
    {
        SheetText t;
        t.sourceAt_ = at;
        t.sourceSize_ = size;
        return t;
    }
    bool IsEmpty() const { return sourceSize_ == 0 && own_.isEmpty(); }
    QString Read(const SheetTextSource* source, qsizetype length = std::numeric_limits<qsizetype>::max()) const
    {
        if (sourceSize_ != 0 && source)
            return source->Text(sourceAt_, sourceSize_, length);
        return length < own_.size() ? own_.left(length) : own_;
    }

private:
    QString own_;
    quint32 sourceAt_ = 0;
    quint32 sourceSize_ = 0;  // 0: the text is own_
};

struct SheetCell {
    QString text;
    CellStyle style;
    bool operator==(const SheetCell&) const = default;
};

// A cell as its sheet keeps it.
struct StoredCell {
    SheetText text;
    CellStyle style;
};

// A sheet's cells, row by row.
using SheetCells = std::vector<StoredCell, LargeAllocator<StoredCell>>;

class Sheet : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int DefaultRowHeight = 0;   // 0: the view's default
    static constexpr int DefaultColumnWidth = 0;

    Sheet(int rows, int cols, QObject* parent = nullptr);
    // A sheet holding the given cells, row by row; they must number exactly
    // rows x cols of a size within the limits, otherwise the cells are
    // dropped and the sheet is as Sheet(rows, cols) makes it. Building a
    // large sheet from its cells spares building its empty cells first.
    // Texts in source are kept there until a cell is written.
    Sheet(int rows, int cols, SheetCells cells, std::shared_ptr<const SheetTextSource> source = nullptr,
          QObject* parent = nullptr);
    ~Sheet() override;

    // Holds back the signals of many text changes: while a batch is alive,
    // SetText, ClearBlock and PasteAt only note the cells they change, and
    // the end of the outermost batch emits one dataChanged over all of them
    // and one ContentsChanged (none when nothing changed).
    class UpdateBatch {
    public:
        explicit UpdateBatch(Sheet& sheet);
        ~UpdateBatch();
        UpdateBatch(const UpdateBatch&) = delete;
        UpdateBatch& operator=(const UpdateBatch&) = delete;

    private:
        Sheet& sheet_;
    };

    // Notes what every change replaces while it lives, so that a command
    // that fails part way (out of memory) can put the sheet back as it was:
    // texts, presentation values, sizes, merges, rows grown or inserted and
    // a whole sheet assigned. Rows that did not exist when it began cost no
    // note. Within an outer rollback an inner one notes nothing of its own.
    class Rollback {
    public:
        explicit Rollback(Sheet& sheet);
        // Keeps every change.
        ~Rollback();
        Rollback(const Rollback&) = delete;
        Rollback& operator=(const Rollback&) = delete;
        // Undoes every change since the rollback began and notes no more.
        // Allocates nothing but the merges' index.
        void Restore();

    private:
        Sheet& sheet_;
        bool owner_;
    };

    // One row height per row: cheaper to read than dividing the cell count.
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    int ColumnCount() const { return cols_; }

    // Reading outside the sheet gives the empty text.
    QString Text(int row, int col) const;
    // The first length units of the cell's text (all of a shorter one): a
    // screenful of a long text costs no more to read than a screenful.
    QString TextStart(int row, int col, qsizetype length) const;
    // Writing beyond the last row grows the sheet (new rows take the style of
    // the last row); a column outside the sheet, a row below 1 or beyond
    // MaxRowCount() is ignored.
    void SetText(int row, int col, QString text);

    // The most rows this sheet may have: SheetLimits::MaxRows, fewer for a
    // wide sheet (SheetLimits::MaxCells).
    int MaxRowCount() const;
    // Grows the sheet to that many rows (new rows take the style of the last
    // row); false, changing nothing, beyond MaxRowCount().
    bool GrowTo(int rows);
    // Takes the room for that many rows at once, so that growing to them a
    // part at a time moves no cell.
    void ReserveRows(int rows);
    // For work that rewrites many rows: a live rollback notes these rows at
    // once, and then only the first change of a cell with a text.
    void NoteRowTexts(int firstRow, int lastRow);
    // Inserts no more rows than MaxRowCount() leaves room for.
    void InsertRows(int atRow, int count);
    void ClearBlock(const SheetBlock& block);

    void SetTextColour(const SheetBlock& block, int colour);
    void SetBackColour(const SheetBlock& block, int colour);
    void SetFontSize(const SheetBlock& block, int size);
    void SetTextStyle(const SheetBlock& block, int style);
    void SetAlignment(const SheetBlock& block, int alignment);
    void SetWordWrap(const SheetBlock& block, bool wrap);
    void SetDataFormat(const SheetBlock& block, int format);
    void SetRowHeight(int row, int height);
    void SetColumnWidth(int col, int width);
    int RowHeight(int row) const;
    int ColumnWidth(int col) const;

    void Merge(const SheetBlock& block);
    // Undoes the merge that covers the cell, if any.
    void Unmerge(int row, int col);
    const QList<SheetBlock>& Merges() const { return merges_; }
    // The merge covering the cell, or null.
    const SheetBlock* MergeAt(int row, int col) const;
    // Replaces every merge at once; single cells are left out. Nothing
    // changes and false is returned when one leaves the sheet or two overlap.
    bool ReplaceMerges(QList<SheetBlock> merges);

    // code 63: all lines of the block.
    void AddBorders(const SheetBlock& block, int code = BorderCodeAll);
    void RemoveBorders(const SheetBlock& block, int code = BorderCodeAll);

    const CellStyle& Style(int row, int col) const;
    void SetCellStyle(int row, int col, const CellStyle& style);
    SheetCell Cell(int row, int col) const;

    SheetBlock Selection() const { return selection_; }
    void SetSelection(const SheetBlock& block);

    // Block copy and paste as text: rows of tab-separated cell texts, the
    // form the clipboard carries between programs and spreadsheets. A cell
    // holding a tab, a line break or a leading quote is quoted, its quotes
    // doubled, as spreadsheets write it.
    QString BlockText(const SheetBlock& block) const;
    // The rows of cell texts in such a text; a final line break ends the
    // last row rather than starting an empty one.
    static std::vector<QStringList> TextRows(const QString& text);
    // Writes the rows with their first cell at (row, col); cells beyond the
    // last column are dropped.
    void PasteRows(int row, int col, const std::vector<QStringList>& rows);

    // Replaces the whole sheet (size, cells, merges, sizes) with another's.
    void Assign(const Sheet& other);
    // The same, taking the other's values: it is only fit to be destroyed.
    void Assign(Sheet&& other);

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // Any change of cell texts (write, clear, insert, paste, load).
    void ContentsChanged();
    // Presentation values, merges or sizes changed.
    void LayoutValuesChanged();
    // Emitted besides LayoutValuesChanged when the merges, or the row
    // heights and column widths, changed.
    void MergesChanged();
    void SizesChanged();

private:
    int Index(int row, int col) const { return (row - 1) * cols_ + (col - 1); }
    bool Inside(int row, int col) const { return row >= 1 && row <= RowCount() && col >= 1 && col <= cols_; }
    SheetBlock Clip(const SheetBlock& block) const;
    template <typename F> void ForEachCell(const SheetBlock& block, F&& apply);
    void StyleChanged(const SheetBlock& block);
    void TextsChanged(const SheetBlock& block);
    void FlushTextChanges();
    void Take(Sheet&& other);
    void MoveMembersFrom(Sheet& other) noexcept;
    // Notes for a live rollback, each made before its change.
    struct Journal;
    void NoteText(int index);
    void NoteStyle(int index);
    void NoteGrowth(int oldRows);
    void NoteInsert(int atRow, int count);
    void NoteSize(bool row, int index, int old);
    void NoteMerges();
    void UndoJournal(Journal& journal);
    void IndexMerge(int index);
    void ReindexMerges();
    void EmitMergesChanged();

    int cols_;
    SheetCells cells_;
    std::shared_ptr<const SheetTextSource> textSource_;
    std::vector<int> rowHeights_;
    std::vector<int> colWidths_;
    QList<SheetBlock> merges_;
    // Per cell, the index in merges_ of the merge covering it, or -1; empty
    // while there are no merges. Finding a cell's merge must not scan them all.
    std::vector<int> mergeOf_;
    SheetBlock selection_;
    int batchDepth_ = 0;
    std::optional<SheetBlock> changedTexts_;  // cells changed since the last signal
    std::unique_ptr<Journal> journal_;        // while a rollback lives
};

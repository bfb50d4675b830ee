/*
 * Keeps a grid of cells in one row-major vector, with row heights, column widths, merged blocks
 * and a per-cell merge index, and serves it to Qt views as a QAbstractTableModel. The Sheet API
 * counts rows and columns from 1, the model from 0. While a Rollback owns a Journal, every change
 * first notes what it overwrites, so Restore can undo the lot newest first. Growth and inserts
 * reserve all memory, including what the views will need, before anything changes. Text changes
 * are merged into one bounding block and announced when no UpdateBatch is open.
 */
#include "platform/Sheet.h"

#include "platform/SheetLimits.h"

#include <QColor>
#include <algorithm>
#include <deque>
#include <new>
#include <utility>
#include <variant>

#include <sys/mman.h>

namespace {
// Style returns this by reference for cells outside the sheet, so it must be an object that lives
// as long as the program.
const CellStyle PlainStyle;

// The views that hear of new rows keep an item a row in their headers, and
// Qt's item views crash where an allocation of theirs fails. So the room
// they will want is asked for before they are told, and given back at once:
// a growth that cannot have it fails here, before anything changed. Mapped
// directly, so that the heap's own tuning never sees it.
void CheckRoomForViews(int rows)
{
    constexpr std::size_t BytesPerRow = 64;
    constexpr std::size_t Headroom = 4 * 1024 * 1024;
    // Growing by 1000 rows asks for 1000 × 64 + 4,194,304 = 4,258,304 bytes.
    const std::size_t bytes = static_cast<std::size_t>(rows) * BytesPerRow + Headroom;
    void* room = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    // Thrown like a failed vector allocation, so callers handle both the same way and nothing has
    // changed yet.
    if (room == MAP_FAILED)
        throw std::bad_alloc();
    ::munmap(room, bytes);
}

int Bounded(int value, int low, int high)
{
    return std::clamp(value, low, high);
}

// Presentation values as the sheet keeps them: within SheetLimits, so that
// every sheet's file can be read back.
CellStyle Bounded(CellStyle s)
{
    using namespace SheetLimits;
    s.textColour = Bounded(s.textColour, 0, MaxColour);
    // The background may be -1, the text colour only 0 or more.
    s.backColour = Bounded(s.backColour, -1, MaxColour);
    s.fontSize = Bounded(s.fontSize, 0, MaxStyleValue);
    s.textStyle = Bounded(s.textStyle, 0, MaxStyleValue);
    s.alignment = Bounded(s.alignment, 0, MaxStyleValue);
    s.dataFormat = Bounded(s.dataFormat, 0, MaxStyleValue);
    // Bits outside BorderEdge::All are dropped.
    s.borders &= BorderEdge::All;
    return s;
}

int ColumnsWithin(int cols)
{
    return Bounded(cols, 1, SheetLimits::MaxColumns);
}

int RowsWithin(int rows, int cols)
{
    // The row ceiling also keeps rows × cols within MaxCells; integer division rounds down so the
    // product never exceeds it, and cols is at least 1 here, so there is no division by zero.
    return Bounded(rows, 1, static_cast<int>(std::min<qint64>(SheetLimits::MaxRows, SheetLimits::MaxCells / cols)));
}

bool Overlap(const SheetBlock& a, const SheetBlock& b)
{
    // Edges are inclusive: two blocks overlap unless one lies wholly above, below, left or right
    // of the other.
    return !(a.lastRow() < b.row || a.row > b.lastRow() || a.lastCol() < b.col || a.col > b.lastCol());
}

// Room for `size` elements, growing as the vector itself would: a sheet
// grown row by row must not copy all its cells for every row.
template <typename Vector> void MakeRoom(Vector& v, std::size_t size)
{
    // Capacity 100 needing 101 reserves 200; needing 350 reserves 350. The doubling keeps
    // row-by-row growth amortised.
    if (v.capacity() < size)
        v.reserve(std::max(size, 2 * v.capacity()));
}
}  // namespace

// What each change replaced, undone newest first. A deque: noting never
// moves the notes already taken.
struct Sheet::Journal {
    struct Text {
        int index;
        SheetText old;
    };
    struct Style {
        int index;
        CellStyle old;
    };
    // Undone by cutting cells_ and rowHeights_ back to this many rows, which drops every change
    // made to the newer rows.
    struct Grown {
        int rows;  // the row count before
    };
    struct Inserted {
        int atRow;
        int count;
    };
    // `row` picks rowHeights_ over colWidths_; index counts from 0.
    struct Size {
        bool row;
        int index;
        int old;
    };
    struct Merges {
        QList<SheetBlock> old;
    };
    // The whole previous contents, moved into a heap-held sheet.
    struct Whole {
        std::unique_ptr<Sheet> old;
    };
    // Rows noted at once: per cell from `from` on, what its first change
    // since did. An empty cell is emptied again by the undo, a cell with a
    // text got a Text note of its own; later changes need no note.
    struct Texts {
        // Cell "x" changed to "a" and then to "b": its first change marks NotedAlone and pushes a
        // Text note holding "x"; the second finds it already marked and notes nothing.
        enum First : std::uint8_t { Unchanged, WasEmpty, NotedAlone };
        std::size_t from;
        std::vector<First> first;
    };
    // Undone in reverse order of noting.
    std::deque<std::variant<Text, Style, Grown, Inserted, Size, Merges, Whole, Texts>> changes;
    // Cells from this index on need no note: an undo of a growth already
    // noted drops them. No note is skipped after rows were inserted.
    std::size_t fresh;
    // The last Texts note, until rows are inserted.
    Texts* rows = nullptr;
};

Sheet::~Sheet() = default;

// Only the outermost Rollback creates and owns the journal; a nested one does nothing, so the
// outer Restore covers its changes too. `fresh` starts at the current cell count because later
// cells did not exist when noting began.
Sheet::Rollback::Rollback(Sheet& sheet) : sheet_(sheet), owner_(!sheet.journal_)
{
    if (!owner_)
        return;
    sheet_.journal_ = std::make_unique<Journal>();
    sheet_.journal_->fresh = sheet_.cells_.size();
}

Sheet::Rollback::~Rollback()
{
    // Destroying it without Restore keeps every change and drops the notes.
    if (owner_)
        sheet_.journal_.reset();
}

void Sheet::Rollback::Restore()
{
    if (!owner_ || !sheet_.journal_)
        return;
    // Nothing the undo does is noted itself.
    const std::unique_ptr<Journal> journal = std::move(sheet_.journal_);
    // A full reset, since undo may shrink or reshape rows in ways insert and remove signals would
    // not describe; the pending text block is dropped because the reset covers it.
    sheet_.beginResetModel();
    sheet_.changedTexts_.reset();
    sheet_.UndoJournal(*journal);
    sheet_.mergeOf_.clear();
    try {
        sheet_.ReindexMerges();
    } catch (const std::bad_alloc&) {
        // Without its index a merge is not drawn; every cell is still there.
        sheet_.mergeOf_.clear();
    }
    sheet_.endResetModel();
    emit sheet_.ContentsChanged();
    emit sheet_.MergesChanged();
    emit sheet_.SizesChanged();
    emit sheet_.LayoutValuesChanged();
}

void Sheet::UndoJournal(Journal& journal)
{
    struct Undo {
        Sheet& s;
        // The old text is moved out of the note; the journal is thrown away after the undo.
        void operator()(Journal::Text& c) const { s.cells_[c.index].text = std::move(c.old); }
        void operator()(const Journal::Style& c) const { s.cells_[c.index].style = c.old; }
        void operator()(const Journal::Grown& c) const
        {
            // mergeOf_ is left for Restore, which rebuilds it from merges_ afterwards.
            s.cells_.resize(static_cast<std::size_t>(c.rows) * s.cols_);
            s.rowHeights_.resize(c.rows);
        }
        void operator()(const Journal::Inserted& c) const
        {
            // Removes exactly `count` whole rows, and moves the merges below them back up by the
            // same amount.
            s.cells_.erase(s.cells_.begin() + s.Index(c.atRow, 1), s.cells_.begin() + s.Index(c.atRow + c.count, 1));
            s.rowHeights_.erase(s.rowHeights_.begin() + (c.atRow - 1), s.rowHeights_.begin() + (c.atRow - 1 + c.count));
            for (SheetBlock& m : s.merges_)
                if (m.row >= c.atRow + c.count)
                    m.row -= c.count;
        }
        void operator()(const Journal::Size& c) const { (c.row ? s.rowHeights_ : s.colWidths_)[c.index] = c.old; }
        void operator()(Journal::Merges& c) const { s.merges_ = std::move(c.old); }
        void operator()(Journal::Whole& c) const { s.MoveMembersFrom(*c.old); }
        // Only WasEmpty cells need work here: NotedAlone cells have their own Text note, Unchanged
        // cells were never touched.
        void operator()(const Journal::Texts& c) const
        {
            for (std::size_t i = 0; i < c.first.size(); ++i)
                if (c.first[i] == Journal::Texts::WasEmpty)
                    s.cells_[c.from + i].text = SheetText();
        }
    };
    // Newest first, so each note puts back the value and layout that were there just before its
    // own change.
    for (auto it = journal.changes.rbegin(); it != journal.changes.rend(); ++it)
        std::visit(Undo{*this}, *it);
}

void Sheet::NoteText(int index)
{
    if (!journal_)
        return;
    const auto at = static_cast<std::size_t>(index);
    // A cell at or past `fresh` is removed again by a Grown undo, so its old text never matters.
    if (at >= journal_->fresh)
        return;
    // Inside a Texts range only a cell's first change counts. An empty cell set to "a" and then
    // "b" is marked WasEmpty and gets no note; the undo clears it.
    if (Journal::Texts* rows = journal_->rows; rows && at >= rows->from && at - rows->from < rows->first.size()) {
        Journal::Texts::First& first = rows->first[at - rows->from];
        if (first != Journal::Texts::Unchanged)
            return;
        first = cells_[index].text.IsEmpty() ? Journal::Texts::WasEmpty : Journal::Texts::NotedAlone;
        if (first == Journal::Texts::WasEmpty)
            return;
    }
    // Reached for cells outside the range and for the first change of a non-empty cell inside it.
    journal_->changes.push_back(Journal::Text{index, cells_[index].text});
}

void Sheet::NoteRowTexts(int firstRow, int lastRow)
{
    if (!journal_)
        return;
    // With 10 columns, rows 3 to 5 cover indices 20 up to min(50, fresh).
    const std::size_t from = static_cast<std::size_t>(std::max(firstRow, 1) - 1) * cols_;
    const std::size_t to = std::min(static_cast<std::size_t>(std::min(lastRow, RowCount())) * cols_, journal_->fresh);
    if (from >= to)
        return;
    journal_->changes.push_back(Journal::Texts{from, std::vector(to - from, Journal::Texts::Unchanged)});
    // A deque's elements stay where they are as it grows.
    journal_->rows = &std::get<Journal::Texts>(journal_->changes.back());
}

void Sheet::NoteStyle(int index)
{
    // No deduplication: each change pushes a note, and undoing newest first leaves the oldest
    // value in place.
    if (journal_ && static_cast<std::size_t>(index) < journal_->fresh)
        journal_->changes.push_back(Journal::Style{index, cells_[index].style});
}

void Sheet::NoteGrowth(int oldRows)
{
    const std::size_t cells = static_cast<std::size_t>(oldRows) * cols_;
    // With 10 columns, growing 10→20 rows notes Grown{10} and fresh stays 100; a later 20→30 has
    // 200 > 100, needs no note, and the first undo already cuts back to 10 rows.
    if (!journal_ || cells > journal_->fresh)
        return;
    journal_->changes.push_back(Journal::Grown{oldRows});
    journal_->fresh = cells;
}

void Sheet::NoteInsert(int atRow, int count)
{
    if (!journal_)
        return;
    journal_->changes.push_back(Journal::Inserted{atRow, count});
    // After an insert, indices no longer tell old cells from new, so every later change is noted,
    // and the row range is forgotten.
    journal_->fresh = std::numeric_limits<std::size_t>::max();
    journal_->rows = nullptr;
}

void Sheet::NoteSize(bool row, int index, int old)
{
    // Column sizes are always noted; row sizes only for rows whose first cell lies below `fresh`.
    if (journal_ && (!row || static_cast<std::size_t>(index) * cols_ < journal_->fresh))
        journal_->changes.push_back(Journal::Size{row, index, old});
}

void Sheet::NoteMerges()
{
    if (journal_)
        journal_->changes.push_back(Journal::Merges{merges_});
}

// The requested size is clamped: a 0×0 request gives a 1×1 sheet, and rows follow RowsWithin for
// the clamped column count.
Sheet::Sheet(int rows, int cols, QObject* parent)
    : QAbstractTableModel(parent),
      cols_(ColumnsWithin(cols)),
      cells_(static_cast<size_t>(RowsWithin(rows, cols_)) * cols_),
      rowHeights_(RowsWithin(rows, cols_), DefaultRowHeight),
      colWidths_(cols_, DefaultColumnWidth)
{
}

Sheet::Sheet(int rows, int cols, SheetCells cells, std::shared_ptr<const SheetTextSource> source, QObject* parent)
    : QAbstractTableModel(parent), cols_(ColumnsWithin(cols)), rowHeights_(RowsWithin(rows, cols_), DefaultRowHeight),
      colWidths_(cols_, DefaultColumnWidth)
{
    // The given cells are kept only when nothing was clamped and their count is exactly rows ×
    // cols (5 × 3 needs 15); otherwise the sheet starts blank and the text source is not used.
    const bool fits = cols == cols_ && rows == RowCount() && cells.size() == static_cast<size_t>(rows) * cols;
    if (fits) {
        // Styles are still bounded, so read-in values outside SheetLimits are pulled into range.
        for (StoredCell& cell : cells)
            cell.style = Bounded(cell.style);
        textSource_ = std::move(source);
    }
    cells_ = fits ? std::move(cells) : SheetCells(static_cast<size_t>(RowCount()) * cols_);
}

int Sheet::MaxRowCount() const
{
    return RowsWithin(SheetLimits::MaxRows, cols_);
}

Sheet::UpdateBatch::UpdateBatch(Sheet& sheet) : sheet_(sheet)
{
    ++sheet_.batchDepth_;
}

Sheet::UpdateBatch::~UpdateBatch()
{
    // Only the outermost batch's end flushes, so nested batches give one announcement.
    if (--sheet_.batchDepth_ == 0)
        sheet_.FlushTextChanges();
}

void Sheet::TextsChanged(const SheetBlock& block)
{
    if (changedTexts_) {
        SheetBlock& all = *changedTexts_;
        // The ends are taken before row and col move. Merging {2,2,1,1} with {5,4,1,1} gives row
        // 2, col 2, rows 4, cols 3.
        const int lastRow = std::max(all.lastRow(), block.lastRow());
        const int lastCol = std::max(all.lastCol(), block.lastCol());
        all.row = std::min(all.row, block.row);
        all.col = std::min(all.col, block.col);
        all.rows = lastRow - all.row + 1;
        all.cols = lastCol - all.col + 1;
    } else {
        changedTexts_ = block;
    }
    if (batchDepth_ == 0)
        FlushTextChanges();
}

void Sheet::FlushTextChanges()
{
    if (!changedTexts_)
        return;
    const SheetBlock b = *changedTexts_;
    // Cleared before emitting, so a slot that changes texts starts a new block instead of
    // re-announcing this one.
    changedTexts_.reset();
    emit dataChanged(index(b.row - 1, b.col - 1), index(b.lastRow() - 1, b.lastCol() - 1),
                     {Qt::DisplayRole, Qt::EditRole});
    emit ContentsChanged();
}

QString Sheet::Text(int row, int col) const
{
    // Cells outside the sheet read as empty; texts are read through textSource_ when one is set.
    return Inside(row, col) ? cells_[Index(row, col)].text.Read(textSource_.get()) : QString();
}

QString Sheet::TextStart(int row, int col, qsizetype length) const
{
    return Inside(row, col) ? cells_[Index(row, col)].text.Read(textSource_.get(), length) : QString();
}

SheetCell Sheet::Cell(int row, int col) const
{
    return {Text(row, col), Style(row, col)};
}

const CellStyle& Sheet::Style(int row, int col) const
{
    return Inside(row, col) ? cells_[Index(row, col)].style : PlainStyle;
}

bool Sheet::GrowTo(int rows)
{
    const int old = RowCount();
    if (rows <= old)
        return true;
    // The only false return; an out-of-memory exception from the room checks below leaves the
    // sheet unchanged.
    if (rows > MaxRowCount())
        return false;
    // All the room first: a growth that runs out of memory changes nothing.
    const std::size_t cells = static_cast<size_t>(rows) * cols_;
    MakeRoom(cells_, cells);
    MakeRoom(rowHeights_, rows);
    if (!mergeOf_.empty())
        MakeRoom(mergeOf_, cells);
    CheckRoomForViews(rows - old);
    // Noted before the resize, while the row count is still the old one.
    NoteGrowth(old);
    beginInsertRows({}, old, rows - 1);
    cells_.resize(cells);
    // New rows copy each column's style from the old last row: growing 3→5 rows gives rows 4 and 5
    // row 3's styles.
    for (int r = old + 1; r <= rows; ++r)
        for (int c = 1; c <= cols_; ++c)
            cells_[Index(r, c)].style = cells_[Index(old, c)].style;
    rowHeights_.resize(rows, DefaultRowHeight);
    // An empty index means there are no merges, so it is only extended when it exists.
    if (!mergeOf_.empty())
        mergeOf_.resize(cells_.size(), -1);
    endInsertRows();
    return true;
}

void Sheet::ReserveRows(int rows)
{
    // Only capacity changes; the row count stays as it is.
    rows = std::min(rows, MaxRowCount());
    if (rows <= RowCount())
        return;
    const std::size_t cells = static_cast<size_t>(rows) * cols_;
    cells_.reserve(cells);
    rowHeights_.reserve(rows);
    if (!mergeOf_.empty())
        mergeOf_.reserve(cells);
}

void Sheet::SetText(int row, int col, QString text)
{
    if (row < 1 || col < 1 || col > cols_)
        return;
    // Text beyond the last row grows the sheet; an empty text there, or a growth that is refused,
    // is dropped.
    if (row > RowCount() && (text.isEmpty() || !GrowTo(row)))
        return;
    const int at = Index(row, col);
    SheetText& cell = cells_[at].text;
    // Setting the same text notes and announces nothing.
    if (cell.Read(textSource_.get()) == text)
        return;
    NoteText(at);
    cell = std::move(text);
    TextsChanged({row, col, 1, 1});
}

void Sheet::InsertRows(int atRow, int count)
{
    // Clamped to the room left below MaxRowCount; zero or negative does nothing.
    count = std::min(count, MaxRowCount() - RowCount());
    if (count <= 0)
        return;
    // Noted changes name rows by their place before the shift.
    FlushTextChanges();
    // RowCount() + 1 appends after the last row.
    atRow = std::clamp(atRow, 1, RowCount() + 1);
    // New rows take the styles of the row above, or of row 1 when inserting at the top.
    const int styleRow = atRow > 1 ? atRow - 1 : 1;
    SheetCells fresh(static_cast<size_t>(count) * cols_);
    for (int r = 0; r < count; ++r)
        for (int c = 1; c <= cols_; ++c)
            fresh[r * cols_ + (c - 1)].style = cells_[Index(styleRow, c)].style;
    // The shifted merge list is built on a copy, so a failed allocation here leaves merges_ as it
    // was.
    QList<SheetBlock> merges = merges_;
    for (SheetBlock& m : merges)
        if (m.row >= atRow)
            m.row += count;
    // All the room first: an insert that runs out of memory changes nothing.
    MakeRoom(cells_, cells_.size() + fresh.size());
    MakeRoom(rowHeights_, rowHeights_.size() + count);
    if (!merges_.isEmpty())
        MakeRoom(mergeOf_, cells_.size() + fresh.size());
    CheckRoomForViews(count);
    NoteInsert(atRow, count);
    beginInsertRows({}, atRow - 1, atRow + count - 2);
    cells_.insert(cells_.begin() + Index(atRow, 1), fresh.begin(), fresh.end());
    rowHeights_.insert(rowHeights_.begin() + (atRow - 1), count, DefaultRowHeight);
    merges_ = std::move(merges);
    ReindexMerges();
    endInsertRows();
    emit ContentsChanged();
    emit MergesChanged();
    emit SizesChanged();
    emit LayoutValuesChanged();
}

SheetBlock Sheet::Clip(const SheetBlock& block) const
{
    SheetBlock b;
    // Block row 0 with 3 rows on a 10-row sheet clips to row 1 with 2 rows; counts never go below
    // zero, so a block wholly outside clips to empty.
    b.row = std::max(block.row, 1);
    b.col = std::max(block.col, 1);
    const int lastRow = std::min(block.lastRow(), RowCount());
    const int lastCol = std::min(block.lastCol(), cols_);
    b.rows = std::max(lastRow - b.row + 1, 0);
    b.cols = std::max(lastCol - b.col + 1, 0);
    return b;
}

template <typename F>
void Sheet::ForEachCell(const SheetBlock& block, F&& apply)
{
    const SheetBlock b = Clip(block);
    for (int r = b.row; r <= b.lastRow(); ++r)
        for (int c = b.col; c <= b.lastCol(); ++c)
            apply(cells_[Index(r, c)], Index(r, c));
}

void Sheet::ClearBlock(const SheetBlock& block)
{
    bool changed = false;
    // Only non-empty cells are noted and cleared; nothing is announced when none were.
    ForEachCell(block, [&](StoredCell& cell, int at) {
        if (!cell.text.IsEmpty()) {
            NoteText(at);
            cell.text = SheetText();
            changed = true;
        }
    });
    if (changed)
        TextsChanged(Clip(block));
}

void Sheet::StyleChanged(const SheetBlock& block)
{
    const SheetBlock b = Clip(block);
    // Without roles, dataChanged covers every role; LayoutValuesChanged is emitted even for an
    // empty block.
    if (b.rows > 0 && b.cols > 0)
        emit dataChanged(index(b.row - 1, b.col - 1), index(b.lastRow() - 1, b.lastCol() - 1));
    emit LayoutValuesChanged();
}

// Each value is bounded on its own, so once for the whole block: a compute
// colours every result row.
#define LANHE_STYLE_SETTER(Name, field, Type)                                   \
    void Sheet::Name(const SheetBlock& block, Type value)                      \
    {                                                                           \
        CellStyle bounded;                                                      \
        bounded.field = value;                                                  \
        const Type kept = Bounded(bounded).field;                               \
        ForEachCell(block, [&](StoredCell& cell, int at) {                      \
            if (cell.style.field != kept) {                                     \
                NoteStyle(at);                                                  \
                cell.style.field = kept;                                        \
            }                                                                   \
        });                                                                     \
        StyleChanged(block);                                                    \
    }
// Cells already holding the bounded value are skipped and noted not at all; a font size above
// MaxStyleValue is stored as MaxStyleValue.
LANHE_STYLE_SETTER(SetTextColour, textColour, int)
LANHE_STYLE_SETTER(SetBackColour, backColour, int)
LANHE_STYLE_SETTER(SetFontSize, fontSize, int)
LANHE_STYLE_SETTER(SetTextStyle, textStyle, int)
LANHE_STYLE_SETTER(SetAlignment, alignment, int)
LANHE_STYLE_SETTER(SetWordWrap, wordWrap, bool)
LANHE_STYLE_SETTER(SetDataFormat, dataFormat, int)
#undef LANHE_STYLE_SETTER

void Sheet::SetCellStyle(int row, int col, const CellStyle& style)
{
    if (!Inside(row, col))
        return;
    // Noted even when the style is the same.
    NoteStyle(Index(row, col));
    cells_[Index(row, col)].style = Bounded(style);
    StyleChanged({row, col, 1, 1});
}

void Sheet::SetRowHeight(int row, int height)
{
    if (row < 1 || row > RowCount())
        return;
    NoteSize(true, row - 1, rowHeights_[row - 1]);
    // Stored within 0 to MaxSize; the note holds the height as it was.
    rowHeights_[row - 1] = Bounded(height, 0, SheetLimits::MaxSize);
    emit SizesChanged();
    emit LayoutValuesChanged();
}

void Sheet::SetColumnWidth(int col, int width)
{
    if (col < 1 || col > cols_)
        return;
    NoteSize(false, col - 1, colWidths_[col - 1]);
    colWidths_[col - 1] = Bounded(width, 0, SheetLimits::MaxSize);
    emit SizesChanged();
    emit LayoutValuesChanged();
}

int Sheet::RowHeight(int row) const
{
    // Rows outside the sheet report the default height.
    return row >= 1 && row <= RowCount() ? rowHeights_[row - 1] : DefaultRowHeight;
}

int Sheet::ColumnWidth(int col) const
{
    return col >= 1 && col <= cols_ ? colWidths_[col - 1] : DefaultColumnWidth;
}

void Sheet::Merge(const SheetBlock& block)
{
    const SheetBlock b = Clip(block);
    // An empty block or a single cell makes no merge.
    if (b.rows < 1 || b.cols < 1 || (b.rows == 1 && b.cols == 1))
        return;
    // A new merge replaces any merge it overlaps; the index finds them
    // within the block.
    bool overlaps = false;
    // The scan stops at the first merged cell found; an empty index means there is nothing to
    // find.
    if (!mergeOf_.empty())
        for (int r = b.row; r <= b.lastRow() && !overlaps; ++r)
            for (int c = b.col; c <= b.lastCol() && !overlaps; ++c)
                overlaps = mergeOf_[Index(r, c)] >= 0;
    NoteMerges();
    if (overlaps)
        merges_.removeIf([&](const SheetBlock& m) { return Overlap(m, b); });
    merges_.append(b);
    // Removals shift later positions, so the whole index is rebuilt; otherwise only the new
    // merge's cells are indexed.
    if (overlaps)
        ReindexMerges();
    else
        IndexMerge(merges_.size() - 1);
    EmitMergesChanged();
}

void Sheet::Unmerge(int row, int col)
{
    const SheetBlock* m = MergeAt(row, col);
    if (!m)
        return;
    // The pointer from MergeAt is turned back into its position in merges_.
    const qsizetype at = m - merges_.constData();
    NoteMerges();
    merges_.remove(at);
    ReindexMerges();
    EmitMergesChanged();
}

const SheetBlock* Sheet::MergeAt(int row, int col) const
{
    if (mergeOf_.empty() || !Inside(row, col))
        return nullptr;
    const int i = mergeOf_[Index(row, col)];
    return i >= 0 ? &merges_[i] : nullptr;
}

bool Sheet::ReplaceMerges(QList<SheetBlock> merges)
{
    std::vector<int> index;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < merges.size(); ++i) {
        const SheetBlock m = merges[i];
        // Clip(m) != m catches blocks reaching past the sheet; any invalid block rejects the whole
        // list before anything changes.
        if (m.rows < 1 || m.cols < 1 || Clip(m) != m)
            return false;
        // [{1,1,1,1},{2,2,2,2}] drops the single cell and keeps the second block at position 0.
        if (m.rows == 1 && m.cols == 1)
            continue;
        // Allocated lazily, so a list of single cells leaves the index empty, matching the rule
        // that an empty index means no merges.
        if (index.empty())
            index.resize(cells_.size(), -1);
        for (int r = m.row; r <= m.lastRow(); ++r)
            for (int c = m.col; c <= m.lastCol(); ++c) {
                int& owner = index[Index(r, c)];
                // Two merges sharing a cell reject the list.
                if (owner >= 0)
                    return false;
                owner = static_cast<int>(kept);
            }
        merges[kept++] = m;  // single cells are dropped in place
    }
    merges.resize(kept);
    NoteMerges();
    merges_ = std::move(merges);
    mergeOf_ = std::move(index);
    EmitMergesChanged();
    return true;
}

void Sheet::IndexMerge(int i)
{
    // Only grows the index the first time; existing entries are kept.
    mergeOf_.resize(cells_.size(), -1);
    const SheetBlock& m = merges_[i];
    for (int r = m.row; r <= m.lastRow(); ++r)
        std::fill_n(mergeOf_.begin() + Index(r, m.col), m.cols, i);
}

void Sheet::ReindexMerges()
{
    mergeOf_.clear();
    for (int i = 0; i < merges_.size(); ++i)
        IndexMerge(i);
}

void Sheet::EmitMergesChanged()
{
    emit MergesChanged();
    emit LayoutValuesChanged();
}

void Sheet::AddBorders(const SheetBlock& block, int code)
{
    // Only BorderCodeAll is handled; other codes change nothing.
    if (code != BorderCodeAll)
        return;
    ForEachCell(block, [&](StoredCell& cell, int at) {
        if (cell.style.borders != BorderEdge::All) {
            NoteStyle(at);
            cell.style.borders = BorderEdge::All;
        }
    });
    StyleChanged(block);
}

void Sheet::RemoveBorders(const SheetBlock& block, int code)
{
    if (code != BorderCodeAll)
        return;
    const SheetBlock b = Clip(block);
    // Keeps only the bits in `edges`, so 0 clears every edge; cells off the sheet are skipped, and
    // a cell is noted only when something would be cleared.
    const auto keepOnly = [this](int row, int col, int edges) {
        if (!Inside(row, col))
            return;
        int& borders = cells_[Index(row, col)].style.borders;
        if ((borders & ~edges) == 0)
            return;
        NoteStyle(Index(row, col));
        borders &= edges;
    };
    for (int r = b.row; r <= b.lastRow(); ++r)
        for (int c = b.col; c <= b.lastCol(); ++c)
            keepOnly(r, c, 0);
    // The neighbours' edges along the block's outline are the same lines.
    for (int r = b.row; r <= b.lastRow(); ++r) {
        // The left neighbour loses its Right edge, the right neighbour its Left edge.
        keepOnly(r, b.col - 1, ~BorderEdge::Right);
        keepOnly(r, b.lastCol() + 1, ~BorderEdge::Left);
    }
    for (int c = b.col; c <= b.lastCol(); ++c) {
        keepOnly(b.row - 1, c, ~BorderEdge::Bottom);
        keepOnly(b.lastRow() + 1, c, ~BorderEdge::Top);
    }
    // One cell wider on every side so the neighbours are repainted; StyleChanged clips the parts
    // off the sheet.
    StyleChanged({b.row - 1, b.col - 1, b.rows + 2, b.cols + 2});
}

void Sheet::SetSelection(const SheetBlock& block)
{
    selection_ = block;
}

namespace {
bool NeedsQuotes(const QString& text)
{
    // Such a text would otherwise be split, or have its leading quote taken as an opening quote,
    // when read back by TextRows.
    return text.startsWith(QLatin1Char('"')) || text.contains(QLatin1Char('\t')) || text.contains(QLatin1Char('\n')) ||
           text.contains(QLatin1Char('\r'));
}

bool EndsField(const QString& text, qsizetype at)
{
    // The size check comes first, so `text[at]` is never read past the end.
    return at == text.size() || text[at] == QLatin1Char('\t') || text[at] == QLatin1Char('\n') ||
           text[at] == QLatin1Char('\r');
}

// The quoted field that starts at `at`, and where it ends; nothing when the
// quotes do not close right before a tab or a line break.
std::optional<std::pair<QString, qsizetype>> QuotedField(const QString& text, qsizetype at)
{
    QString field;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('"')) {
            field += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
            field += QLatin1Char('"');
            ++i;
        } else {
            // A closing quote followed by anything other than a tab, a line break or the end gives
            // nothing, and TextRows then reads the quote as plain text.
            if (!EndsField(text, i + 1))
                return std::nullopt;
            return std::make_pair(field, i + 1);
        }
    }
    return std::nullopt;
}
}  // namespace

QString Sheet::BlockText(const SheetBlock& block) const
{
    const SheetBlock b = Clip(block);
    QStringList rows;
    for (int r = b.row; r <= b.lastRow(); ++r) {
        QStringList cells;
        for (int c = b.col; c <= b.lastCol(); ++c) {
            QString text = Text(r, c);
            if (NeedsQuotes(text))
                text = QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
            cells << text;
        }
        rows << cells.join(QLatin1Char('\t'));
    }
    // Rows are joined with "\n", so there is no trailing line break.
    return rows.join(QLatin1Char('\n'));
}

std::vector<QStringList> Sheet::TextRows(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype i = 0;
    // "a\t\"b\tc\"\r\nd" gives [["a", "b\tc"], ["d"]]: the quoted field keeps its tab, and \r\n
    // ends one row.
    while (i < text.size()) {
        // A quote opens a field only at its start; anywhere else it is plain text.
        if (field.isEmpty() && text[i] == QLatin1Char('"')) {
            if (const auto quoted = QuotedField(text, i)) {
                field = quoted->first;
                i = quoted->second;
                continue;
            }
        }
        const QChar ch = text[i++];
        if (ch == QLatin1Char('\t')) {
            row << field;
            field.clear();
        } else if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r')) {
            if (ch == QLatin1Char('\r') && i < text.size() && text[i] == QLatin1Char('\n'))
                ++i;
            row << field;
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field += ch;
        }
    }
    // A last line without a break is still a row; a trailing break adds no empty row, so "a\n"
    // gives one row.
    if (!field.isEmpty() || !row.isEmpty())
        rows.push_back(row << field);
    return rows;
}

void Sheet::PasteRows(int row, int col, const std::vector<QStringList>& rows)
{
    // One batch, so a whole paste is announced as a single block.
    UpdateBatch batch(*this);
    for (size_t r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size() && col + c <= cols_; ++c)
            SetText(row + static_cast<int>(r), col + static_cast<int>(c), rows[r][c]);
}

void Sheet::MoveMembersFrom(Sheet& other) noexcept
{
    // Leaves `other` moved from; used both by Take and by the undo of a Whole note.
    cols_ = other.cols_;
    cells_ = std::move(other.cells_);
    textSource_ = std::move(other.textSource_);
    rowHeights_ = std::move(other.rowHeights_);
    colWidths_ = std::move(other.colWidths_);
    merges_ = std::move(other.merges_);
    mergeOf_ = std::move(other.mergeOf_);
    selection_ = other.selection_;
}

void Sheet::Take(Sheet&& other)
{
    if (&other == this)
        return;
    if (journal_) {
        // The sheet that goes is kept whole; nothing after needs a note.
        journal_->changes.push_back(Journal::Whole{std::make_unique<Sheet>(1, 1)});
        std::get<Journal::Whole>(journal_->changes.back()).old->MoveMembersFrom(*this);
        journal_->fresh = 0;
    }
    beginResetModel();
    changedTexts_.reset();  // the reset and ContentsChanged below cover them
    MoveMembersFrom(other);
    endResetModel();
    emit ContentsChanged();
    emit MergesChanged();
    emit SizesChanged();
    emit LayoutValuesChanged();
}

void Sheet::Assign(const Sheet& other)
{
    if (&other == this)
        return;
    // The copy is made whole before this sheet changes.
    Sheet copy(1, 1);
    copy.cols_ = other.cols_;
    copy.cells_ = other.cells_;
    copy.textSource_ = other.textSource_;
    copy.rowHeights_ = other.rowHeights_;
    copy.colWidths_ = other.colWidths_;
    copy.merges_ = other.merges_;
    copy.mergeOf_ = other.mergeOf_;
    copy.selection_ = other.selection_;
    Take(std::move(copy));
}

void Sheet::Assign(Sheet&& other)
{
    Take(std::move(other));
}

int Sheet::rowCount(const QModelIndex& parent) const
{
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : RowCount();
}

int Sheet::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : cols_;
}

QVariant Sheet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return Text(index.row() + 1, index.column() + 1);
    default:
        return {};
    }
}

bool Sheet::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Model rows and columns count from 0, the sheet's from 1.
    SetText(index.row() + 1, index.column() + 1, value.toString());
    return true;
}

Qt::ItemFlags Sheet::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant Sheet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    Q_UNUSED(orientation);
    // Both orientations show the 1-based number.
    return section + 1;
}

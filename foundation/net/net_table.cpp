/*
 * Keeps a table of text cells in memory: named columns, and rows counted from 1 whose columns
 * count from 0. The table checks positions and names, then hands the work to a row list that
 * stores cell text in blocks and keeps pointer and length per cell. Overwritten and removed text
 * stays in its block, counted as stale, until a rebuild copies the live text into one new block. A
 * text view handed out is therefore good only until a later change rebuilds or clears the rows.
 */
#include "foundation/net/net_table.h"

#include <algorithm>
#include <cstring>

#include "foundation/common/errors.h"
#include "foundation/common/utf8.h"
#include "foundation/net/net_util.h"
#include "foundation/net/texts.h"

namespace kavrin::net {

namespace {

using detail::WithDetail;

// The using declaration above puts both forms in one overload set, so a call picks this one for a
// row or column number.
std::string WithDetail(std::string_view text, long long number) {
    return detail::WithDetail(text, std::to_string(number));
}

}  // namespace

// The folded index is built from the columns already there. Where two names differ only in case,
// try_emplace keeps the lower position: "Name" at 0 and "NAME" at 1 both lead to 0.
void NetColumnList::SetIgnoreCase(bool ignoreCase) {
    ignoreCase_ = ignoreCase;
    folded_.clear();
    if (!ignoreCase) return;
    for (std::size_t i = 0; i < columns_.size(); ++i)
        folded_.try_emplace(detail::FoldCase(columns_[i].Name()), static_cast<int>(i));
}

// Does not refuse a repeated name: the column is added, but lookups keep finding the first one.
// The exact index is filled in either mode, so case matching can be switched off later without
// building it again.
void NetColumnList::Add(const NetColumn& column) {
    const int position = Count();
    columns_.push_back(column);
    exact_.try_emplace(column.Name(), position);
    if (ignoreCase_) folded_.try_emplace(detail::FoldCase(column.Name()), position);
}

// The case setting stays, so columns added afterwards are still indexed by it.
void NetColumnList::Clear() {
    columns_.clear();
    exact_.clear();
    folded_.clear();
}

int NetColumnList::IndexOf(std::string_view name) const {
    const NameIndex& index = ignoreCase_ ? folded_ : exact_;
    const auto found = ignoreCase_ ? index.find(detail::FoldCase(name)) : index.find(name);
    return found == index.end() ? -1 : found->second;
}

// The copied cells still point into the other list's blocks. Rebuild moves their text into a block
// of this list's own, so the two share nothing afterwards.
NetRowList::NetRowList(const NetRowList& other) : cells_(other.cells_), rows_(other.rows_) {
    Rebuild();
}

// The copy is finished before this list is touched, so a failed allocation leaves the old rows in
// place.
NetRowList& NetRowList::operator=(const NetRowList& other) {
    if (this != &other) {
        NetRowList copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// The row starts with a count of 0: its slots are reserved, but they read as empty until SetCell
// raises the count.
void NetRowList::AddRow(int cells) {
    auto capacity = static_cast<std::size_t>(cells);
    rows_.push_back(Row{cells_.size(), 0, capacity});
    cells_.resize(cells_.size() + capacity);
}

void NetRowList::AppendRow(std::span<const std::string_view> cells, int capacity) {
    auto slots = std::max(static_cast<std::size_t>(capacity), cells.size());
    rows_.push_back(Row{cells_.size(), cells.size(), slots});
    for (std::string_view cell : cells) cells_.push_back(Cell{Store(cell), cell.size()});
    // Pads the row to its full slots, so later cells can be set without moving it.
    cells_.resize(rows_.back().first + slots);
}

void NetRowList::AddBlock(std::size_t atLeast) {
    constexpr std::size_t kFirstBlock = 256;
    constexpr std::size_t kLargestBlock = 1 << 20;
    // Blocks double from 256 bytes up to 1 MiB, and a longer value gets a block of its own size.
    // After a 3 MiB value the next ordinary block is 1 MiB again.
    std::size_t size =
        std::max(atLeast, lastBlock_ == 0 ? kFirstBlock : std::min(lastBlock_ * 2, kLargestBlock));
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    free_ = blocks_.back().get();
    freeBytes_ = size;
    lastBlock_ = size;
}

// The value is stored first and a rebuild may run only at the very end, when neither the value nor
// the row reference is needed any more.
void NetRowList::SetCell(int row, int column, std::string_view value) {
    // The store's blocks never move, so a value viewing this very table stays valid here.
    Row& target = At(row);
    auto index = static_cast<std::size_t>(column);
    // A full row of 3 slots given index 3 gets max(4, 6) = 6 new slots, so filling a row cell by
    // cell moves it only now and then.
    if (index >= target.capacity) {
        // Move the row's cells to the end of the index with room to spare.
        std::size_t capacity = std::max(index + 1, target.capacity * 2);
        std::size_t first = cells_.size();
        cells_.resize(first + capacity);
        std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(target.first), target.count,
                    cells_.begin() + static_cast<std::ptrdiff_t>(first));
        // The whole old range is given up, spare slots included. This path ends in the early
        // return below, so the stale slots are first weighed at the next overwrite or row removal.
        staleCells_ += target.capacity;
        target.first = first;
        target.capacity = capacity;
    }
    const Cell written{Store(value), value.size()};
    if (index >= target.count) {
        // A new cell (the cells skipped on the way read as empty).
        for (std::size_t k = target.count; k < index; ++k) cells_[target.first + k] = Cell{};
        cells_[target.first + index] = written;
        target.count = index + 1;
        return;
    }
    Cell& cell = cells_[target.first + index];
    staleBytes_ += cell.length;
    cell = written;
    // Must stay last: a rebuild replaces the cell index, which leaves the cell reference dangling.
    CompactIfStale();
}

std::string_view NetRowList::GetCell(int row, int column) const {
    const Row& source = At(row);
    auto index = static_cast<std::size_t>(column);
    // Catches cells not yet written in a short row, such as one older than the column. A negative
    // column becomes a huge index and reads as empty too.
    if (index >= source.count) return {};
    const Cell& cell = cells_[source.first + index];
    return {cell.data, cell.length};
}

void NetRowList::RemoveRow(int row) {
    const Row& removed = At(row);
    // Counted before the erase, while the reference still names this row. Later rows then move
    // down by one number.
    for (std::size_t i = 0; i < removed.count; ++i) staleBytes_ += cells_[removed.first + i].length;
    staleCells_ += removed.capacity;
    rows_.erase(rows_.begin() + (row - 1));
    CompactIfStale();
}

void NetRowList::Clear() {
    *this = NetRowList();
}

// Rebuilds only when more than 4096 are stale and they are over half of the total, so small tables
// are left alone and the copying is spread over many changes. Of 10000 stored bytes, 5000 stale
// ones do not trigger it, but 5001 do.
void NetRowList::CompactIfStale() {
    constexpr std::size_t kSlack = 4096;
    bool bytesStale = staleBytes_ > kSlack && staleBytes_ * 2 > storedBytes_;
    bool cellsStale = staleCells_ > kSlack && staleCells_ * 2 > cells_.size();
    if (bytesStale || cellsStale) Rebuild();
}

// The first pass measures, the second copies, so one block of exactly the live size is enough.
// Rows keep their spare slots.
void NetRowList::Rebuild() {
    std::size_t live = 0;
    std::size_t slots = 0;
    for (const Row& row : rows_) {
        slots += row.capacity;
        for (std::size_t i = 0; i < row.count; ++i) live += cells_[row.first + i].length;
    }
    std::vector<Cell> cells;
    cells.reserve(slots);
    std::vector<std::unique_ptr<char[]>> blocks;
    char* free = nullptr;
    if (live > 0) {
        blocks.push_back(std::make_unique_for_overwrite<char[]>(live));
        free = blocks.back().get();
    }
    for (Row& row : rows_) {
        std::size_t first = cells.size();
        for (std::size_t i = 0; i < row.capacity; ++i) {
            Cell cell = i < row.count ? cells_[row.first + i] : Cell{};
            if (cell.length > 0) {
                std::memcpy(free, cell.data, cell.length);
                cell.data = free;
                free += cell.length;
            }
            cells.push_back(cell);
        }
        // Set only after the row's cells are copied, since the loop above still reads them through
        // the old position.
        row.first = first;
    }
    // Frees the old blocks, so it must follow the copying. Earlier views into them end here.
    blocks_ = std::move(blocks);
    // The new block is exactly full, so the next text needs another, sized from the live bytes:
    // 3000 live bytes lead to a block of at least 6000.
    free_ = nullptr;
    freeBytes_ = 0;
    lastBlock_ = live;
    storedBytes_ = live;
    staleBytes_ = 0;
    staleCells_ = 0;
    cells_ = std::move(cells);
}

// The table's name and ordinal are kept.
void NetTable::Clear() {
    columns_.Clear();
    rows_.Clear();
}

// Empty names may repeat; other names must be new under the current case setting. Existing rows
// are not widened: their cells in the new column read as empty until set.
void NetTable::AddColumn(std::string_view name, NetColumnType type, std::int32_t width,
                         std::int32_t decimals) {
    if (!name.empty() && columns_.IndexOf(name) >= 0) {
        throw NetMessageException(WithDetail(texts::kDuplicateColumn, name));
    }
    if (decimals != 0 && type != NetColumnType::Numeric) {
        throw NetMessageException(WithDetail(texts::kDecimalsNotNumeric, name));
    }
    columns_.Add(NetColumn(std::string(name), type, width, decimals));
}

void NetTable::AddColumns(int count) {
    for (int i = 0; i < count; ++i) AddColumn({});
}

const NetColumn& NetTable::ColumnAt(int index, std::string_view error) const {
    if (index < 0 || index >= columns_.Count()) throw NetMessageException(WithDetail(error, index));
    return columns_[index];
}

const std::string& NetTable::GetColumnName(int index) const {
    return ColumnAt(index, texts::kColumnNameIndex).Name();
}

NetColumnType NetTable::GetColumnType(int index) const {
    return ColumnAt(index, texts::kColumnTypeIndex).Type();
}

std::int32_t NetTable::GetColumnWidth(int index) const {
    return ColumnAt(index, texts::kColumnWidthIndex).Width();
}

std::int32_t NetTable::GetColumnDecimals(int index) const {
    return ColumnAt(index, texts::kColumnDecimalsIndex).Decimals();
}

int NetTable::GetColumnIndex(std::string_view name) const {
    int index = columns_.IndexOf(name);
    if (index < 0) throw NetMessageException(WithDetail(texts::kColumnNotFound, name));
    return index;
}

// A position past the end raises NetMessageException, one below the start
// IndexOutOfRangeException. The upper limits are checked first, so a column that is too high is
// reported even when the row is 0.
std::string_view NetTable::GetValue(int row, int column) const {
    if (column >= ColumnCount()) throw NetMessageException(WithDetail(texts::kGetValueColumn, column));
    if (row > RowCount()) throw NetMessageException(WithDetail(texts::kGetValueRow, row));
    if (row < 1) throw IndexOutOfRangeException(WithDetail(texts::kRowBelowOne, row));
    if (column < 0) throw IndexOutOfRangeException(WithDetail(texts::kNegativeColumn, column));
    return rows_.GetCell(row, column);
}

NetRowList::RowView NetTable::GetRow(int row) const {
    if (row > RowCount()) throw NetMessageException(WithDetail(texts::kGetValueRow, row));
    if (row < 1) throw IndexOutOfRangeException(WithDetail(texts::kRowBelowOne, row));
    return rows_.GetRow(row);
}

std::string_view NetTable::GetValue(int row, std::string_view column) const {
    return GetValue(row, GetColumnIndex(column));
}

std::int32_t NetTable::GetIntValue(int row, int column) const {
    std::string_view text = GetValue(row, column);
    auto value = detail::ParseInt32(text);
    if (!value) throw FormatException(WithDetail(texts::kNotInteger, text));
    return *value;
}

std::int32_t NetTable::GetIntValue(int row, std::string_view column) const {
    return GetIntValue(row, GetColumnIndex(column));
}

double NetTable::GetDoubleValue(int row, int column) const {
    return DoubleValueOf(GetValue(row, column));
}

double NetTable::DoubleValueOf(std::string_view text) {
    auto value = detail::ParseDouble(text);
    if (!value) throw FormatException(WithDetail(texts::kNotNumber, text));
    return *value;
}

double NetTable::GetDoubleValue(int row, std::string_view column) const {
    return GetDoubleValue(row, GetColumnIndex(column));
}

// Row RowCount() + 1 appends: with 2 rows, row 3 is added and row 4 raises. The checks come before
// the row is added, so a refused call leaves the table as it was.
void NetTable::SetValue(int row, int column, std::string_view value) {
    if (column >= ColumnCount()) throw NetMessageException(WithDetail(texts::kSetValueColumn, column));
    if (row > RowCount() + 1) throw NetMessageException(WithDetail(texts::kSetValueRow, row));
    if (row < 1) throw IndexOutOfRangeException(WithDetail(texts::kRowBelowOne, row));
    if (column < 0) throw IndexOutOfRangeException(WithDetail(texts::kNegativeColumn, column));
    if (row == RowCount() + 1) rows_.AddRow(ColumnCount());
    rows_.SetCell(row, column, value);
}

void NetTable::AppendRow(std::span<const std::string_view> cells) {
    if (cells.empty()) return;
    // With 2 columns and 3 cells, the first call appends a row, the second fills it and the third
    // raises, leaving a row of two cells.
    if (cells.size() > static_cast<std::size_t>(ColumnCount())) {
        // Fails at the first cell beyond the columns, after writing the others.
        for (std::size_t c = 0; c < cells.size(); ++c)
            SetValue(RowCount() + (c == 0 ? 1 : 0), static_cast<int>(c), cells[c]);
        return;
    }
    rows_.AppendRow(cells, ColumnCount());
}

void NetTable::SetValue(int row, std::string_view column, std::string_view value) {
    SetValue(row, GetColumnIndex(column), value);
}

// For a table of at most one row, which is created when absent. Missing columns are added without
// names: with 2 columns, setting column 4 adds 4 + 1 - 2 = 3.
void NetTable::SetFieldValue(int column, std::string_view value) {
    if (RowCount() > 1) throw NetMessageException(std::string(texts::kSetFieldByIndexRows));
    if (RowCount() == 0) rows_.AddRow();
    if (column >= ColumnCount()) AddColumns(column + 1 - ColumnCount());
    SetValue(1, column, value);
}

void NetTable::SetFieldValue(std::string_view column, std::string_view value) {
    if (RowCount() > 1) throw NetMessageException(std::string(texts::kSetFieldByNameRows));
    if (RowCount() == 0) rows_.AddRow();
    int index = columns_.IndexOf(column);
    if (index < 0) {
        AddColumn(column);
        index = ColumnCount() - 1;
    }
    SetValue(1, index, value);
}

// Unlike SetFieldValue, it refuses a name already there instead of overwriting its value.
void NetTable::AddFieldValue(std::string_view column, std::string_view value) {
    if (RowCount() > 1) throw NetMessageException(std::string(texts::kAddFieldRows));
    if (RowCount() == 0) rows_.AddRow();
    if (columns_.IndexOf(column) >= 0) throw NetMessageException(std::string(texts::kAddFieldExists));
    AddColumn(column);
    SetValue(1, ColumnCount() - 1, value);
}

void NetTable::RemoveRow(int row) {
    if (row < 1 || row > RowCount()) throw NetMessageException(WithDetail(texts::kRemoveRow, row));
    rows_.RemoveRow(row);
}

std::string NetTable::DescribeColumns() const {
    std::string text;
    for (int i = 0; i < columns_.Count(); ++i) {
        const NetColumn& column = columns_[i];
        text += utf8::PadRight(column.Name(), 16);
        text += labels::kColumnSeparator;
        // The type's numeric value is used as a character code, so the type shows as one
        // character.
        text += static_cast<char>(static_cast<std::int32_t>(column.Type()));
        text += labels::kColumnTypeSeparator;
        text += utf8::PadRight(std::to_string(column.Width()), 6);
        text += labels::kColumnSeparator;
        text += utf8::PadRight(std::to_string(column.Decimals()), 6);
    }
    return text;
}

std::string NetTable::Dump() const {
    std::string text;
    text += labels::kTableTitle;
    text += name_;
    text += labels::kTableOrdinal;
    text += std::to_string(ordinal_);
    text += labels::kLineBreak;
    for (int c = 0; c < ColumnCount(); ++c) {
        if (c > 0) text += labels::kDumpSeparator;
        text += columns_[c].Name();
    }
    text += labels::kLineBreak;
    text.append(70, '-');
    text += labels::kLineBreak;
    for (int r = 1; r <= RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            if (c > 0) text += labels::kDumpSeparator;
            // Read straight from the row list, as the loops stay in range. Unset cells add
            // nothing, but their separators still appear, so columns stay countable.
            text += rows_.GetCell(r, c);
        }
        text += labels::kLineBreak;
    }
    return text;
}

}  // namespace kavrin::net

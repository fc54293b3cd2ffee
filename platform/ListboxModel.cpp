/*
 * Stores a list box's rows compactly and serves them to Qt views. ListboxRow packs one row into a
 * single malloc'd block: the header, then one attribute byte per column, then a varint-length
 * record per cell. Every edit goes through splice, which shifts the tail and reallocates only when
 * the size crosses a capacity step. dropTrailingEmpties then restores the rule that the last
 * stored cell has text and the last stored attribute is nonzero, and it frees the block once both
 * are empty. ListboxModel holds the rows plus per-column vectors kept at columns_ entries. Its
 * mutators report through cellsChanged or structureChanging, which either signal at once or gather
 * the changes until the outermost endBatch.
 */
#include "platform/ListboxModel.h"

#include <QString>

#include <algorithm>
#include <cstring>

namespace platform::detail {

// --- ListboxRow ---------------------------------------------------------------------------------

namespace {

// Decodes the base-128 varint at p, low 7-bit group first, and leaves p just past it; a byte with
// a clear top bit ends it. For example, bytes 0x81 0x01 give 1 + (1 << 7) = 129. Callers rely on
// the moved pointer: recordOffset adds the returned length to it to skip the text.
std::size_t readLength(const unsigned char*& p)
{
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char byte = *p++;
        length |= static_cast<std::size_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80))
            return length;
    }
}

} // namespace

// Counts the varint bytes plus the text, matching what putRecord writes. Length 0 takes 1 byte (an
// empty cell), 127 takes 1 + 127, and 128 takes 2 + 128.
std::size_t ListboxRow::recordSize(std::size_t length)
{
    std::size_t bytes = 1;
    for (std::size_t rest = length >> 7; rest != 0; rest >>= 7)
        ++bytes;
    return bytes + length;
}

// `out` must have recordSize(text.size()) bytes free; the result points just past the record.
// Length 300 writes 0xAC (the low 7 bits with the top bit set), then 0x02.
unsigned char* ListboxRow::putRecord(unsigned char* out, std::string_view text)
{
    std::size_t length = text.size();
    while (length >= 0x80) {
        *out++ = static_cast<unsigned char>(length | 0x80);
        length >>= 7;
    }
    *out++ = static_cast<unsigned char>(length);
    // An empty view's data() may be null, and memcpy must not get a null pointer even with a zero
    // size.
    if (!text.empty())
        std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// A row without a block reads as the header of an empty row, so every reader works on rows that
// never allocated. The header is copied out with memcpy rather than read through a cast pointer.
ListboxRow::Header ListboxRow::header() const
{
    Header header{sizeof(Header), 0, 0};
    if (block_)
        std::memcpy(&header, block_.get(), sizeof header);
    return header;
}

// Needs a block; callers create one before writing a header.
void ListboxRow::setHeader(const Header& header) { std::memcpy(block_.get(), &header, sizeof header); }

// Walks the records after the attribute bytes, skipping `column` of them, so the cost grows with
// the column. `column` must be below the stored cell count, or the walk reads past the last
// record.
std::size_t ListboxRow::recordOffset(std::size_t column, std::size_t* recordBytes) const
{
    const Header h = header();
    const unsigned char* const start = block_.get();
    const unsigned char* p = start + sizeof(Header) + h.attributes;
    for (std::size_t c = 0; c < column; ++c)
        p += readLength(p);
    const unsigned char* record = p;
    p += readLength(p);
    *recordBytes = static_cast<std::size_t>(p - record);
    return static_cast<std::size_t>(record - start);
}

// Blocks are asked for in whole 16-byte steps less the allocator's 8-byte chunk header, which is
// what a 64-bit malloc hands out anyway: cells appended one by one then mostly fit in place.
std::size_t ListboxRow::capacityFor(std::size_t size)
{
    // For example, size 8 gives ((8+8+15) & ~15) - 8 = 8, which is raised to the floor of 24; size
    // 30 gives 48 - 8 = 40. So sizes 25 to 40 share one capacity, and splice reallocates only when
    // a size crosses such a step.
    return std::max<std::size_t>(24, ((size + 8 + 15) & ~std::size_t{15}) - 8);
}

void ListboxRow::createEmptyBlock()
{
    // The block is sized for the header alone; setHeader then marks it as a row with no cells and
    // no attributes.
    block_.reset(static_cast<unsigned char*>(std::malloc(capacityFor(sizeof(Header)))));
    if (!block_)
        throw std::bad_alloc();
    setHeader({sizeof(Header), 0, 0});
}

unsigned char* ListboxRow::splice(std::size_t offset, std::size_t removed, std::size_t inserted)
{
    Header h = header();
    const std::size_t oldSize = h.size;
    const std::size_t newSize = oldSize - removed + inserted;
    const std::size_t tail = oldSize - offset - removed;
    // When both sizes fall in the same capacity step, the bytes move within the current allocation
    // and no realloc is made.
    const bool reallocate = capacityFor(newSize) != capacityFor(oldSize);
    if (inserted > removed) {
        if (reallocate) {
            // Growth reallocates before moving the tail up, so the room exists. If realloc fails,
            // the old block is still owned by block_ and the throw leaves the row as it was.
            auto* grown = static_cast<unsigned char*>(std::realloc(block_.get(), capacityFor(newSize)));
            if (!grown)
                throw std::bad_alloc();
            (void)block_.release();
            block_.reset(grown);
        }
        unsigned char* p = block_.get();
        std::memmove(p + offset + inserted, p + offset + removed, tail);
    } else if (inserted < removed) {
        unsigned char* p = block_.get();
        // Shrinking moves the tail down first, because a smaller realloc would cut off the bytes
        // still to be moved.
        std::memmove(p + offset + inserted, p + offset + removed, tail);
        // A failed shrink leaves the larger block, which is still correct.
        if (reallocate)
            if (auto* shrunk = static_cast<unsigned char*>(std::realloc(p, capacityFor(newSize)))) {
                (void)block_.release();
                block_.reset(shrunk);
            }
    }
    // Only the size is updated here; callers adjust the cell and attribute counts and re-read the
    // header.
    h.size = static_cast<std::uint32_t>(newSize);
    setHeader(h);
    return block_.get() + offset;
}

std::string_view ListboxRow::text(std::size_t column) const
{
    const Header h = header();
    // Columns past the stored cells are empty by the row's rule, so they need no walk.
    if (column >= h.cells)
        return {};
    std::size_t bytes = 0;
    const unsigned char* p = block_.get() + recordOffset(column, &bytes);
    const std::size_t length = readLength(p);
    return {reinterpret_cast<const char*>(p), length};
}

bool ListboxRow::setText(std::size_t column, std::string_view text)
{
    if (column >= MaxColumns)
        return false;
    Header h = header();
    // Writing past the stored cells appends. An empty text needs nothing, since unstored cells
    // already read as empty. Example: with 2 cells stored, writing "ab" to column 5 adds 3
    // one-byte empty records for columns 2 to 4, then a 3-byte record.
    if (column >= h.cells) {
        if (text.empty())
            return true;
        // Columns between the last stored cell and this one become empty records of one byte.
        const std::size_t gap = column - h.cells;
        const std::size_t added = gap + recordSize(text.size());
        // Written as a subtraction so the check cannot overflow; h.size itself never exceeds
        // MaxBytes.
        if (added > MaxBytes - h.size)
            return false;
        if (!block_)
            createEmptyBlock();
        unsigned char* out = splice(h.size, 0, added);
        std::memset(out, 0, gap);
        putRecord(out + gap, text);
        // splice rewrote the header's size, so it is read again before the cell count changes.
        h = header();
        h.cells = static_cast<std::uint16_t>(column + 1);
        setHeader(h);
        return true;
    }
    std::size_t oldBytes = 0;
    const std::size_t offset = recordOffset(column, &oldBytes);
    const std::size_t newBytes = recordSize(text.size());
    // Only growth can pass MaxBytes; a shorter record always fits.
    if (newBytes > oldBytes && newBytes - oldBytes > MaxBytes - h.size)
        return false;
    putRecord(splice(offset, oldBytes, newBytes), text);
    // Emptying a cell may leave it, and empties before it, trailing, and the row must not store
    // those.
    if (text.empty())
        dropTrailingEmpties();
    return true;
}

std::uint8_t ListboxRow::attributes(std::size_t column) const
{
    const Header h = header();
    return column < h.attributes ? block_.get()[sizeof(Header) + column] : 0;
}

// The attribute area sits between the header and the records, so growing it shifts every record.
// Columns skipped on the way get 0. Example: with 1 attribute stored, setting column 3 inserts 3
// bytes: two zeros, then the value. Writing 0 past the stored attributes changes nothing.
void ListboxRow::setAttributes(std::size_t column, std::uint8_t value)
{
    if (column >= MaxColumns)
        return;
    Header h = header();
    if (column < h.attributes) {
        block_.get()[sizeof(Header) + column] = value;
        if (value == 0)
            dropTrailingEmpties();
        return;
    }
    if (value == 0)
        return;
    const std::size_t added = column + 1 - h.attributes;
    if (added > MaxBytes - h.size)
        return;
    if (!block_)
        createEmptyBlock();
    unsigned char* out = splice(sizeof(Header) + h.attributes, 0, added);
    std::memset(out, 0, added - 1);
    out[added - 1] = value;
    h = header();
    h.attributes = static_cast<std::uint16_t>(column + 1);
    setHeader(h);
}

void ListboxRow::truncate(std::size_t columns)
{
    Header h = header();
    // recordOffset(columns) is valid here because `columns` is below the cell count; everything
    // from that record to the block's end goes.
    if (h.cells > columns) {
        std::size_t bytes = 0;
        const std::size_t offset = recordOffset(columns, &bytes);
        splice(offset, h.size - offset, 0);
        h = header();
        h.cells = static_cast<std::uint16_t>(columns);
        setHeader(h);
    }
    if (h.attributes > columns) {
        splice(sizeof(Header) + columns, h.attributes - columns, 0);
        h = header();
        h.attributes = static_cast<std::uint16_t>(columns);
        setHeader(h);
    }
    // Cutting may expose empty cells or zero attributes at the new end.
    dropTrailingEmpties();
}

// Restores the row's rule: the stored cells end at the last one with text and the stored
// attributes at the last nonzero byte. Cells are trimmed first, since the attribute bytes sit
// before them and their offsets do not depend on the records.
void ListboxRow::dropTrailingEmpties()
{
    if (!block_)
        return;
    Header h = header();
    // Cells: keep up to the last one with text.
    const unsigned char* const start = block_.get();
    const unsigned char* p = start + sizeof(Header) + h.attributes;
    std::size_t keptCells = 0;
    const unsigned char* keptEnd = p;
    for (std::size_t c = 0; c < h.cells; ++c) {
        // readLength moves p past the varint and the text is then skipped, so keptEnd ends up just
        // after the last record with text.
        const std::size_t length = readLength(p);
        p += length;
        if (length != 0) {
            keptCells = c + 1;
            keptEnd = p;
        }
    }
    if (keptCells < h.cells) {
        const auto offset = static_cast<std::size_t>(keptEnd - start);
        splice(offset, h.size - offset, 0);
        h = header();
        h.cells = static_cast<std::uint16_t>(keptCells);
        setHeader(h);
    }
    // Attributes: keep up to the last one not 0.
    std::size_t keptAttributes = h.attributes;
    while (keptAttributes > 0 && block_.get()[sizeof(Header) + keptAttributes - 1] == 0)
        --keptAttributes;
    if (keptAttributes < h.attributes) {
        splice(sizeof(Header) + keptAttributes, h.attributes - keptAttributes, 0);
        h = header();
        h.attributes = static_cast<std::uint16_t>(keptAttributes);
        setHeader(h);
    }
    // A row with nothing left frees its block and becomes like a default-built one.
    if (h.cells == 0 && h.attributes == 0)
        block_.reset();
}

// --- ListboxModel -------------------------------------------------------------------------------

QString ListboxModel::shownText(std::string_view text, bool* cut)
{
    // Every byte that is not a UTF-8 continuation byte starts a character.
    std::size_t end = 0;
    qsizetype characters = 0;
    for (; end < text.size(); ++end) {
        // The counter reaches ShownCharacters at the lead byte of character 1001, so `end` stops
        // before that character. A text of exactly 1000 characters runs to its end and is not cut.
        // A cut always falls on a character boundary, so fromUtf8 gets whole sequences.
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && characters++ == ShownCharacters)
            break;
    }
    const bool isCut = end < text.size();
    if (cut)
        *cut = isCut;
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(end));
    if (isCut)
        shown += QChar(0x2026);
    return shown;
}

ListboxModel::ListboxModel() = default;
ListboxModel::~ListboxModel() = default;

bool ListboxModel::validCell(std::int64_t row, std::int64_t column) const
{
    return validRow(row) && validColumn(column);
}

void ListboxModel::setColumns(int count)
{
    // Negative counts, counts above MaxColumns and the current count are ignored.
    if (count < 0 || static_cast<std::size_t>(count) > ListboxRow::MaxColumns || count == columns_)
        return;
    // Inside a batch, a change of columns becomes part of the single reset; outside, Qt gets the
    // insert or remove pair for exactly the columns that come or go.
    const bool signal = !batching();
    if (!signal)
        structureChanging();
    if (count > columns_) {
        if (signal)
            beginInsertColumns({}, columns_, count - 1);
    } else {
        if (signal)
            beginRemoveColumns({}, count, columns_ - 1);
        // Rows lose their cells and attributes from the new count on, so no row keeps data for a
        // column that no longer exists.
        for (ListboxRow& row : rows_)
            row.truncate(static_cast<std::size_t>(count));
    }
    const auto size = static_cast<std::size_t>(count);
    // The three per-column vectors always hold columns_ entries; new columns get the Default type,
    // an empty heading and header type 0.
    columnTypes_.resize(size, Default);
    headings_.resize(size);
    headerTypes_.resize(size, 0);
    // Taken before columns_ is overwritten, since afterwards the comparison would always be false.
    const bool grew = count > columns_;
    columns_ = count;
    if (signal) {
        if (grew)
            endInsertColumns();
        else
            endRemoveColumns();
    }
}

bool ListboxModel::appendRow(ListboxRow row)
{
    // Capped at the largest int because rows() and Qt's row numbers are ints.
    if (rows_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return false;
    const int at = rows();
    if (batching()) {
        structureChanging();
        rows_.push_back(std::move(row));
        return true;
    }
    beginInsertRows({}, at, at);
    rows_.push_back(std::move(row));
    endInsertRows();
    return true;
}

void ListboxModel::removeRow(int row)
{
    if (!validRow(row))
        return;
    if (batching()) {
        structureChanging();
        rows_.erase(rows_.begin() + row);
        return;
    }
    beginRemoveRows({}, row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void ListboxModel::removeAllRows()
{
    if (batching())
        structureChanging();
    else
        beginResetModel();
    // Swapping with an empty vector releases the capacity, which clear() would keep.
    std::vector<ListboxRow>().swap(rows_); // give the memory of a large list back
    if (!batching())
        endResetModel();
}

std::string_view ListboxModel::text(int row, int column) const
{
    if (!validCell(row, column))
        return {};
    return rows_[static_cast<std::size_t>(row)].text(static_cast<std::size_t>(column));
}

void ListboxModel::setText(int row, int column, std::string_view text)
{
    if (!validCell(row, column))
        return;
    ListboxRow& stored = rows_[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    // No signal is sent when the text is already equal or when the row refuses the write (past
    // MaxBytes).
    if (stored.text(c) == text || !stored.setText(c, text))
        return;
    cellsChanged(row, row, column, column);
}

int ListboxModel::checkState(int row, int column) const
{
    if (!validCell(row, column))
        return 0;
    return (rows_[static_cast<std::size_t>(row)].attributes(static_cast<std::size_t>(column)) & CheckedBit) ? 1 : 0;
}

// States other than 0 and 1 are ignored.
void ListboxModel::setCheckState(int row, int column, int state)
{
    if (state == 0 || state == 1)
        setAttributeBits(row, column, CheckedBit, state == 1 ? CheckedBit : 0);
}

int ListboxModel::cellType(int row, int column) const
{
    if (!validCell(row, column))
        return Default;
    return rows_[static_cast<std::size_t>(row)].attributes(static_cast<std::size_t>(column)) & TypeMask;
}

void ListboxModel::setCellType(int row, int column, int type)
{
    // Types outside Default to Editable are ignored; only the two type bits change, so the check
    // bit is kept.
    if (type >= Default && type <= Editable)
        setAttributeBits(row, column, TypeMask, static_cast<std::uint8_t>(type));
}

void ListboxModel::setAttributeBits(int row, int column, std::uint8_t mask, std::uint8_t bits)
{
    if (!validCell(row, column))
        return;
    ListboxRow& stored = rows_[static_cast<std::size_t>(row)];
    const auto c = static_cast<std::size_t>(column);
    const std::uint8_t old = stored.attributes(c);
    // Only the masked bits change. Example: setting CheckedBit on a cell of own type Editable
    // (0x03) gives 0x07.
    const auto updated = static_cast<std::uint8_t>((old & ~mask) | bits);
    if (updated == old)
        return;
    stored.setAttributes(c, updated);
    cellsChanged(row, row, column, column);
}

int ListboxModel::columnType(int column) const
{
    return validColumn(column) ? int{columnTypes_[static_cast<std::size_t>(column)]} : int{Default};
}

void ListboxModel::setColumnType(int column, int type)
{
    if (!validColumn(column) || type < Default || type > Editable)
        return;
    auto& stored = columnTypes_[static_cast<std::size_t>(column)];
    if (stored == type)
        return;
    stored = static_cast<std::uint8_t>(type);
    // A column's type changes the effective type of every cell that has none of its own, so the
    // whole column is reported.
    if (!rows_.empty())
        cellsChanged(0, rows() - 1, column, column);
}

// Example: a cell of type Default in a Checkbox column is a Checkbox; a Default cell in a Default
// column is Normal.
int ListboxModel::effectiveType(int row, int column) const
{
    int type = cellType(row, column);
    if (type == Default)
        type = columnType(column);
    return type == Default ? Normal : type;
}

const std::string& ListboxModel::heading(int column) const
{
    // A static empty string keeps the returned reference valid for invalid columns.
    static const std::string none;
    return validColumn(column) ? headings_[static_cast<std::size_t>(column)] : none;
}

void ListboxModel::setHeading(int column, std::string_view text)
{
    if (!validColumn(column))
        return;
    headings_[static_cast<std::size_t>(column)] = text;
    // Only a pending reset suppresses this signal: inside a batch with no structural change, the
    // heading signal still goes out at once.
    if (!batchReset_)
        emit headerDataChanged(Qt::Horizontal, column, column);
}

int ListboxModel::headerType(int column) const
{
    return validColumn(column) ? headerTypes_[static_cast<std::size_t>(column)] : 0;
}

void ListboxModel::setHeaderType(int column, int kind)
{
    // Stores the kind without raising any signal.
    if (validColumn(column))
        headerTypes_[static_cast<std::size_t>(column)] = kind;
}

void ListboxModel::beginBatch() { ++batchDepth_; }

void ListboxModel::endBatch()
{
    // An endBatch without a matching begin is ignored, and only the outermost end sends anything.
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    const bool reset = std::exchange(batchReset_, false);
    // The dirty rectangle goes back to its empty form (bottom below top) for the next batch.
    const int top = std::exchange(dirtyTop_, 0), bottom = std::exchange(dirtyBottom_, -1);
    const int left = std::exchange(dirtyLeft_, 0), right = std::exchange(dirtyRight_, -1);
    if (reset)
        endResetModel();
    else if (bottom >= top && right >= left)
        emit dataChanged(index(top, left), index(std::min(bottom, rows() - 1), std::min(right, columns_ - 1)));
}

// The first structural change in a batch begins one reset, which endBatch ends. Later changes in
// the same batch add nothing.
void ListboxModel::structureChanging()
{
    if (!batchReset_) {
        batchReset_ = true;
        beginResetModel();
    }
}

// In a batch, the changed cells are merged into one bounding rectangle. A pending reset already
// covers them, and bottom below top marks an empty rectangle.
void ListboxModel::cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    if (!batching()) {
        emit dataChanged(index(firstRow, firstColumn), index(lastRow, lastColumn));
        return;
    }
    if (batchReset_)
        return;
    if (dirtyBottom_ < dirtyTop_) {
        dirtyTop_ = firstRow, dirtyBottom_ = lastRow, dirtyLeft_ = firstColumn, dirtyRight_ = lastColumn;
        return;
    }
    dirtyTop_ = std::min(dirtyTop_, firstRow);
    dirtyBottom_ = std::max(dirtyBottom_, lastRow);
    dirtyLeft_ = std::min(dirtyLeft_, firstColumn);
    dirtyRight_ = std::max(dirtyRight_, lastColumn);
}

// A table has no children, so any valid parent has no rows or columns.
int ListboxModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows(); }

int ListboxModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant ListboxModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validCell(index.row(), index.column()))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return shownText(text(index.row(), index.column()));
    case Qt::EditRole: {
        const std::string_view cell = text(index.row(), index.column());
        return QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    }
    case TextBytesRole:
        // The size is given as a qint64, whatever the text's length.
        return static_cast<qint64>(text(index.row(), index.column()).size());
    case TextCutRole: {
        bool cut = false;
        shownText(text(index.row(), index.column()), &cut);
        return cut;
    }
    case Qt::CheckStateRole:
        // A cell that is not a Checkbox gives no check state, so the view draws no box for it.
        if (effectiveType(index.row(), index.column()) != Checkbox)
            return {};
        return static_cast<int>(checkState(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked);
    default:
        return {};
    }
}

QVariant ListboxModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !validColumn(section))
        return {};
    return QString::fromStdString(heading(section));
}

Qt::ItemFlags ListboxModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || !validCell(index.row(), index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const int type = effectiveType(index.row(), index.column());
    // The forced index is a persistent one, so it follows its cell; it stops matching once that
    // cell is removed.
    if (type == Editable || (forcedEditable_.isValid() && forcedEditable_ == index))
        flags |= Qt::ItemIsEditable;
    if (type == Checkbox)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool ListboxModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !validCell(index.row(), index.column()))
        return false;
    const int row = index.row(), column = index.column();
    if (role == Qt::EditRole) {
        // A cell is one line: a tab or line break typed or pasted into its editor (which shows
        // it as blank space) becomes a space. Kept, it would split the cell into fields or lines
        // wherever its row is written as tab-separated text.
        QString line = value.toString();
        for (const char breaking : {'\t', '\r', '\n'})
            line.replace(QLatin1Char(breaking), QLatin1Char(' '));
        const std::string typed = line.toStdString();
        // Unchanged text counts as accepted but raises no userEdited.
        if (text(row, column) == typed)
            return true;
        setText(row, column, typed);
        // The text is read back because setText may refuse a text past MaxBytes; userEdited is
        // raised only when the typed text was stored.
        if (text(row, column) == typed && userEdited)
            userEdited(row, column);
        return true;
    }
    if (role == Qt::CheckStateRole) {
        // Any value other than Qt::Checked unchecks the cell.
        setCheckState(row, column, value.toInt() == Qt::Checked ? 1 : 0);
        return true;
    }
    return false;
}

} // namespace platform::detail

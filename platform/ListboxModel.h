#pragma once
// The list box's rows and the Qt model over them. Private to the platform layer: programs use
// platform::Listbox.
//
// A list box may hold millions of rows, so each row keeps its cells as UTF-8 in one heap block
// (ListboxRow); QString is made only for the cells a view asks to show.

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// One row: the texts of its cells and, per cell, one attribute byte (cell type and check state).
// Cells past the last one stored are empty and their attributes 0, so a row of empty cells
// takes no block at all.
class ListboxRow {
public:
    // A row keeps at most this many bytes of text and bookkeeping; a write that would pass it is
    // refused and leaves the row unchanged.
    static constexpr std::size_t MaxBytes = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t MaxColumns = std::numeric_limits<std::uint16_t>::max();

    ListboxRow() = default;

    // A row holding `cells` from column 0 on, at most `columns` of them; the cells that would
    // pass MaxBytes are left empty.
    template <class Range>
    static ListboxRow fromCells(const Range& cells, std::size_t columns);

    // "" for a column not stored.
    std::string_view text(std::size_t column) const;
    // False (row unchanged) when the row would pass MaxBytes or `column` >= MaxColumns.
    bool setText(std::size_t column, std::string_view text);

    // 0 for a column not stored.
    std::uint8_t attributes(std::size_t column) const;
    void setAttributes(std::size_t column, std::uint8_t value);

    // Forgets every cell and attribute from `columns` on.
    void truncate(std::size_t columns);

private:
    struct FreeBlock {
        void operator()(unsigned char* p) const noexcept { std::free(p); }
    };
    // Block layout: Header, then `attributes` bytes, then `cells` records, each the text's length
    // as a base-128 varint followed by the text.
    struct Header {
        std::uint32_t size; // whole block, header included
        std::uint16_t cells;
        std::uint16_t attributes;
    };

    static std::size_t capacityFor(std::size_t size);
    static std::size_t recordSize(std::size_t length);
    static unsigned char* putRecord(unsigned char* out, std::string_view text);

    Header header() const;
    void setHeader(const Header& header);
    // Offset of the record of `column` (< cells) and its size.
    std::size_t recordOffset(std::size_t column, std::size_t* recordBytes) const;
    // Replaces `removed` bytes at `offset` by `inserted` uninitialised bytes; returns where they start.
    unsigned char* splice(std::size_t offset, std::size_t removed, std::size_t inserted);
    void createEmptyBlock();
    void dropTrailingEmpties();

    std::unique_ptr<unsigned char, FreeBlock> block_;
};

// The model a list box's view shows: rows of text cells, column types, headings and the
// batching of change signals. Every index it takes is range-checked.
class ListboxModel final : public QAbstractTableModel {
public:
    enum CellKind : std::uint8_t { Default = 0, Normal = 1, Checkbox = 2, Editable = 3 };

    // A view shows at most this many characters of a cell, then an ellipsis: laying out a cell of
    // millions of characters would block the window on every repaint. The cell keeps its text.
    static constexpr qsizetype ShownCharacters = 1000;
    // Roles beyond Qt's own, for the delegate: the cell's text size in UTF-8 bytes (qint64), and
    // whether DisplayRole gives only the start of the text (bool).
    static constexpr int TextBytesRole = Qt::UserRole + 1;
    static constexpr int TextCutRole = Qt::UserRole + 2;

    // The first ShownCharacters characters of `text`, and "…" after them when there are more
    // (then `cut` is set). Characters are Unicode code points.
    static QString shownText(std::string_view text, bool* cut = nullptr);

    ListboxModel();
    ~ListboxModel() override;

    // Called after a user's edit, arriving through setData(), changed a cell's text.
    std::function<void(int row, int column)> userEdited;

    // Rows and columns (counts fit an int, as Qt's models need).
    int rows() const { return static_cast<int>(rows_.size()); }
    int columns() const { return columns_; }
    bool validCell(std::int64_t row, std::int64_t column) const;
    bool validRow(std::int64_t row) const { return row >= 0 && row < rows(); }
    bool validColumn(std::int64_t column) const { return column >= 0 && column < columns_; }

    void setColumns(int count);
    // False when the list already holds the most rows a model can have.
    bool appendRow(ListboxRow row);
    void removeRow(int row);
    void removeAllRows();

    std::string_view text(int row, int column) const;
    void setText(int row, int column, std::string_view text);
    int checkState(int row, int column) const;
    void setCheckState(int row, int column, int state);
    int cellType(int row, int column) const;
    void setCellType(int row, int column, int type);
    int columnType(int column) const;
    void setColumnType(int column, int type);
    // The type that decides how a cell shows and edits: its own, else its column's, else Normal.
    int effectiveType(int row, int column) const;

    const std::string& heading(int column) const;
    void setHeading(int column, std::string_view text);
    int headerType(int column) const;
    void setHeaderType(int column, int kind);

    // While a batch is open no change signal is sent; its end sends one reset (rows or columns
    // came or went) or one dataChanged over the cells written. Batches nest.
    void beginBatch();
    void endBatch();
    bool batching() const { return batchDepth_ > 0; }

    // Lets the view open an editor on one cell that is not editable (the list box's EditCell).
    void setForcedEditable(const QModelIndex& index) { forcedEditable_ = index; }

    // QAbstractTableModel
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // DisplayRole gives shownText(), EditRole the whole text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // EditRole is the user's edit (raises userEdited when the text changed), stored with its tabs,
    // CRs and LFs as spaces; CheckStateRole the user's click on a check box.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    // Attribute byte of a cell: bits 0-1 its own type, bit 2 its check state.
    static constexpr std::uint8_t TypeMask = 0x03;
    static constexpr std::uint8_t CheckedBit = 0x04;

    void setAttributeBits(int row, int column, std::uint8_t mask, std::uint8_t bits);
    // Called before rows or columns come or go inside a batch.
    void structureChanging();
    void cellsChanged(int firstRow, int lastRow, int firstColumn, int lastColumn);

    std::vector<ListboxRow> rows_;
    int columns_ = 1;
    std::vector<std::uint8_t> columnTypes_ = std::vector<std::uint8_t>(1, Default);
    std::vector<std::string> headings_ = std::vector<std::string>(1);
    std::vector<int> headerTypes_ = std::vector<int>(1, 0);
    QPersistentModelIndex forcedEditable_;

    int batchDepth_ = 0;
    bool batchReset_ = false;
    int dirtyTop_ = 0, dirtyBottom_ = -1, dirtyLeft_ = 0, dirtyRight_ = -1;
};

template <class Range>
ListboxRow ListboxRow::fromCells(const Range& cells, std::size_t columns)
{
    // First pass: how many cells to store (trailing empty ones are not) and how many bytes.
    std::size_t counted = 0, stored = 0, bytes = sizeof(Header), storedBytes = 0;
    for (const auto& cell : cells) {
        const std::string_view text(cell);
        if (counted == columns || bytes + recordSize(text.size()) > MaxBytes)
            break;
        ++counted;
        bytes += recordSize(text.size());
        if (!text.empty()) {
            stored = counted;
            storedBytes = bytes;
        }
    }
    ListboxRow row;
    if (stored == 0)
        return row;
    row.block_.reset(static_cast<unsigned char*>(std::malloc(capacityFor(storedBytes))));
    if (!row.block_)
        throw std::bad_alloc();
    row.setHeader({static_cast<std::uint32_t>(storedBytes), static_cast<std::uint16_t>(stored), 0});
    unsigned char* out = row.block_.get() + sizeof(Header);
    std::size_t written = 0;
    for (const auto& cell : cells) {
        if (written == stored)
            break;
        out = putRecord(out, std::string_view(cell));
        ++written;
    }
    return row;
}

} // namespace platform::detail

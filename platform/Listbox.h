#pragma once
// A list box: rows of text cells under an optional heading row, some cells with a check box,
// some editable in place. The cells are the only store of the rows (UTF-8, compact enough for
// millions of rows); a QTableView shows them.
//
// Rows and columns count from 0. A row or column outside the list is never an error: getters
// give "" or 0, setters and actions do nothing.
//
// Cells of any length: the view draws at most the first 1,000 characters of a cell, then an
// ellipsis, and a cell cut in the view (by its column's width or its length) shows its text, up to
// that length, as a tool tip. The cell editor takes the whole text; a text of more than 100,000
// bytes opens as a read-only preview of its start (typing over the whole selection replaces the
// text, any other edit loads it whole first), since laying out such a text takes seconds.

#include "platform/Control.h"

#include <QPersistentModelIndex>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QItemSelectionModel;
class QKeyEvent;
class QTableView;

namespace platform {

class Graphics;

namespace detail {
class ListboxModel;
class ListboxView;
class ListboxDelegate;
} // namespace detail

class Listbox : public Control {
public:
    // Cell and column types. A cell's own type, when not TypeDefault, overrides its column's;
    // a cell whose column is TypeDefault too is TypeNormal.
    static constexpr int TypeDefault = 0;
    static constexpr int TypeNormal = 1;   // text only
    static constexpr int TypeCheckbox = 2; // a check box the user can toggle, then the text
    static constexpr int TypeEditable = 3; // text the user can edit in place

    // The most columns and rows a list box can hold; SetColumnCount beyond does nothing, and so
    // does AddRow on a full list.
    static constexpr std::int64_t MaxColumns = 65535;
    static constexpr std::int64_t MaxRows = 2147483647;

    // One column, no rows, no heading row, one row selectable at a time.
    Listbox();
    ~Listbox() override;

    // --- Rows -----------------------------------------------------------------------------------
    std::int64_t ListCount() const;
    // Appends a row of empty cells, unchecked, every cell TypeDefault.
    void AddRow();
    // Appends a row holding `cells` from column 0 on; cells past the last column are dropped.
    void AddRow(std::initializer_list<std::string_view> cells);
    void AddRow(const std::vector<std::string>& cells);
    // The same for cells whose texts live elsewhere (views into a file read whole): one copy, into
    // the row.
    void AddRow(std::span<const std::string_view> cells);
    void RemoveRow(std::int64_t row);
    void DeleteAllRows();

    // --- Columns --------------------------------------------------------------------------------
    std::int64_t ColumnCount() const;
    // Columns kept keep their type, heading and cells; columns added start empty and TypeDefault;
    // cells of columns removed are forgotten. A count below 0 or above MaxColumns does nothing.
    void SetColumnCount(std::int64_t count);
    int ColumnType(std::int64_t column) const;
    // `type` one of the Type constants; any other value does nothing.
    void ColumnType(std::int64_t column, int type);

    // --- Cells ----------------------------------------------------------------------------------
    std::string Cell(std::int64_t row, std::int64_t column) const;
    // A write from code: never raises CellTextChange. A row holds at most about 4 GiB of text;
    // a write past that does nothing.
    void SetCell(std::int64_t row, std::int64_t column, std::string_view text);
    // The cell's check box: Unchecked or Checked. Kept for any cell, shown where the cell's type is
    // TypeCheckbox. SetCellState with another value does nothing.
    enum CheckState : int { Unchecked = 0, Checked = 1 };
    int CellState(std::int64_t row, std::int64_t column) const;
    void SetCellState(std::int64_t row, std::int64_t column, int state);
    // The cell's own type (TypeDefault unless set).
    int CellType(std::int64_t row, std::int64_t column) const;
    void CellType(std::int64_t row, std::int64_t column, int type);

    // Many changes at once: while a Batch lives, AddRow, RemoveRow, SetCell and the other writes
    // send the view no signal each; its end updates the view once. Batches nest. A batch that adds
    // or removes rows or columns clears the selection and closes an open cell editor.
    class Batch {
    public:
        explicit Batch(Listbox& listbox) : listbox_(listbox) { listbox_.BeginUpdate(); }
        ~Batch() { listbox_.EndUpdate(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Listbox& listbox_;
    };
    void BeginUpdate();
    void EndUpdate();

    // --- Selection ------------------------------------------------------------------------------
    bool Selected(std::int64_t row) const;
    // In single selection, selecting a row deselects the others.
    void SetSelected(std::int64_t row, bool on);
    // One row at a time, or several rows (Shift- and Ctrl-click); other values do nothing.
    enum SelectionKind : int { SelectionSingle = 0, SelectionMultiple = 1 };
    void SetSelectionType(int type);
    int SelectionType() const { return selectionType_; }
    // Selects every row when several rows may be selected; in single selection, nothing.
    void SelectAll();

    // --- Copying rows (Ctrl+C, Edit > Copy) ----------------------------------------------------
    // With no editor open, the keys Ctrl+A and Ctrl+C do SelectAll and CopySelectedRows, as Edit >
    // Select All and Edit > Copy do (EditFocused in Application.h).
    //
    // The columns a copy takes from each selected row, in this order; none (the default) makes
    // Copy do nothing. Columns outside the list give empty fields.
    void SetCopyColumns(std::vector<std::int64_t> columns) { copyColumns_ = std::move(columns); }
    const std::vector<std::int64_t>& CopyColumns() const { return copyColumns_; }
    // The selected rows from top to bottom, one line each ending in "\n": the row's cells of
    // `columns` joined by tabs.
    std::string SelectedRowsText(const std::vector<std::int64_t>& columns) const;
    // Puts SelectedRowsText(CopyColumns()) on the clipboard; false, and the clipboard left as it
    // was, when no row is selected or no copy columns are set.
    bool CopySelectedRows();

    // --- Cell editor ----------------------------------------------------------------------------
    // A cell the user edits holds one line: a tab, CR or LF typed or pasted into the editor is
    // kept as a space, so that a row written as tab-separated text keeps its fields and lines.
    // Writes from code keep their text as given.
    // Scrolls to the cell and opens the editor on it with its text selected, whatever the cell's
    // type. An editor open elsewhere is closed first as leaving its cell does (CellTextChange
    // raised when its text changed). Works on a list box that is not shown.
    void EditCell(std::int64_t row, std::int64_t column);
    // True, with the cell, while the editor is open.
    bool EditedCell(std::int64_t& row, std::int64_t& column) const;
    // Ends the open edit as leaving the cell does: the text is kept (CellTextChange raised when it
    // changed) and the editor closes. Nothing when no editor is open.
    void CommitEdit();

    // --- Heading row and columns' look ----------------------------------------------------------
    std::string Heading(std::int64_t column) const;
    void Heading(std::int64_t column, std::string_view text);
    void SetHasHeading(bool shown);
    bool HasHeading() const;
    // Column widths in pixels, separated by commas ("60,80,80"). Columns without a width (the
    // list is short, or the entry is empty or not a number) share the width left. Widths past the
    // last column are ignored; a width stays with its column when the column count changes.
    void ColumnWidths(std::string_view widths);
    // A column's header kind, kept for the program; it changes nothing shown.
    int HeaderType(std::int64_t column) const;
    void HeaderType(std::int64_t column, int kind);
    // Whether the user can drag column borders (columns with a width from ColumnWidths).
    void SetColumnsResizable(bool on);
    // Scroll bars: shown or never; shown ones always there unless auto-hidden, then only when
    // needed. Defaults: vertical shown, horizontal not, auto-hide on.
    void SetScrollBarVertical(bool shown);
    void SetScrollBarHorizontal(bool shown);
    void SetAutoHideScrollbars(bool on);
    // Grid lines between columns (vertical) and rows (horizontal): GridLinesDefault and
    // GridLinesNone draw none, GridLinesThin and any larger number a thin line.
    enum GridLinesKind : int { GridLinesDefault = 0, GridLinesNone = 1, GridLinesThin = 2 };
    void SetGridLinesVertical(int kind);
    void SetGridLinesHorizontal(int kind);

    // --- Events (bound by the window; each receives the list box first) -------------------------
    // One that throws is shown in a message box naming it and taken as unhandled
    // (platform/EventGuard.h).
    // Raised by RaiseOpen once the window holding the list box has been built.
    std::function<void(Listbox&)> Open;
    // For every cell painted: `g` covers the cell. Painted under the cell's text and check box and
    // under the highlight of a selected row. Returning true leaves out the text and check box.
    std::function<bool(Listbox&, Graphics& g, std::int64_t row, std::int64_t column)> CellBackgroundPaint;
    // The user committed an edit that changed the cell's text (by leaving the cell, Tab or Return).
    // Never raised for a write from code.
    std::function<void(Listbox&, std::int64_t row, std::int64_t column)> CellTextChange;
    // A key typed in the cell editor: Tab and Shift-Tab as "\t" (Keyboard::AsyncShiftKey tells
    // them apart), Return and Enter as "\r", other keys as their text (keys without text are not
    // raised). Tab and Return first commit the edit and close the editor, then arrive here, and
    // go nowhere else: with false the editor stays closed, nothing moves. For other keys true
    // means handled (the editor does not get the key), false lets the editor have it.
    std::function<bool(Listbox&, std::int64_t row, std::int64_t column, const std::string& key)> CellKeyDown;

    void RaiseOpen() override;

    // --- For the platform layer and tests ------------------------------------------------------
    QAbstractItemModel* model() const;
    QTableView* view() const;
    // The open cell editor (a QLineEdit), or nullptr.
    QWidget* editorWidget() const;

private:
    friend class detail::ListboxView;
    friend class detail::ListboxDelegate;

    // Called by the view and the delegate.
    void editorOpened(QWidget* editor, const QModelIndex& index);
    void editorClosed();
    bool editorKeyPressed(QWidget* editor, const QKeyEvent& event);
    bool paintCellBackground(Graphics& g, int row, int column);
    int gridLinesVertical() const { return gridLinesVertical_; }
    int gridLinesHorizontal() const { return gridLinesHorizontal_; }

    bool raiseCellKeyDown(std::int64_t row, std::int64_t column, const std::string& key);
    void applyColumnWidths();
    void applyScrollBars();

    std::unique_ptr<detail::ListboxModel> model_;
    std::unique_ptr<QItemSelectionModel> selection_;
    QPointer<QWidget> editor_;
    QPersistentModelIndex editorIndex_;
    // Cells whose user edit was committed while their editor was still open; raised as
    // CellTextChange once it has closed.
    std::vector<std::pair<int, int>> pendingTextChanges_;

    std::vector<std::int64_t> copyColumns_;
    std::vector<int> columnWidths_;
    bool columnsResizable_ = false;
    bool columnsChangedInBatch_ = false;
    int selectionType_ = 0;
    bool scrollBarVertical_ = true;
    bool scrollBarHorizontal_ = false;
    bool autoHideScrollbars_ = true;
    int gridLinesVertical_ = 0;
    int gridLinesHorizontal_ = 0;
};

} // namespace platform

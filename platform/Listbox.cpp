/*
 * Implements Listbox as a QTableView (ListboxView) over a ListboxModel and a selection model that
 * the Listbox owns. Public calls check row and column against the model, ignore or default
 * out-of-range ones, and forward the rest. Cell editing runs as a cycle. The model records user
 * edits in pendingTextChanges_. editorOpened remembers the open editor. ListboxView::closeEditor
 * then calls editorClosed, which raises CellTextChange once per recorded edit. Column widths are
 * parsed from text and applied to the header, and the header work waits while an update batch is
 * open.
 */
#include "platform/Listbox.h"

#include "platform/EventGuard.h"
#include "platform/Graphics.h"
#include "platform/ListboxDelegate.h"
#include "platform/ListboxModel.h"
#include "platform/Window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTableView>
#include <QtGlobal>

#include <algorithm>
#include <charconv>

namespace platform {

namespace detail {

// The list box's table view. It tells the list box when a cell editor has closed, so that a
// user's committed edit is raised once the editor is gone and the handler may open another.
class ListboxView final : public QTableView {
public:
    // owner_ must outlive the view; the Listbox destructor deletes the view before its other
    // members go.
    explicit ListboxView(Listbox& owner) : owner_(owner) {}

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        // The base call runs first, so the editor is no longer the index widget when editorClosed
        // raises handlers that may open a new one.
        QTableView::closeEditor(editor, hint);
        owner_.editorClosed();
    }

    // The view's own Ctrl+C copies one cell's text; ours copies whole rows.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Select-all goes through Listbox::SelectAll, which does nothing in single selection; the
        // key is swallowed even then.
        if (event->matches(QKeySequence::SelectAll)) {
            owner_.SelectAll();
            event->accept();
            return;
        }
        // The key is accepted even when nothing is copied, so the view's one-cell copy never runs.
        if (event->matches(QKeySequence::Copy)) {
            owner_.CopySelectedRows();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    Listbox& owner_;
};

} // namespace detail

namespace {

// 1 << 20 is 1048576 pixels; larger given widths are clamped to it.
constexpr int MaxColumnWidth = 1 << 20;

// "60, 80,,x" -> {60, 80, -1, -1}: -1 where no usable width is given.
std::vector<int> parseColumnWidths(std::string_view text)
{
    std::vector<int> widths;
    // Blank or whitespace-only text gives no entries, so every column stretches.
    if (text.find_first_not_of(" \t") == std::string_view::npos)
        return widths;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        // With no comma left, substr(start, npos) takes the rest of the text.
        std::string_view entry = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        // Spaces and tabs are trimmed. An all-blank entry becomes empty, which from_chars rejects.
        const std::size_t first = entry.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            entry = {};
        else
            entry = entry.substr(first, entry.find_last_not_of(" \t") - first + 1);
        int width = -1;
        const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), width);
        // Non-numbers, trailing text ("80px"), negatives and overflow all become -1. "60, 80,,x"
        // traces to 60, 80, -1, -1.
        if (error != std::errc() || end != entry.data() + entry.size() || width < 0)
            width = -1;
        widths.push_back(std::min(width, MaxColumnWidth));
        // Entries past MaxColumns are ignored.
        if (comma == std::string_view::npos || widths.size() == static_cast<std::size_t>(Listbox::MaxColumns))
            return widths;
        start = comma + 1;
    }
}

} // namespace

Listbox::Listbox()
    : Control(new detail::ListboxView(*this)),
      model_(std::make_unique<detail::ListboxModel>()),
      selection_(std::make_unique<QItemSelectionModel>(model_.get()))
{
    QTableView* table = view();
    table->setModel(model_.get());
    // The selection lives with the rows, so that it can be read even after the widget is gone.
    QItemSelectionModel* viewsOwn = table->selectionModel();
    table->setSelectionModel(selection_.get());
    delete viewsOwn;
    // The delegate is parented to the table, which deletes it.
    table->setItemDelegate(new detail::ListboxDelegate(*this, table));

    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setTabKeyNavigation(false); // Tab leaves the list box, as it leaves any control
    table->setShowGrid(false);         // grid lines are the delegate's, per direction
    table->setWordWrap(false);
    table->setCornerButtonEnabled(false);

    // One fixed height for every row: the view never measures rows, however many there are.
    QHeaderView* rowHeader = table->verticalHeader();
    rowHeader->hide();
    rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    // Row height is the font's line height plus 6, e.g. 16 + 6 = 22 pixels.
    const int rowHeight = table->fontMetrics().height() + 6;
    rowHeader->setMinimumSectionSize(rowHeight);
    rowHeader->setDefaultSectionSize(rowHeight);

    QHeaderView* heading = table->horizontalHeader();
    heading->hide();
    heading->setHighlightSections(false);
    // A minimum of 0 lets a given width of 0 shrink a column to nothing.
    heading->setMinimumSectionSize(0);

    // A user's commit is only recorded here. It is raised in editorClosed, once the editor is
    // gone.
    model_->userEdited = [this](int row, int column) { pendingTextChanges_.emplace_back(row, column); };
    // These bring the view in line with the default field values.
    SetSelectionType(SelectionSingle);
    applyScrollBars();
    applyColumnWidths();
}

Listbox::~Listbox()
{
    // The view first: it refers to the model and the selection.
    delete widget();
}

QAbstractItemModel* Listbox::model() const { return model_.get(); }

QTableView* Listbox::view() const { return static_cast<QTableView*>(widget()); }

void Listbox::RaiseOpen()
{
    if (Open)
        detail::guarded([this] { return detail::eventName(*this, "Open"); }, [&] { Open(*this); });
}

// --- Rows ---------------------------------------------------------------------------------------

std::int64_t Listbox::ListCount() const { return model_->rows(); }

void Listbox::AddRow() { model_->appendRow(detail::ListboxRow()); }

void Listbox::AddRow(std::initializer_list<std::string_view> cells)
{
    model_->appendRow(detail::ListboxRow::fromCells(cells, static_cast<std::size_t>(model_->columns())));
}

void Listbox::AddRow(const std::vector<std::string>& cells)
{
    model_->appendRow(detail::ListboxRow::fromCells(cells, static_cast<std::size_t>(model_->columns())));
}

void Listbox::AddRow(std::span<const std::string_view> cells)
{
    model_->appendRow(detail::ListboxRow::fromCells(cells, static_cast<std::size_t>(model_->columns())));
}

void Listbox::RemoveRow(std::int64_t row)
{
    // An out-of-range row is ignored. After validRow, the cast to int cannot lose the row.
    if (model_->validRow(row))
        model_->removeRow(static_cast<int>(row));
}

void Listbox::DeleteAllRows() { model_->removeAllRows(); }

// --- Columns ------------------------------------------------------------------------------------

std::int64_t Listbox::ColumnCount() const { return model_->columns(); }

void Listbox::SetColumnCount(std::int64_t count)
{
    // A count outside 0..MaxColumns is ignored, leaving the columns as they were.
    if (count < 0 || count > MaxColumns)
        return;
    model_->setColumns(static_cast<int>(count));
    // During a batch, header widths wait for EndUpdate; the flag remembers that they need redoing.
    if (model_->batching())
        columnsChangedInBatch_ = true;
    else
        applyColumnWidths();
}

int Listbox::ColumnType(std::int64_t column) const
{
    return model_->validColumn(column) ? model_->columnType(static_cast<int>(column)) : TypeDefault;
}

void Listbox::ColumnType(std::int64_t column, int type)
{
    if (model_->validColumn(column))
        model_->setColumnType(static_cast<int>(column), type);
}

// --- Cells --------------------------------------------------------------------------------------

std::string Listbox::Cell(std::int64_t row, std::int64_t column) const
{
    if (!model_->validCell(row, column))
        return {};
    return std::string(model_->text(static_cast<int>(row), static_cast<int>(column)));
}

void Listbox::SetCell(std::int64_t row, std::int64_t column, std::string_view text)
{
    if (model_->validCell(row, column))
        model_->setText(static_cast<int>(row), static_cast<int>(column), text);
}

int Listbox::CellState(std::int64_t row, std::int64_t column) const
{
    if (!model_->validCell(row, column))
        return 0;
    return model_->checkState(static_cast<int>(row), static_cast<int>(column));
}

void Listbox::SetCellState(std::int64_t row, std::int64_t column, int state)
{
    if (model_->validCell(row, column))
        model_->setCheckState(static_cast<int>(row), static_cast<int>(column), state);
}

int Listbox::CellType(std::int64_t row, std::int64_t column) const
{
    if (!model_->validCell(row, column))
        return TypeDefault;
    return model_->cellType(static_cast<int>(row), static_cast<int>(column));
}

void Listbox::CellType(std::int64_t row, std::int64_t column, int type)
{
    if (model_->validCell(row, column))
        model_->setCellType(static_cast<int>(row), static_cast<int>(column), type);
}

void Listbox::BeginUpdate() { model_->beginBatch(); }

void Listbox::EndUpdate()
{
    model_->endBatch();
    // Widths are applied only once batching() reports false, and only if columns changed
    // meanwhile; exchange also resets the flag.
    if (!model_->batching() && std::exchange(columnsChangedInBatch_, false))
        applyColumnWidths();
}

// --- Selection ----------------------------------------------------------------------------------

bool Listbox::Selected(std::int64_t row) const
{
    // Rows are checked with the root parent, since the model is flat.
    return model_->validRow(row) && selection_->isRowSelected(static_cast<int>(row), QModelIndex());
}

void Listbox::SetSelected(std::int64_t row, bool on)
{
    // With no columns there is no index to select.
    if (!model_->validRow(row) || model_->columns() == 0)
        return;
    // Deselect clears just this row. In single mode, selecting replaces the selection; in multiple
    // mode it is added to it.
    QItemSelectionModel::SelectionFlags how = QItemSelectionModel::Rows;
    if (!on)
        how |= QItemSelectionModel::Deselect;
    else if (selectionType_ == SelectionSingle)
        how |= QItemSelectionModel::ClearAndSelect;
    else
        how |= QItemSelectionModel::Select;
    selection_->select(model_->index(static_cast<int>(row), 0), how);
}

void Listbox::SetSelectionType(int type)
{
    if (type != SelectionSingle && type != SelectionMultiple)
        return;
    selectionType_ = type;
    if (QTableView* table = view())
        table->setSelectionMode(type == SelectionSingle ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
}

void Listbox::SelectAll()
{
    // Select-all works only in multiple selection with at least one cell.
    if (selectionType_ != SelectionMultiple || model_->rows() == 0 || model_->columns() == 0)
        return;
    // One range, however many rows.
    selection_->select(QItemSelection(model_->index(0, 0), model_->index(model_->rows() - 1, 0)),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

std::string Listbox::SelectedRowsText(const std::vector<std::int64_t>& columns) const
{
    // The selection's ranges, not a test of every row: a million rows selected at once are one range.
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange& range : selection_->selection())
        if (range.isValid())
            spans.emplace_back(range.top(), range.bottom());
    // Sorting by top lets next skip rows already written. With (2,5) and (4,8), rows 2–5 are
    // written, then 6–8.
    std::sort(spans.begin(), spans.end());
    std::string text;
    int next = 0; // rows above it are written already (ranges may overlap)
    for (const auto& [top, bottom] : spans) {
        for (int row = std::max(top, next); row <= bottom; ++row) {
            for (std::size_t i = 0; i < columns.size(); ++i) {
                if (i > 0)
                    text += '\t';
                // Cell gives "" for an invalid column, so a bad entry in columns yields an empty
                // field, not an error.
                text += Cell(row, columns[i]);
            }
            text += '\n';
        }
        next = std::max(next, bottom + 1);
    }
    return text;
}

bool Listbox::CopySelectedRows()
{
    // An empty copyColumns_ turns copying off.
    if (copyColumns_.empty() || !selection_->hasSelection())
        return false;
    const std::string text = SelectedRowsText(copyColumns_);
    if (text.empty())
        return false;
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    return true;
}

// --- Cell editor --------------------------------------------------------------------------------

void Listbox::EditCell(std::int64_t row, std::int64_t column)
{
    if (!view() || !model_->validCell(row, column))
        return;
    std::int64_t editedRow = 0, editedColumn = 0;
    if (EditedCell(editedRow, editedColumn)) {
        // Asking for the cell already being edited only gives its editor the focus back.
        if (editedRow == row && editedColumn == column) {
            editor_->setFocus();
            return;
        }
        // An edit open elsewhere is committed first, which may run CellTextChange.
        CommitEdit();
        // The CellTextChange handler may have changed the list.
        if (!view() || !model_->validCell(row, column))
            return;
    }
    const QModelIndex index = model_->index(static_cast<int>(row), static_cast<int>(column));
    QTableView* table = view();
    // Moving the current cell closes an editor a handler may have opened meanwhile.
    selection_->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    table->scrollTo(index);
    // The forced-editable index is set only around edit() and cleared right after, so it lets this
    // call open an editor without lasting.
    model_->setForcedEditable(index);
    table->edit(index);
    model_->setForcedEditable(QModelIndex());
    // The editor's text is selected whole, so typing replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(editorWidget()))
        line->selectAll();
}

bool Listbox::EditedCell(std::int64_t& row, std::int64_t& column) const
{
    if (!editorWidget())
        return false;
    // editorIndex_ is a persistent index, so it follows the cell when rows above it are removed.
    row = editorIndex_.row();
    column = editorIndex_.column();
    return true;
}

QWidget* Listbox::editorWidget() const
{
    QTableView* table = view();
    if (!table || !editor_ || !editorIndex_.isValid())
        return nullptr;
    // A closed editor lingers until deleted later; the view no longer lists it.
    return table->indexWidget(editorIndex_) == editor_ ? editor_.data() : nullptr;
}

void Listbox::CommitEdit()
{
    QWidget* editor = editorWidget();
    if (!editor)
        return;
    // finishEditing ends the edit through the delegate; nothing happens if the view's delegate is
    // not a ListboxDelegate.
    if (auto* delegate = dynamic_cast<detail::ListboxDelegate*>(view()->itemDelegate()))
        delegate->finishEditing(editor);
}

void Listbox::editorOpened(QWidget* editor, const QModelIndex& index)
{
    editor_ = editor;
    // The persistent index is what editorWidget compares with the view's index widget.
    editorIndex_ = QPersistentModelIndex(index);
}

void Listbox::editorClosed()
{
    // The list is emptied before any handler runs, and even when none is raised, so edits made by
    // handlers start a fresh list.
    const auto changes = std::exchange(pendingTextChanges_, {});
    // Closing a window hides it, which takes the focus from an open editor and so ends the edit;
    // the window is gone by then and none of its code may run (the typed text is gone with it).
    if (!CellTextChange || (ParentWindow() && !ParentWindow()->IsOpen()))
        return;
    // Each recorded (row, column) is raised once, in the order the edits were made.
    for (const auto& [row, column] : changes)
        detail::guarded([this] { return detail::eventName(*this, "CellTextChange"); },
                        [&] { CellTextChange(*this, row, column); });
}

bool Listbox::editorKeyPressed(QWidget* editor, const QKeyEvent& event)
{
    std::int64_t row = 0, column = 0;
    // Keys from an editor other than the current one are left to the editor.
    if (editor != editorWidget() || !EditedCell(row, column))
        return false;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // The commit comes before the handler so the handler sees the new text. Tab and Backtab
        // both arrive as "\t"; Shift can be read from Keyboard. The key is always consumed.
        CommitEdit();
        raiseCellKeyDown(row, column, "\t");
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CommitEdit();
        // Return and keypad Enter both arrive as "\r".
        raiseCellKeyDown(row, column, "\r");
        return true;
    default: {
        const std::string text = event.text().toStdString();
        // Keys that produce no text are left alone; for the rest, the handler's result decides
        // whether the editor still gets the key.
        return !text.empty() && raiseCellKeyDown(row, column, text);
    }
    }
}

bool Listbox::raiseCellKeyDown(std::int64_t row, std::int64_t column, const std::string& key)
{
    if (!CellKeyDown)
        return false;
    return detail::guarded([this] { return detail::eventName(*this, "CellKeyDown"); },
                           [&] { return CellKeyDown(*this, row, column, key); });
}

bool Listbox::paintCellBackground(Graphics& g, int row, int column)
{
    if (!CellBackgroundPaint)
        return false;
    // Unlike the other events here, this one passes detail::Report::OnceLater to guarded.
    return detail::guarded([this] { return detail::eventName(*this, "CellBackgroundPaint"); },
                           [&] { return CellBackgroundPaint(*this, g, row, column); }, detail::Report::OnceLater);
}

// --- Heading row and columns' look --------------------------------------------------------------

std::string Listbox::Heading(std::int64_t column) const
{
    return model_->validColumn(column) ? model_->heading(static_cast<int>(column)) : std::string();
}

void Listbox::Heading(std::int64_t column, std::string_view text)
{
    if (model_->validColumn(column))
        model_->setHeading(static_cast<int>(column), text);
}

void Listbox::SetHasHeading(bool shown)
{
    if (QTableView* table = view())
        table->horizontalHeader()->setVisible(shown);
}

bool Listbox::HasHeading() const
{
    QTableView* table = view();
    // isHidden reflects only an explicit hide, so the answer holds even before the window is
    // shown.
    return table && !table->horizontalHeader()->isHidden();
}

void Listbox::ColumnWidths(std::string_view widths)
{
    columnWidths_ = parseColumnWidths(widths);
    applyColumnWidths();
}

int Listbox::HeaderType(std::int64_t column) const
{
    return model_->validColumn(column) ? model_->headerType(static_cast<int>(column)) : 0;
}

void Listbox::HeaderType(std::int64_t column, int kind)
{
    if (model_->validColumn(column))
        model_->setHeaderType(static_cast<int>(column), kind);
}

void Listbox::SetColumnsResizable(bool on)
{
    columnsResizable_ = on;
    applyColumnWidths();
}

void Listbox::applyColumnWidths()
{
    QTableView* table = view();
    if (!table)
        return;
    QHeaderView* heading = table->horizontalHeader();
    // Only columns that both the header and the model have are set.
    const int columns = std::min(heading->count(), model_->columns());
    for (int column = 0; column < columns; ++column) {
        const auto given = static_cast<std::size_t>(column);
        // A column past the given list, or given as -1, stretches to share the free width.
        const int width = given < columnWidths_.size() ? columnWidths_[given] : -1;
        if (width < 0) {
            heading->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            // A given width is fixed, or user-resizable when columnsResizable_ is on.
            heading->setSectionResizeMode(column, columnsResizable_ ? QHeaderView::Interactive : QHeaderView::Fixed);
            heading->resizeSection(column, width);
        }
    }
}

void Listbox::SetScrollBarVertical(bool shown)
{
    scrollBarVertical_ = shown;
    applyScrollBars();
}

void Listbox::SetScrollBarHorizontal(bool shown)
{
    scrollBarHorizontal_ = shown;
    applyScrollBars();
}

void Listbox::SetAutoHideScrollbars(bool on)
{
    autoHideScrollbars_ = on;
    applyScrollBars();
}

void Listbox::applyScrollBars()
{
    QTableView* table = view();
    if (!table)
        return;
    // A hidden bar is always off; a shown one is always on, or shown as needed when auto-hide is
    // on.
    const auto policy = [this](bool shown) {
        if (!shown)
            return Qt::ScrollBarAlwaysOff;
        return autoHideScrollbars_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOn;
    };
    table->setVerticalScrollBarPolicy(policy(scrollBarVertical_));
    table->setHorizontalScrollBarPolicy(policy(scrollBarHorizontal_));
}

void Listbox::SetGridLinesVertical(int kind)
{
    gridLinesVertical_ = kind;
    // Grid lines are drawn by the delegate, so a repaint of the viewport is all it takes to show
    // the change.
    if (QTableView* table = view())
        table->viewport()->update();
}

void Listbox::SetGridLinesHorizontal(int kind)
{
    gridLinesHorizontal_ = kind;
    if (QTableView* table = view())
        table->viewport()->update();
}

} // namespace platform

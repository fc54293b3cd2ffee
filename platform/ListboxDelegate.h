#pragma once
// Paints a list box's cells and makes its cell editors. Private to the platform layer.

#include <QStyledItemDelegate>

namespace platform {
class Listbox;
}

namespace platform::detail {

class ListboxDelegate final : public QStyledItemDelegate {
public:
    ListboxDelegate(Listbox& listbox, QObject* parent);

    // The cell background event first, then the highlight of a selected row, then the check box
    // and text (unless the event left them out), then the grid lines.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The editor is a QLineEdit that takes text of any length. It writes back only a text that
    // differs from the one it opened with, so leaving an unchanged cell raises no change.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // A cell whose text is cut in the view, by the column's width or because it is long, shows
    // its text (up to the shown length) as a tool tip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The tool tip of a cell as the view shows it with `option`; empty when the whole text shows.
    QString toolTip(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    // Commits `editor`'s text and closes it, as leaving its cell does.
    void finishEditing(QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void paintGridLines(QPainter* painter, const QStyleOptionViewItem& option) const;

    Listbox& listbox_;
};

} // namespace platform::detail

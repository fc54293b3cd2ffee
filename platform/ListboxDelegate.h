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

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Commits `editor`'s text and closes it, as leaving its cell does.
    void finishEditing(QWidget* editor);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void paintGridLines(QPainter* painter, const QStyleOptionViewItem& option) const;

    Listbox& listbox_;
};

} // namespace platform::detail

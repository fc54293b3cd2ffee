#include "platform/ListboxDelegate.h"

#include "platform/Graphics.h"
#include "platform/Listbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace platform::detail {

ListboxDelegate::ListboxDelegate(Listbox& listbox, QObject* parent) : QStyledItemDelegate(parent), listbox_(listbox) {}

void ListboxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    opt.state &= ~QStyle::State_HasFocus; // rows are selected whole: no focus frame around one cell

    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    Graphics g(*painter, opt.rect.x(), opt.rect.y(), opt.rect.width(), opt.rect.height());
    const bool contentLeftOut = listbox_.paintCellBackground(g, index.row(), index.column());
    painter->restore();

    if (opt.state & QStyle::State_Selected) {
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                : QPalette::Inactive;
        painter->fillRect(opt.rect, opt.palette.brush(group, QPalette::Highlight));
    }
    if (!contentLeftOut) {
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }
    paintGridLines(painter, opt);
}

void ListboxDelegate::paintGridLines(QPainter* painter, const QStyleOptionViewItem& option) const
{
    const bool vertical = listbox_.gridLinesVertical() >= 2;
    const bool horizontal = listbox_.gridLinesHorizontal() >= 2;
    if (!vertical && !horizontal)
        return;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const auto rgb = static_cast<QRgb>(style->styleHint(QStyle::SH_Table_GridLineColor, &option, widget));
    painter->save();
    painter->setPen(QColor::fromRgba(rgb));
    const QRect& r = option.rect;
    if (vertical)
        painter->drawLine(r.topRight(), r.bottomRight());
    if (horizontal)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
}

QWidget* ListboxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    listbox_.editorOpened(editor, index);
    return editor;
}

void ListboxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setText(index.data(Qt::EditRole).toString());
}

void ListboxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        model->setData(index, line->text(), Qt::EditRole);
}

void ListboxDelegate::finishEditing(QWidget* editor)
{
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

bool ListboxDelegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && listbox_.editorKeyPressed(editor, *static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace platform::detail

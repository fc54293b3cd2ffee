#include "platform/ListboxDelegate.h"

#include "platform/Graphics.h"
#include "platform/Listbox.h"
#include "platform/ListboxModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QTextDocument>
#include <QToolTip>

#include <limits>

namespace platform::detail {

namespace {

// The editor of one cell. A QLineEdit lays out its whole text on every change and every paint,
// which for a cell of 50 MB takes seconds and gigabytes each time. So a cell longer than
// LongText bytes opens as a preview: the start of its text as the view shows it, read-only and
// selected, with the whole text left in the cell. An edit that replaces the whole selection
// (typing, Backspace, Delete, Cut, Paste) replaces the whole text without ever loading it; any
// other edit first loads the whole text, the price of editing inside such a text.
class CellEditor final : public QLineEdit {
public:
    static constexpr qint64 LongText = 100'000;

    CellEditor(QWidget* parent, const QModelIndex& index) : QLineEdit(parent), index_(index)
    {
        setFrame(false);
        setMaxLength(std::numeric_limits<int>::max()); // QLineEdit's own default cuts at 32767
    }

    // Takes the cell's text from the model (when the editor opens, and when code rewrites the cell
    // meanwhile).
    void load()
    {
        replaced_ = false;
        preview_ = index_.data(ListboxModel::TextBytesRole).toLongLong() > LongText;
        setReadOnly(preview_);
        // The menu's Copy would copy the preview, not the text.
        setContextMenuPolicy(preview_ ? Qt::NoContextMenu : Qt::DefaultContextMenu);
        if (preview_) {
            original_.clear();
            setText(index_.data(Qt::DisplayRole).toString());
        } else {
            original_ = index_.data(Qt::EditRole).toString();
            setText(original_);
        }
    }

    // True when the user has made the text differ from the cell's.
    bool changed() const { return !preview_ && (replaced_ || text() != original_); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (preview_ && event->matches(QKeySequence::Copy)) {
            copyFromPreview();
            return;
        }
        if (preview_ && edits(*event)) {
            const bool wholeSelected = selectionLength() == text().size();
            if (wholeSelected && event->matches(QKeySequence::Cut))
                QGuiApplication::clipboard()->setText(index_.data(Qt::EditRole).toString());
            startEditing(wholeSelected);
            if (wholeSelected && !typesOrPastes(*event))
                return; // the whole text is deleted, which the key would do to the selection
        }
        QLineEdit::keyPressEvent(event);
    }

    void inputMethodEvent(QInputMethodEvent* event) override
    {
        if (preview_ && !(event->commitString().isEmpty() && event->preeditString().isEmpty()))
            startEditing(selectionLength() == text().size());
        QLineEdit::inputMethodEvent(event);
    }

private:
    static bool typesOrPastes(const QKeyEvent& event)
    {
        if (event.matches(QKeySequence::Paste))
            return true;
        const QString typed = event.text();
        return !typed.isEmpty() && typed.at(0).isPrint() &&
               !(event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    }

    static bool edits(const QKeyEvent& event)
    {
        return typesOrPastes(event) || event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete ||
               event.matches(QKeySequence::Cut) || event.matches(QKeySequence::DeleteStartOfWord) ||
               event.matches(QKeySequence::DeleteEndOfWord) || event.matches(QKeySequence::DeleteEndOfLine) ||
               event.matches(QKeySequence::DeleteCompleteLine);
    }

    // The selected part of the cell's text: a selection that reaches the ellipsis reaches the end
    // of the whole text.
    void copyFromPreview()
    {
        if (!hasSelectedText())
            return;
        const qsizetype shown = text().size() - 1; // without the ellipsis
        const qsizetype start = selectionStart();
        if (start + selectionLength() > shown)
            QGuiApplication::clipboard()->setText(index_.data(Qt::EditRole).toString().mid(start));
        else
            QGuiApplication::clipboard()->setText(selectedText());
    }

    // Leaves the preview: with `replaceAll` the editor starts empty and the cell's text is to be
    // replaced; otherwise the whole text is loaded, the cursor and selection kept (a position
    // past the shown start, at the ellipsis, goes to the end of the text).
    void startEditing(bool replaceAll)
    {
        preview_ = false;
        setReadOnly(false);
        setContextMenuPolicy(Qt::DefaultContextMenu);
        if (replaceAll) {
            replaced_ = true;
            setText(QString());
            return;
        }
        const qsizetype shown = text().size() - 1; // without the ellipsis
        original_ = index_.data(Qt::EditRole).toString();
        const auto map = [&](qsizetype position) { return position > shown ? original_.size() : position; };
        const qsizetype start = hasSelectedText() ? map(selectionStart()) : -1;
        const qsizetype end = hasSelectedText() ? map(selectionEnd()) : -1;
        const qsizetype cursor = map(cursorPosition());
        setText(original_);
        const auto clamp = [](qsizetype position) {
            return static_cast<int>(std::min<qsizetype>(position, std::numeric_limits<int>::max()));
        };
        if (start >= 0 && cursor == start)
            setSelection(clamp(end), clamp(start) - clamp(end));
        else if (start >= 0)
            setSelection(clamp(start), clamp(end) - clamp(start));
        else
            setCursorPosition(clamp(cursor));
    }

    QPersistentModelIndex index_;
    QString original_;
    bool preview_ = false;
    bool replaced_ = false;
};

// A tool tip in lines of at most this many characters: a tip is never wrapped by itself.
constexpr qsizetype ToolTipLine = 80;

QString brokenIntoLines(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / ToolTipLine + 1);
    qsizetype inLine = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (inLine == ToolTipLine && !text.at(i).isLowSurrogate()) {
            out += QLatin1Char('\n');
            inLine = 0;
        }
        out += text.at(i);
        if (!text.at(i).isHighSurrogate())
            ++inLine;
    }
    return out;
}

} // namespace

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
    const bool vertical = listbox_.gridLinesVertical() >= Listbox::GridLinesThin;
    const bool horizontal = listbox_.gridLinesHorizontal() >= Listbox::GridLinesThin;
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
    auto* editor = new CellEditor(parent, index);
    listbox_.editorOpened(editor, index);
    return editor;
}

void ListboxDelegate::setEditorData(QWidget* editor, const QModelIndex&) const
{
    if (auto* cell = dynamic_cast<CellEditor*>(editor))
        cell->load();
}

void ListboxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // An unchanged text is not written back: writing it would cost a copy of a long text, and
    // whatever it were made of on the way (a cut, a different form) would change the cell.
    if (auto* cell = dynamic_cast<CellEditor*>(editor); cell && cell->changed())
        model->setData(index, cell->text(), Qt::EditRole);
}

QString ListboxDelegate::toolTip(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    if (opt.text.isEmpty())
        return {};
    if (!index.data(ListboxModel::TextCutRole).toBool()) {
        // The style elides the text to this rectangle less a margin on each side.
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        if (opt.fontMetrics.horizontalAdvance(opt.text) <= textRect.width() - 2 * margin)
            return {};
    }
    return brokenIntoLines(opt.text);
}

bool ListboxDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = index.isValid() ? toolTip(option, index) : QString();
    // A tool tip that looks like markup is laid out as markup, images it names loaded from disk:
    // a cell's text is always shown as the text it is. Kept while the mouse stays over the cell.
    const QString shown = tip.isEmpty() ? tip : Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap);
    QToolTip::showText(event->globalPos(), shown, view->viewport(), option.rect);
    event->setAccepted(!tip.isEmpty());
    return event->isAccepted();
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

#include "platform/Controls.h"

#include "platform/EventGuard.h"
#include "platform/Graphics.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QString>
#include <QTabWidget>
#include <QWheelEvent>

#include <cstdint>

namespace platform {

namespace {

QString toQt(const std::string& text) { return QString::fromStdString(text); }
std::string fromQt(const QString& text) { return text.toStdString(); }

// The platform's texts may break lines with CR alone (as the designer does); Qt wants LF.
QString withLineFeeds(const std::string& text)
{
    QString result = toQt(text);
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

template <class W>
W* as(const Control& control)
{
    return static_cast<W*>(control.widget());
}

} // namespace

// ---- TabPanel

TabPanel::TabPanel() : Control(new QTabWidget) {}

int TabPanel::AppendPage(const std::string& caption)
{
    return as<QTabWidget>(*this)->addTab(new QWidget, toQt(caption));
}

int TabPanel::PageCount() const { return as<QTabWidget>(*this)->count(); }

std::string TabPanel::Caption(int page) const { return fromQt(as<QTabWidget>(*this)->tabText(page)); }

int TabPanel::Value() const { return as<QTabWidget>(*this)->currentIndex(); }

void TabPanel::SetValue(int page)
{
    if (page >= 0 && page < PageCount())
        as<QTabWidget>(*this)->setCurrentIndex(page);
}

QWidget* TabPanel::pageWidget(int page) const { return as<QTabWidget>(*this)->widget(page); }

// ---- PopupMenu

namespace {

// A wheel turned over a pop-up while scrolling what lies around it must not change the choice
// unseen: only a pop-up that has the keyboard focus takes the wheel. The others pass it on to
// what lies under them, and a turn never gives a pop-up the focus.
class PopupWidget : public QComboBox {
public:
    PopupWidget() { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        if (hasFocus())
            QComboBox::wheelEvent(event);
        else
            event->ignore();
    }
};

} // namespace

PopupMenu::PopupMenu() : Control(new PopupWidget)
{
    QObject::connect(as<QComboBox>(*this), &QComboBox::activated, as<QComboBox>(*this), [this](int) {
        if (Change)
            detail::guarded([this] { return detail::eventName(*this, "Change"); }, [this] { Change(*this); });
    });
}

void PopupMenu::AddRow(const std::string& text) { as<QComboBox>(*this)->addItem(toQt(text)); }

int PopupMenu::ListCount() const { return as<QComboBox>(*this)->count(); }

std::string PopupMenu::List(int i) const
{
    if (i < 0 || i >= ListCount())
        return {};
    return fromQt(as<QComboBox>(*this)->itemText(i));
}

int PopupMenu::ListIndex() const { return as<QComboBox>(*this)->currentIndex(); }

void PopupMenu::SetListIndex(int i)
{
    if (i >= -1 && i < ListCount())
        as<QComboBox>(*this)->setCurrentIndex(i);
}

std::string PopupMenu::Text() const { return List(ListIndex()); }

// ---- PushButton

PushButton::PushButton() : Control(new QPushButton)
{
    QObject::connect(as<QPushButton>(*this), &QPushButton::clicked, as<QPushButton>(*this), [this] {
        if (Action)
            detail::guarded([this] { return detail::eventName(*this, "Action"); }, [this] { Action(*this); });
    });
}

std::string PushButton::Caption() const { return fromQt(as<QPushButton>(*this)->text()); }

void PushButton::SetCaption(const std::string& caption) { as<QPushButton>(*this)->setText(toQt(caption)); }

void PushButton::SetDefault(bool on)
{
    default_ = on;
    // Only the look: the window presses it on Return.
    as<QPushButton>(*this)->setDefault(on);
}

void PushButton::Push() { as<QPushButton>(*this)->click(); }

// ---- RadioButton

RadioButton::RadioButton() : Control(new QRadioButton) {}

std::string RadioButton::Caption() const { return fromQt(as<QRadioButton>(*this)->text()); }

void RadioButton::SetCaption(const std::string& caption) { as<QRadioButton>(*this)->setText(toQt(caption)); }

bool RadioButton::Value() const { return as<QRadioButton>(*this)->isChecked(); }

void RadioButton::SetValue(bool on)
{
    auto* button = as<QRadioButton>(*this);
    if (on) {
        button->setChecked(true);
        return;
    }
    // Qt will not turn off the one button on in a group; the program may.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

// ---- Label

Label::Label() : Control(new QLabel)
{
    auto* label = as<QLabel>(*this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    applyAlignment();
}

void Label::SetText(const std::string& text)
{
    text_ = text;
    as<QLabel>(*this)->setText(withLineFeeds(text));
}

void Label::SetTextSize(int points)
{
    textSize_ = points;
    applyFont();
}

void Label::SetSmallText(bool on)
{
    smallText_ = on;
    applyFont();
}

void Label::SetBold(bool on)
{
    bold_ = on;
    applyFont();
}

void Label::SetMultiLine(bool on)
{
    multiLine_ = on;
    as<QLabel>(*this)->setWordWrap(on);
    applyAlignment();
}

void Label::SetTextAlign(int align)
{
    textAlign_ = align;
    applyAlignment();
}

void Label::applyFont()
{
    // Only what is set here overrides the font the label inherits.
    QFont font;
    if (smallText_)
        font.setPointSizeF(QFont().pointSizeF() * 11.0 / 13.0);
    else if (textSize_ > 0)
        font.setPointSize(textSize_);
    font.setBold(bold_);
    as<QLabel>(*this)->setFont(font);
}

void Label::applyAlignment()
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (textAlign_ == AlignCenter)
        horizontal = Qt::AlignHCenter;
    else if (textAlign_ == AlignRight)
        horizontal = Qt::AlignRight;
    // Several lines read from the top, as a paragraph does; one line sits in the middle.
    as<QLabel>(*this)->setAlignment(horizontal | (multiLine_ ? Qt::AlignTop : Qt::AlignVCenter));
}

// ---- TextField

TextField::TextField() : Control(new QLineEdit) {}

std::string TextField::Text() const { return fromQt(as<QLineEdit>(*this)->text()); }

void TextField::SetText(const std::string& text) { as<QLineEdit>(*this)->setText(toQt(text)); }

std::string TextField::CueText() const { return fromQt(as<QLineEdit>(*this)->placeholderText()); }

void TextField::SetCueText(const std::string& text) { as<QLineEdit>(*this)->setPlaceholderText(toQt(text)); }

bool TextField::ReadOnly() const { return as<QLineEdit>(*this)->isReadOnly(); }

void TextField::SetReadOnly(bool on) { as<QLineEdit>(*this)->setReadOnly(on); }

void TextField::SetFocus() { as<QLineEdit>(*this)->setFocus(Qt::OtherFocusReason); }

bool TextField::HasFocus() const { return as<QLineEdit>(*this)->hasFocus(); }

void TextField::SelectAll() { as<QLineEdit>(*this)->selectAll(); }

std::string TextField::SelectedText() const { return fromQt(as<QLineEdit>(*this)->selectedText()); }

// ---- TextArea

TextArea::TextArea() : Control(new QPlainTextEdit)
{
    as<QPlainTextEdit>(*this)->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    as<QPlainTextEdit>(*this)->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

std::string TextArea::Text() const { return fromQt(as<QPlainTextEdit>(*this)->toPlainText()); }

void TextArea::SetText(const std::string& text) { as<QPlainTextEdit>(*this)->setPlainText(withLineFeeds(text)); }

bool TextArea::ReadOnly() const { return as<QPlainTextEdit>(*this)->isReadOnly(); }

void TextArea::SetReadOnly(bool on) { as<QPlainTextEdit>(*this)->setReadOnly(on); }

void TextArea::SetScrollBarVertical(bool on)
{
    as<QPlainTextEdit>(*this)->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

// ---- GroupBox

GroupBox::GroupBox() : Control(new QGroupBox) {}

std::string GroupBox::Caption() const { return fromQt(as<QGroupBox>(*this)->title()); }

void GroupBox::SetCaption(const std::string& caption) { as<QGroupBox>(*this)->setTitle(toQt(caption)); }

void GroupBox::SetBold(bool on)
{
    // A style sheet's font reaches only the group box itself, not the controls it holds.
    as<QGroupBox>(*this)->setStyleSheet(on ? QStringLiteral("QGroupBox { font-weight: bold; }") : QString());
}

// ---- ScrollBar

namespace {

// A keyboard stop: Tab or a click gives it the focus, a frame shows it, and the arrow keys, Page
// Up and Down, Home and End move it.
class ScrollBarWidget : public QScrollBar {
public:
    ScrollBarWidget() : QScrollBar(Qt::Horizontal) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt's scroll bars move their thumb against Left and Right; ours go where the arrow points.
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const int key = event->key();
        if (plain && orientation() == Qt::Horizontal && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            const bool forward = (key == Qt::Key_Right) != isRightToLeft();
            triggerAction(forward ? SliderSingleStepAdd : SliderSingleStepSub);
            event->accept();
            return;
        }
        QScrollBar::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent* event) override
    {
        QScrollBar::paintEvent(event);
        if (!hasFocus())
            return;
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(1, 1, -1, -1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
};

} // namespace

ScrollBar::ScrollBar() : Control(new ScrollBarWidget)
{
    QObject::connect(as<QScrollBar>(*this), &QScrollBar::valueChanged, as<QScrollBar>(*this), [this](int) {
        if (ValueChanged)
            detail::guarded([this] { return detail::eventName(*this, "ValueChanged"); },
                            [this] { ValueChanged(*this); });
    });
}

bool ScrollBar::Vertical() const { return as<QScrollBar>(*this)->orientation() == Qt::Vertical; }

void ScrollBar::SetVertical(bool on) { as<QScrollBar>(*this)->setOrientation(on ? Qt::Vertical : Qt::Horizontal); }

int ScrollBar::Minimum() const { return as<QScrollBar>(*this)->minimum(); }

void ScrollBar::SetMinimum(int value) { as<QScrollBar>(*this)->setMinimum(value); }

int ScrollBar::Maximum() const { return as<QScrollBar>(*this)->maximum(); }

void ScrollBar::SetMaximum(int value) { as<QScrollBar>(*this)->setMaximum(value); }

int ScrollBar::Value() const { return as<QScrollBar>(*this)->value(); }

void ScrollBar::SetValue(int value) { as<QScrollBar>(*this)->setValue(value); }

int ScrollBar::LineStep() const { return as<QScrollBar>(*this)->singleStep(); }

void ScrollBar::SetLineStep(int step) { as<QScrollBar>(*this)->setSingleStep(step); }

int ScrollBar::PageStep() const { return as<QScrollBar>(*this)->pageStep(); }

void ScrollBar::SetPageStep(int step) { as<QScrollBar>(*this)->setPageStep(step); }

bool ScrollBar::LiveScroll() const { return as<QScrollBar>(*this)->hasTracking(); }

void ScrollBar::SetLiveScroll(bool on) { as<QScrollBar>(*this)->setTracking(on); }

// ---- Canvas

// Paints through the canvas's Paint event and passes wheel turns to MouseWheel.
class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(Canvas& canvas) : canvas_(canvas) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        canvas_.paint(painter);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        const QPoint at = event->position().toPoint();
        const QPoint angle = event->angleDelta();
        const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
        event->setAccepted(canvas_.wheel(at.x(), at.y(), angle.x(), angle.y(), shift));
    }

    // The canvas takes its clicks: they are not clicks on the window's surface.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

private:
    Canvas& canvas_;
};

Canvas::Canvas() : Control(new CanvasWidget(*this))
{
    widget()->setFocusPolicy(Qt::NoFocus);
}

void Canvas::Invalidate(bool) { widget()->update(); }

void Canvas::Refresh(bool) { widget()->repaint(); }

void Canvas::paint(QPainter& painter)
{
    if (!Paint)
        return;
    Graphics g(painter, 0, 0, widget()->width(), widget()->height());
    detail::guarded([this] { return detail::eventName(*this, "Paint"); }, [&] { Paint(*this, g); },
                    detail::Report::OnceLater);
}

bool Canvas::wheel(int x, int y, int angleX, int angleY, bool shift)
{
    // Qt: 120 per notch, positive away from the user and to the left. Ours: 3 per notch, positive
    // towards the user and to the right; finer steps are added up until they make a whole delta.
    constexpr int notch = 120;
    constexpr int perNotch = 3;
    if (shift && angleX == 0) {
        angleX = angleY;
        angleY = 0;
    }
    // In 64 bits: a wheel event can carry any angle, and the rest left over is under a notch.
    const std::int64_t restX = std::int64_t{wheelRestX_} - std::int64_t{angleX} * perNotch;
    const std::int64_t restY = std::int64_t{wheelRestY_} - std::int64_t{angleY} * perNotch;
    const auto deltaX = static_cast<int>(restX / notch);
    const auto deltaY = static_cast<int>(restY / notch);
    wheelRestX_ = static_cast<int>(restX % notch);
    wheelRestY_ = static_cast<int>(restY % notch);
    if (!MouseWheel || (deltaX == 0 && deltaY == 0))
        return false;
    return detail::guarded([this] { return detail::eventName(*this, "MouseWheel"); },
                           [&] { return MouseWheel(*this, x, y, deltaX, deltaY); });
}

} // namespace platform

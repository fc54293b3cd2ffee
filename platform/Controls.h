#pragma once
// The window controls other than the list box. Each wraps one Qt widget; a window creates them with
// Window::AddControl, sets their designer values and only then binds their events. An event is a
// std::function member named after the event whose first argument is the control that raised it;
// an unset event does nothing, and one that throws is shown in a message box naming it
// (platform/EventGuard.h). Texts are UTF-8; "\r", "\r\n" and "\n" all break lines.

#include "platform/Control.h"

#include <functional>
#include <string>

class QPainter;

namespace platform {

class Graphics;

// Pages with captions. Controls go onto a page with Window::AddControl(name, &tabPanel, page).
class TabPanel : public Control {
public:
    TabPanel();

    // Appends a page; returns its index (from 0).
    int AppendPage(const std::string& caption);
    int PageCount() const;
    // The caption of page i; "" when i is out of range.
    std::string Caption(int page) const;

    // The page in front; -1 while there is no page.
    int Value() const;
    // Brings page `page` to the front; an index out of range changes nothing.
    void SetValue(int page);

    // The widget of page i (nullptr when out of range), for the window's layout and for tests.
    QWidget* pageWidget(int page) const;
};

// A drop-down list of text items.
class PopupMenu : public Control {
public:
    PopupMenu();

    void AddRow(const std::string& text);
    int ListCount() const;
    // The text of item i; "" when i is out of range.
    std::string List(int i) const;

    // The selected item, -1 when none is. The list selects its first item by itself when the
    // first row is added to an empty list.
    int ListIndex() const;
    // Selects item i (-1 selects none); an index outside -1 .. ListCount()-1 changes nothing.
    // Never raises Change.
    void SetListIndex(int i);
    // The selected item's text; "" when none is selected.
    std::string Text() const;

    // Raised when the user chooses an item (even the one already selected), never from code. The
    // mouse wheel chooses only while the pop-up has the keyboard focus.
    std::function<void(PopupMenu&)> Change;
};

class PushButton : public Control {
public:
    PushButton();

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // The default button is pressed by Return or Enter and the cancel button by Esc, anywhere in
    // its window where the focused control leaves that key alone (a text field does).
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }

    // Presses the button as a click does: raises Action unless the button is disabled.
    void Push();

    std::function<void(PushButton&)> Action;

private:
    bool default_ = false;
    bool cancel_ = false;
};

// The radio buttons in one container widget (the window surface, a tab page, a group box) form
// one group: turning one on turns the others off.
class RadioButton : public Control {
public:
    RadioButton();

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    bool Value() const;
    // false turns this button off, leaving the group with none on.
    void SetValue(bool on);
};

// Static text. Clicks pass through a label to what lies under it (the window's MouseDown when that
// is the window surface).
class Label : public Control {
public:
    Label();

    // The text as set; line breaks may be "\r", "\r\n" or "\n".
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);

    // Points; 0 is the platform's ordinary size.
    int TextSize() const { return textSize_; }
    void SetTextSize(int points);
    // Small text: the platform's ordinary size scaled as a designer's small text (11) stands to its
    // ordinary text (13), so that text laid out for that small size fits its box here too.
    // Overrides TextSize.
    bool SmallText() const { return smallText_; }
    void SetSmallText(bool on);
    bool Bold() const { return bold_; }
    void SetBold(bool on);
    // Wraps long text over several lines (line breaks in the text always break).
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool on);
    // Left, centre or right; other values are taken as AlignLeft.
    enum Alignment : int { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
    int TextAlign() const { return textAlign_; }
    void SetTextAlign(int align);

private:
    void applyFont();
    void applyAlignment();

    std::string text_;
    int textSize_ = 0;
    bool smallText_ = false;
    bool bold_ = false;
    bool multiLine_ = false;
    int textAlign_ = 0;
};

// One line of editable text.
class TextField : public Control {
public:
    TextField();

    std::string Text() const;
    void SetText(const std::string& text);
    // Grey text shown while the field is empty.
    std::string CueText() const;
    void SetCueText(const std::string& text);
    bool ReadOnly() const;
    void SetReadOnly(bool on);

    // Gives the field the keyboard focus (taken when its window is next active, if it is not now).
    void SetFocus();
    bool HasFocus() const;
    // Selects the whole text, so that typing replaces it.
    void SelectAll();
    std::string SelectedText() const;
};

// Several lines of plain text with a vertical scroll bar; lines wrap at the control's width.
class TextArea : public Control {
public:
    TextArea();

    // Line breaks read back as "\n".
    std::string Text() const;
    void SetText(const std::string& text);
    bool ReadOnly() const;
    void SetReadOnly(bool on);
    // true (the default) shows a vertical scroll bar when the text is taller than the control.
    void SetScrollBarVertical(bool on);
};

// A frame with a caption around other controls (add them with the group box as container).
class GroupBox : public Control {
public:
    GroupBox();

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    // Bold caption; the controls inside keep their own font.
    void SetBold(bool on);
};

// A scroll bar whose Value always lies within Minimum .. Maximum. It takes the keyboard focus (Tab
// or a click) and then moves with the arrow keys, Page Up and Down, Home and End.
class ScrollBar : public Control {
public:
    ScrollBar();

    // Horizontal until set otherwise.
    bool Vertical() const;
    void SetVertical(bool on);

    int Minimum() const;
    // Raising Minimum above Maximum raises Maximum with it; Value is moved into the range.
    void SetMinimum(int value);
    int Maximum() const;
    // Lowering Maximum below Minimum lowers Minimum with it; Value is moved into the range.
    void SetMaximum(int value);
    int Value() const;
    // Values outside Minimum .. Maximum are taken as the nearer end.
    void SetValue(int value);
    int LineStep() const;
    void SetLineStep(int step);
    int PageStep() const;
    void SetPageStep(int step);
    // On (the default): ValueChanged follows a dragged thumb; off: raised when it is released.
    bool LiveScroll() const;
    void SetLiveScroll(bool on);

    // Raised whenever Value changes, by the user or from code.
    std::function<void(ScrollBar&)> ValueChanged;
};

// A surface the program paints itself. Painting is double-buffered; nothing is erased first.
class Canvas : public Control {
public:
    Canvas();

    // Asks for a repaint at the next chance; `eraseBackground` is ignored.
    void Invalidate(bool eraseBackground = true);
    // Repaints at once; `eraseBackground` is ignored.
    void Refresh(bool eraseBackground = true);

    // Raised to paint the whole canvas; the Graphics covers it, (0, 0) at its top-left corner.
    std::function<void(Canvas&, Graphics&)> Paint;
    // The wheel turned over the canvas at (x, y) in canvas coordinates. One notch of an ordinary
    // wheel is a delta of 3; finer wheels add up to the same. deltaY > 0: turned towards the user
    // (down); deltaX > 0: to the right. With Shift held, a turn of a wheel that has only the
    // vertical axis comes as deltaX. Return true when handled.
    std::function<bool(Canvas&, int x, int y, int deltaX, int deltaY)> MouseWheel;

private:
    friend class CanvasWidget;
    void paint(QPainter& painter);
    bool wheel(int x, int y, int angleX, int angleY, bool shift);

    int wheelRestX_ = 0;
    int wheelRestY_ = 0;
};

} // namespace platform

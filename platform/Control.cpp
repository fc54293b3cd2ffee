/*
 * Implements the base control: designer rectangle, edge locks and tab index are kept as plain
 * fields, while enabled, visible and help-tag state go to the wrapped widget only while it still
 * exists. Size reads come from the widget once it has a parent, otherwise from the designer
 * fields.
 */
#include "platform/Control.h"

#include "text/Text.h"

#include <QString>

namespace platform {

Control::Control(QWidget* widget) : widget_(widget) {}

Control::~Control()
{
    // The widget may already be gone with its Qt parent; QPointer tells.
    delete widget_.data();
}

void Control::SetBounds(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // An unparented widget takes the designer size directly; once parented, the window lays it
    // out, so only the fields change.
    if (widget_ && !widget_->parentWidget())
        widget_->resize(width, height);
}

// Example: designer width 200, laid out at 260 gives 260 once parented, 200 before.
int Control::Width() const { return widget_ && widget_->parentWidget() ? widget_->width() : width_; }
int Control::Height() const { return widget_ && widget_->parentWidget() ? widget_->height() : height_; }

void Control::SetLocks(bool left, bool top, bool right, bool bottom)
{
    lockLeft_ = left;
    lockTop_ = top;
    lockRight_ = right;
    lockBottom_ = bottom;
}

void DesignPlace(Control& control, int left, int top, int width, int height, bool lockLeft, bool lockTop,
                 bool lockRight, bool lockBottom, int tabIndex)
{
    control.SetBounds(left, top, width, height);
    control.SetLocks(lockLeft, lockTop, lockRight, lockBottom);
    control.SetTabIndex(tabIndex);
}

void Control::SetEnabled(bool on)
{
    if (widget_)
        widget_->setEnabled(on);
}

// With the widget gone this reports false, as Visible does.
bool Control::Enabled() const { return widget_ && widget_->isEnabled(); }

void Control::SetVisible(bool on)
{
    if (widget_)
        widget_->setVisible(on);
}

bool Control::Visible() const { return widget_ && !widget_->isHidden(); }

void Control::SetHelpTag(const std::string& text)
{
    if (widget_)
        widget_->setToolTip(QString::fromStdString(text));
}

std::string Control::HelpTag() const { return widget_ ? widget_->toolTip().toStdString() : std::string(); }

} // namespace platform

#pragma once
// Base of every control a window holds. A control wraps one Qt widget; its designer rectangle is
// in window coordinates, and its edge locks decide how it moves or stretches when the window is
// resized (the window does the layout, see Window.h).

#include <QPointer>
#include <QWidget>
#include <string>

namespace platform {

class Window;

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    Window* ParentWindow() const { return window_; }

    // Designer rectangle in window coordinates.
    void SetBounds(int left, int top, int width, int height);
    int DesignLeft() const { return left_; }
    int DesignTop() const { return top_; }
    int DesignWidth() const { return width_; }
    int DesignHeight() const { return height_; }
    // The control's present size in pixels (the designer size until the window lays it out).
    int Width() const;
    int Height() const;

    void SetLocks(bool left, bool top, bool right, bool bottom);
    bool LockLeft() const { return lockLeft_; }
    bool LockTop() const { return lockTop_; }
    bool LockRight() const { return lockRight_; }
    bool LockBottom() const { return lockBottom_; }

    void SetTabIndex(int index) { tabIndex_ = index; }
    int TabIndex() const { return tabIndex_; }

    void SetEnabled(bool on);
    bool Enabled() const;
    void SetVisible(bool on);
    bool Visible() const;
    void SetHelpTag(const std::string& text);
    std::string HelpTag() const;

    // The Qt widget behind the control, for the layer itself and for tests.
    QWidget* widget() const { return widget_; }

    // Raised once the window holding the control has been built (controls in creation order,
    // before the window's own Open). Controls that have an Open event override it.
    virtual void RaiseOpen() {}

protected:
    explicit Control(QWidget* widget);

private:
    friend class Window;
    QPointer<QWidget> widget_;
    std::string name_;
    Window* window_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool lockLeft_ = true, lockTop_ = true, lockRight_ = false, lockBottom_ = false;
    int tabIndex_ = 0;
};

// A control's place as a window's designer gives it, in one call: its rectangle, its edge locks and
// its focus order.
void DesignPlace(Control& control, int left, int top, int width, int height, bool lockLeft, bool lockTop,
                 bool lockRight, bool lockBottom, int tabIndex);

} // namespace platform

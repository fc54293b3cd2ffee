/*
 * Reports Shift from Qt unless a test has set overrideState, which is -1 for the real keyboard, 0
 * for Shift forced up and 1 for Shift forced down.
 */
#include "platform/Keyboard.h"

#include <QGuiApplication>

namespace platform::Keyboard {

namespace {
int overrideState = -1;
}

bool AsyncShiftKey()
{
    if (overrideState >= 0)
        return overrideState == 1;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool ShiftKey()
{
    if (overrideState >= 0)
        return overrideState == 1;
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

} // namespace platform::Keyboard

namespace platform::Keyboard::detail {

// Any value is clamped to those three, e.g. 5 becomes 1 and -7 becomes -1.
void setShiftOverride(int state) { overrideState = state < 0 ? -1 : (state > 0 ? 1 : 0); }
int shiftOverride() { return overrideState; }

} // namespace platform::Keyboard::detail

#pragma once
// The state of the keyboard's modifier keys, for event handlers that need to know whether Shift
// is held (Shift-Tab in a cell editor walks backwards).

namespace platform::Keyboard {

// True while a Shift key is down at the moment of the call, as the windowing system reports it.
bool AsyncShiftKey();
// True when Shift was down during the input event being handled (the state Qt last saw).
bool ShiftKey();

} // namespace platform::Keyboard

namespace platform::Keyboard::detail {

// Lets the test seam stand in for the physical keyboard: 1 reports Shift down, 0 up, -1 (the
// default) reads the real keyboard again. Both functions above honour it.
void setShiftOverride(int state);
int shiftOverride();

} // namespace platform::Keyboard::detail

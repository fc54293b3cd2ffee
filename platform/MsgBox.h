#pragma once
// The platform's message box, reachable from code that includes no Qt header.

#include <string>

class QWidget;

namespace platform {

// Shows `text` in a modal message box and returns when the user has dismissed it. Ctrl+C (and
// Edit > Copy) in the box puts its text on the clipboard, so that it can be pasted into a report.
// With an Answerer installed (platform/Answerer.h) the text goes to it instead.
void MsgBox(const std::string& text);

namespace detail {
// Puts the text of the message box `window` on the clipboard; false when `window` is no message box.
bool copyMessage(const QWidget* window);
} // namespace detail

} // namespace platform

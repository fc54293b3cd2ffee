#pragma once
// The platform's message box, reachable from code that includes no Qt header.

#include <string>

namespace platform {

// Shows `text` in a modal message box and returns when the user has dismissed it.
// With an Answerer installed (platform/Answerer.h) the text goes to it instead.
void MsgBox(const std::string& text);

} // namespace platform

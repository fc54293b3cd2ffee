#include "platform/Answerer.h"

namespace platform {

namespace {
// Everything runs on the user-interface thread.
Answerer* installed = nullptr;
} // namespace

Answerer* Answerer::Installed() { return installed; }

void Answerer::Install(Answerer* answerer) { installed = answerer; }

} // namespace platform

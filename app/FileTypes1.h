#pragma once
// The program's file type set: one plain-text type, "text/plain", which every file chooser of the
// program offers as its filter (beside all files).

#include "platform/FileType.h"

#include <memory>
#include <vector>

namespace FileTypes1 {

// Builds the type, keeps it and registers it for the choosers. Called once at start-up.
void Initialize();

// The text type; nullptr before Initialize.
const platform::FileType* Text();

// Every type of the set, after Initialize the text type alone.
const std::vector<const platform::FileType*>& AllFileTypes();

} // namespace FileTypes1

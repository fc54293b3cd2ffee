#pragma once
// The test seam: lets tests drive the program's real widgets without anyone at the screen.
// Call install() once; from then on message boxes, file choosers and modal windows are answered
// from queues, and anything asked without an answer queued fails the running test at once.
// It is a library of its own (gridwell_testing) that only tests and benchmarks link; the program
// keeps only the hook it installs itself in (platform/Answerer.h).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Window;
class Listbox;
}

namespace platform::testing {

void install();
bool installed();

// MsgBox records its text instead of showing it.
const std::vector<std::string>& messages();
void clearMessages();

// The next GetOpenFolderItem / GetSaveFolderItem returns this path; "" means the user cancelled.
void queueChooser(const std::string& path);

// The next ShowModal runs this script on its window after the window's Open event. The script
// sets controls and presses a button (PushButton::Push), which closes the window. An empty
// script fails the test.
void queueModal(std::function<void(platform::Window&)> script);

// True when every queued answer has been used.
bool queuesEmpty();
// Drops answers a test left unused.
void clearQueues();

// What happens when something is asked with nothing queued, or a modal script leaves its window
// open. The default prints `what` and aborts, so the test fails at once instead of hanging.
// Tests of the seam itself may replace it; pass nullptr to restore the default.
void setFailureHandler(std::function<void(const std::string& what)> handler);
void fail(const std::string& what);

// Edits a cell the way a user does: opens the cell editor, types `text`, commits by leaving the
// cell. CellTextChange fires exactly as it does for a user.
void typeIntoCell(platform::Listbox& listbox, std::int64_t row, std::int64_t column, const std::string& text);
// Sends a key (Chr(9) Tab, Chr(13) Return, or a printable character) to the cell editor of
// (row, column), opening the editor there first when it is not; with `shift` held as far as
// Keyboard::AsyncShiftKey and Keyboard::ShiftKey can tell.
void pressKeyInCell(platform::Listbox& listbox, std::int64_t row, std::int64_t column, const std::string& key,
                    bool shift = false);

// Internal: how the seam's Answerer takes its answers (and how the seam's own tests look at them).
// Each returns false when the seam is not installed, and then leaves its argument alone.
namespace detail {
// Records `text` as a shown message.
bool recordMessage(const std::string& text);
// Takes the next queued chooser answer into `path` ("" = cancelled). With nothing queued it calls
// fail(), naming `asked` (the chooser call) and, should the failure handler return, gives ""
// (cancelled).
bool nextChooserAnswer(std::string& path, const std::string& asked = "a file chooser");
// Takes the next queued modal script into `script`. With nothing queued it calls fail() and, should
// the failure handler return, gives an empty script: the caller then closes the window unscripted.
bool nextModalScript(std::function<void(platform::Window&)>& script);
} // namespace detail

} // namespace platform::testing

/*
 * Keeps all of the seam's state in one Seam that seam() returns, and answers the program's
 * questions through QueueAnswerer, which install() sets as the Answerer. Messages are added to a
 * list. Chooser paths and modal scripts are taken from the front of their queues by the detail
 * functions, and each of those returns false until install() has run. When a queue is empty,
 * fail() runs the failure handler, or prints the text and aborts when no handler is set.
 */
#include "platform/Testing.h"

#include "platform/Answerer.h"
#include "platform/Window.h"

#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <utility>

namespace platform::testing {

namespace {

// Everything lives on the user-interface thread, so plain statics serve.
struct Seam {
    bool installed = false;
    std::vector<std::string> messages;
    std::deque<std::string> choosers;
    std::deque<std::function<void(platform::Window&)>> modals;
    std::function<void(const std::string&)> failureHandler;
};

Seam& seam()
{
    // A function-local static, so it is built the first time any seam function is called.
    static Seam instance;
    return instance;
}

[[noreturn]] void failAtOnce(const std::string& what)
{
    std::fprintf(stderr, "Test seam failure: %s\n", what.c_str());
    // Flushed before abort, so the text is written out before the process ends.
    std::fflush(stderr);
    std::abort();
}

// Answers the program's questions from the queues.
class QueueAnswerer final : public platform::Answerer {
public:
    void Message(const std::string& text) override { detail::recordMessage(text); }

    std::string ChooseFile(const std::string& asked) override
    {
        std::string path;
        detail::nextChooserAnswer(path, asked);
        return path;
    }

    void ShowModal(platform::Window& window) override
    {
        std::function<void(platform::Window&)> script;
        detail::nextModalScript(script);
        // The window owns its widget: while the widget lives, so does the window.
        const QPointer<QWidget> host = window.widget();
        window.Show();
        // With no script queued the seam has already failed the test; the window just goes.
        if (script) {
            script(window);
            // The script may have destroyed the window along with its widget; then nothing of it
            // may be touched.
            if (!host)
                return;
            if (window.IsOpen())
                fail("The modal script for \"" + window.FullName() + "\" (\"" + window.Title()
                     + "\") left its window open");
        }
        // Runs when there was no script, or when fail() returned after a script left the window
        // open; either way the window is closed so that ShowModal can return.
        if (host && window.IsOpen())
            window.Close();
    }
};

} // namespace

void install()
{
    // One answerer for the whole run; calling install() again installs the same object again.
    static QueueAnswerer answerer;
    seam().installed = true;
    platform::Answerer::Install(&answerer);
}

bool installed()
{
    return seam().installed;
}

const std::vector<std::string>& messages()
{
    return seam().messages;
}

void clearMessages()
{
    seam().messages.clear();
}

void queueChooser(const std::string& path)
{
    seam().choosers.push_back(path);
}

void queueModal(std::function<void(platform::Window&)> script)
{
    // An empty script would read as "nothing queued" to ShowModal.
    if (!script) {
        fail("testing::queueModal was given an empty script");
        return;
    }
    seam().modals.push_back(std::move(script));
}

bool queuesEmpty()
{
    return seam().choosers.empty() && seam().modals.empty();
}

void clearQueues()
{
    seam().choosers.clear();
    seam().modals.clear();
}

void setFailureHandler(std::function<void(const std::string& what)> handler)
{
    seam().failureHandler = std::move(handler);
}

void fail(const std::string& what)
{
    // Copied, so that a handler may replace itself while it runs.
    const auto handler = seam().failureHandler;
    if (!handler)
        failAtOnce(what);
    // A handler that returns lets the caller go on, so the detail functions then hand back an
    // empty answer.
    handler(what);
}

namespace detail {

bool recordMessage(const std::string& text)
{
    if (!installed())
        return false;
    seam().messages.push_back(text);
    return true;
}

bool nextChooserAnswer(std::string& path, const std::string& asked)
{
    if (!installed())
        return false;
    auto& queue = seam().choosers;
    if (queue.empty()) {
        path.clear();
        fail(asked + " was shown with no answer queued (testing::queueChooser)");
        // Still true: the seam is installed, even though the answer is the empty, cancelled one.
        return true;
    }
    path = std::move(queue.front());
    queue.pop_front();
    return true;
}

bool nextModalScript(std::function<void(platform::Window&)>& script)
{
    if (!installed())
        return false;
    auto& queue = seam().modals;
    if (queue.empty()) {
        script = nullptr;
        fail("A modal window was shown with no script queued (testing::queueModal)");
        return true;
    }
    script = std::move(queue.front());
    queue.pop_front();
    return true;
}

} // namespace detail

} // namespace platform::testing

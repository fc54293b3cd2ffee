#include "platform/EventGuard.h"

#include "platform/Control.h"
#include "platform/MsgBox.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtGlobal>

#include <exception>
#include <set>
#include <utility>

namespace platform::detail {

namespace {

// The window's class: "Window1" of "Window1.Window1".
std::string windowName(const Window& window)
{
    const std::string& full = window.FullName();
    const std::size_t dot = full.rfind('.');
    const std::string name = dot == std::string::npos ? full : full.substr(dot + 1);
    return name.empty() ? "Window" : name;
}

// True while a failure's message box is up. Handlers run by its event loop (a repaint behind it)
// that fail then are only logged, so that one fault does not stack up boxes.
bool showing = false;

void show(const std::string& text)
{
    if (showing)
        return;
    struct Showing {
        Showing() { showing = true; }
        ~Showing() { showing = false; }
    } scope;
    MsgBox(text);
}

void showLater(const std::string& text)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        show(text);
        return;
    }
    QMetaObject::invokeMethod(application, [text] { show(text); }, Qt::QueuedConnection);
}

std::string reasonOfCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an unknown error";
    }
}

} // namespace

std::string eventName(const Control& control, const char* event)
{
    std::string name = control.ParentWindow() ? windowName(*control.ParentWindow()) + "." : std::string();
    name += control.Name().empty() ? "Control" : control.Name();
    return name + "." + event;
}

std::string eventName(const Window& window, const char* event) { return windowName(window) + "." + event; }

void handlerFailed(std::string (*name)(const void*), const void* context, Report report) noexcept
{
    try {
        std::string where = name(context);
        if (report == Report::OnceLater) {
            static std::set<std::string> reported;
            if (!reported.insert(where).second)
                return;
        }
        const std::string text = std::move(where) + " failed: " + reasonOfCurrentException();
        qCritical("%s", text.c_str());
        if (report == Report::OnceLater)
            showLater(text);
        else
            show(text);
    } catch (...) {
        // Not even the report could be made (out of memory, most likely): the log is all there is.
        qCritical("A handler failed and its failure could not be reported");
    }
}

} // namespace platform::detail

#pragma once
// The boundary between Qt's event handling and the program's handlers. Nothing may be thrown
// through Qt's event loop, so every handler the layer calls (menu commands, the controls' and the
// windows' events, the application's Open) runs under guarded(): a handler that throws is shown
// to the user in a message box naming the handler and the reason, and the program goes on.

#include <string>
#include <type_traits>

namespace platform {

class Control;
class Window;

namespace detail {

// How a failure reaches the user.
enum class Report {
    // A message box at once.
    Now,
    // For paint handlers: a message box once control is back in the event loop, for the first
    // failure of that handler only. A box shown while painting would raise the paint, and with it
    // the failure, again and again.
    OnceLater,
};

// "Window1.PushButton1.Action", "Window1.Open": how a failure names the handler.
std::string eventName(const Control& control, const char* event);
std::string eventName(const Window& window, const char* event);

// Reports the exception being handled; call only from a catch block. `name(context)` gives the
// handler's name, asked only now so that naming costs nothing while handlers succeed.
void handlerFailed(std::string (*name)(const void*), const void* context, Report report) noexcept;

template <class Name>
std::string callName(const void* name)
{
    return (*static_cast<const Name*>(name))();
}

// Runs `call`, a handler of the program, and gives what it returns. When it throws, the failure
// is reported (see handlerFailed) and a value-initialised result is given: false for a handler
// that tells whether it handled the event. `name` is a callable giving the handler's name.
template <class Name, class Call>
auto guarded(const Name& name, Call&& call, Report report = Report::Now) noexcept -> std::invoke_result_t<Call&>
{
    using Result = std::invoke_result_t<Call&>;
    try {
        return call();
    } catch (...) {
        handlerFailed(&callName<Name>, &name, report);
    }
    if constexpr (!std::is_void_v<Result>)
        return Result{};
}

} // namespace detail

} // namespace platform

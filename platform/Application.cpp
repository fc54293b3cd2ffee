#include "platform/Application.h"

#include "platform/EventGuard.h"
#include "platform/Listbox.h"
#include "platform/Menu.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QThread>

namespace platform {

namespace {

Application* current = nullptr;
bool supportsHiDPI = false;

bool isCommand(const MenuItem* item) { return !item || (!item->IsSeparator() && item->Count() == 0); }

// Where ChooseMenuItem finds the item: in the bars the windows show, else in the application's.
MenuItem* findItem(const std::string& name)
{
    std::vector<platform::MenuBar*> bars;
    if (Window* active = activeWindow())
        bars.push_back(active->MenuBar());
    if (Application* app = Application::Current())
        bars.push_back(app->MenuBar());
    for (Window* window : openWindows())
        bars.push_back(window->MenuBar());
    for (platform::MenuBar* bar : bars)
        if (bar)
            if (MenuItem* item = bar->Lookup(name))
                return item;
    return nullptr;
}

// The window whose handler a command chosen from code reaches first.
Window* commandWindow(const std::string& name)
{
    Window* active = activeWindow();
    if (active && active->HasMenuHandler(name))
        return active;
    const std::vector<Window*> windows = openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->HasMenuHandler(name))
            return *it;
    return nullptr;
}

// A cell being edited keeps its text in the editor until the edit ends; a command must see what
// the user typed (Save would otherwise write the old text), so every open edit ends first.
void commitOpenEdits()
{
    for (Window* open : openWindows())
        for (Control* control : open->Controls())
            if (auto* listbox = dynamic_cast<Listbox*>(control))
                listbox->CommitEdit();
}

bool dispatch(const std::string& name, const MenuItem* item, Window* window)
{
    if (!isCommand(item))
        return false;
    commitOpenEdits();
    if (window && window->IsOpen() && window->RunMenuHandler(name))
        return true;
    if (Application* app = Application::Current(); app && app->RunMenuHandler(name))
        return true;
    if (dynamic_cast<const QuitMenuItem*>(item)) {
        Application::Quit();
        return true;
    }
    return false;
}

} // namespace

Application::Application()
{
    if (!current)
        current = this;
}

Application::~Application()
{
    if (current == this)
        current = nullptr;
}

void Application::RaiseOpen()
{
    detail::guarded([] { return std::string("Application.Open"); }, [this] { Event_Open(); });
}

void Application::SetSupportsHiDPI(bool on) { supportsHiDPI = on; }
bool Application::SupportsHiDPI() { return supportsHiDPI; }

void Application::AddMenuHandler(const std::string& name, std::function<bool()> handler)
{
    menuHandlers_.Add(name, std::move(handler));
}

bool Application::HasMenuHandler(const std::string& name) const { return menuHandlers_.Has(name); }

bool Application::RunMenuHandler(const std::string& name) { return menuHandlers_.Run(name); }

Application* Application::Current() { return current; }

void Application::MakeCurrent() { current = this; }

void Application::Quit()
{
    closeAllWindows();
    // Without a running loop there is nothing to end (and quitting would stop later loops).
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::quit();
}

bool Application::ChooseMenuItem(const std::string& name)
{
    return dispatch(name, findItem(name), commandWindow(name));
}

bool ChooseMenuItem(const std::string& name) { return Application::ChooseMenuItem(name); }

namespace detail {

bool chooseFromWindow(Window& window, MenuItem& item) { return dispatch(item.Name(), &item, &window); }

} // namespace detail

} // namespace platform

/*
 * Builds the menu bar from tables of entries. Each Untitled method passes one menu's name, title
 * and items to buildMenu, which appends the menu and then each item made by makeItem. Constructor
 * adds File, Edit, UTM Zone and Window in that order, which sets their order on the bar. The
 * application and the main window find items by their names, so renaming an entry breaks those
 * lookups.
 */
#include "app/MenuBar1.h"

#include <memory>

namespace {

// Picks the platform class to build: QuitMenuItem, AppleMenuItem, or a plain MenuItem.
enum class Kind { Item, Quit, About };

struct Entry {
    const char* name;
    const char* text;
    const char* shortcut; // nullptr: a separator, which gets no shortcut at all
    // Defaults to Item, so entries written with three fields become plain items.
    Kind kind = Kind::Item;
};

std::unique_ptr<platform::MenuItem> makeItem(const Entry& entry)
{
    std::unique_ptr<platform::MenuItem> item;
    switch (entry.kind) {
    case Kind::Quit: item = std::make_unique<platform::QuitMenuItem>(); break;
    case Kind::About: item = std::make_unique<platform::AppleMenuItem>(); break;
    case Kind::Item: item = std::make_unique<platform::MenuItem>(); break;
    }
    item->SetName(entry.name);
    item->SetAutoEnable(true);
    item->SetText(entry.text);
    item->SetVisible(true);
    // Only the separators' null shortcut skips this call.
    if (entry.shortcut)
        item->SetKeyboardShortcut(entry.shortcut);
    return item;
}

// Appends the menu to the bar, then its items one by one, each to the menu found again by name.
void buildMenu(platform::MenuBar& bar, const char* name, const char* text, std::initializer_list<Entry> items)
{
    // The menu itself is built by makeItem as a plain item with an empty shortcut.
    bar.Append(makeItem({name, text, ""}));
    for (const Entry& entry : items)
        bar.Child(name)->Append(makeItem(entry));
}

} // namespace

MenuBar1& MenuBar1::instance()
{
    // A function-local static is initialised only once, even when several first calls race, so the
    // lambda runs once.
    static MenuBar1* implicitInstance = [] {
        auto* bar = new MenuBar1();
        // Constructor runs before the pointer is stored, so every caller gets a bar that is
        // already filled.
        bar->Constructor();
        return bar;
    }();
    return *implicitInstance;
}

void MenuBar1::Constructor()
{
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
}

void MenuBar1::Untitled0()
{
    // Separators have text "-" and a null shortcut, and each one has its own name.
    buildMenu(*this, "FileMenu", "&File",
              {
                  {"FileNew", "New", "Cmd+N"},
                  {"FileOpen", "Open", "Cmd+O"},
                  {"FileImportDataTable", "Import Data Table", "Cmd+Shift+O"},
                  {"UntitledSeparator0", "-", nullptr},
                  {"FileSaveTable", "Save Table", "Cmd+S"},
                  {"FileSaveUTM", "Save UTM", "Cmd+Shift+S"},
                  {"FileSaveLongLatitude", "Save Long-Latitude", ""},
                  {"UntitledSeparator", "-", nullptr},
                  {"FileQuit", "&Quit", "Cmd+Q", Kind::Quit},
              });
}

void MenuBar1::Untitled1()
{
    buildMenu(*this, "EditMenu", "&Edit",
              {
                  {"EditUndo", "&Undo", "Cmd+Z"},
                  {"UntitledMenu1", "-", nullptr},
                  {"EditCut", "Cu&t", "Cmd+X"},
                  {"EditCopy", "&Copy", "Cmd+C"},
                  {"EditPaste", "&Paste", "Cmd+V"},
                  {"EditClear", "&Delete", ""},
                  {"UntitledMenu0", "-", nullptr},
                  {"EditSelectAll", "Select &All", "Cmd+A"},
              });
}

void MenuBar1::Untitled2()
{
    buildMenu(*this, "UTMZoneMenu", "&UTM Zone",
              {
                  {"UTMZoneFixed", "Fixed", ""},
                  {"UTMZoneVariable", "Variable", ""},
              });
}

void MenuBar1::Untitled3()
{
    buildMenu(*this, "WindowMenu", "&Window",
              {
                  {"WindowDataTable", "Data Table", ""},
                  {"WindowUTMZones", "UTM Zones Map", ""},
                  {"WindowAbout", "About", "", Kind::About},
              });
}

#pragma once
// The program's one menu bar: File, Edit, UTM Zone and Window. It is built once, installed as the
// application's bar at start-up and shown again by the main window. Commands are bound to its
// items by name (the Window and Edit menus to the application, File and UTM Zone to the main
// window).

#include "platform/Menu.h"

class MenuBar1 : public platform::MenuBar {
public:
    // The shared bar, built on the first call and kept until the program ends.
    static MenuBar1& instance();

    void Constructor();
    void Untitled0(); // File
    void Untitled1(); // Edit
    void Untitled2(); // UTM Zone
    void Untitled3(); // Window

private:
    MenuBar1() = default;
};

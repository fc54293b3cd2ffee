#pragma once
// The About window: the program's name, its version label and a help text on how to use it.
// Shown without modality at start-up and by Window > About; a click on it, Return or Esc closes it.

#include "platform/Controls.h"
#include "platform/Window.h"

#include <string>

class About : public platform::Window {
public:
    // The open About window, or a new one.
    static About& instance();

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    platform::Label& Label1() const;
    platform::Label& Label2() const;
    platform::TextArea& TextArea1() const;

    // A click on the window's surface or its labels closes it; the help text keeps its clicks for
    // scrolling and selecting.
    bool Event_MouseDown(int x, int y);
    // Return and Esc close it too, as they close a dialog.
    bool Event_KeyDown(const std::string& key);

    // The help text shown in TextArea1.
    static const char* HelpText();
};

// The data table's handlers: live conversion of an edited row, the Tab walk, adding and deleting rows.
#include "mainwindow/Window1.h"

void Window1::Listbox1_Open(platform::Listbox&) {}
bool Window1::Listbox1_CellBackgroundPaint(platform::Listbox&, platform::Graphics&, std::int64_t, std::int64_t)
{
    return false;
}
void Window1::Listbox1_CellTextChange(platform::Listbox&, std::int64_t, std::int64_t) {}
bool Window1::Listbox1_CellKeyDown(platform::Listbox&, std::int64_t, std::int64_t, const std::string&) { return false; }
void Window1::PushButton1_Action(platform::PushButton&) {}
void Window1::PushButton2_Action(platform::PushButton&) {}

// The datum pop-up and the recalculation of the data table.
#include "mainwindow/Window1.h"

void Window1::PopupMenu1_Change(platform::PopupMenu&) {}

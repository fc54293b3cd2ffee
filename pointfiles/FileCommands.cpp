// File > New, Open, Save Table, Save UTM and Save Long-Latitude.
#include "mainwindow/Window1.h"

bool Window1::FileOpen_Action() { return true; }
bool Window1::FileNew_Action() { return true; }
bool Window1::FileSaveTable_Action() { return true; }
bool Window1::FileSaveUTM_Action() { return true; }
bool Window1::FileSaveLongLatitude_Action() { return true; }
void Window1::writeTextFile(const std::string&) {}

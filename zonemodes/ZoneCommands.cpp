// UTM Zone > Fixed and Variable: not built yet; the items do nothing.
#include "mainwindow/Window1.h"

bool Window1::UTMZoneFixed_Action() { return true; }
bool Window1::UTMZoneVariable_Action() { return true; }

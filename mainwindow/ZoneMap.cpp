// The "Zone Map" page: the zone picture drawn on the canvas and scrolled.
#include "mainwindow/Window1.h"

void Window1::Canvas1_Paint(platform::Canvas&, platform::Graphics&) {}
bool Window1::Canvas1_MouseWheel(platform::Canvas&, int, int, int, int) { return false; }
void Window1::ScrollBarY_ValueChanged(platform::ScrollBar&) {}
void Window1::ScrollBarx_ValueChanged(platform::ScrollBar&) {}

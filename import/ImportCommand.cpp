// File > Import Data Table: not built yet; the item does nothing.
#include "mainwindow/Window1.h"

bool Window1::FileImportDataTable_Action() { return true; }

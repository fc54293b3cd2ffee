#pragma once
// The table the zone commands and the fixed-zone dialog work on: the one of the page in front, and
// where its points lie.

#include "mainwindow/TableRows.h"

#include <cstdint>

class Window1;
namespace platform {
class Listbox;
}

namespace zonemodes {

struct ShownPoints {
    platform::Listbox* table = nullptr; // none while the zone map is in front
    TableRows::PointColumns at;
    std::int64_t firstRow = 0; // 1 past the header row of an imported file
};

ShownPoints shownPoints(const Window1& window);

} // namespace zonemodes

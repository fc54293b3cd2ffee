#pragma once
// The table the zone commands and the fixed-zone dialog work on: the one of the page in front, and
// where its points lie.

#include <cstdint>

class Window1;
namespace platform {
class Listbox;
}

namespace zonemodes {

struct ShownPoints {
    platform::Listbox* table = nullptr; // none while the zone map is in front
    std::int64_t longitude = 0;
    std::int64_t latitude = 0;
    std::int64_t zone = 0;
    std::int64_t easting = 0;
    std::int64_t northing = 0;
    std::int64_t firstRow = 0; // 1 past the header row of an imported file
};

ShownPoints shownPoints(const Window1& window);

} // namespace zonemodes

#pragma once
// The zone map picture: a world map with the 60 UTM zones, the latitude bands and the Norway and
// Svalbard exception areas, compiled into the program as the resource "UTMzones.png".

#include "platform/Picture.h"

#include <memory>
#include <string>

// The picture, or nullptr when it cannot be loaded. The first successful load is kept for the rest
// of the run and shared by every main window, so the PNG is decoded once. While nothing is held,
// every call tries to load it again. User-interface thread only.
std::shared_ptr<platform::Picture> UTMzones();

namespace utmzones::detail {

// For tests: the resource name later loads use ("UTMzones.png" by default). A picture already
// held stays held, so a test of the missing picture has to run before anything loads it.
void setResourceName(const std::string& name);

} // namespace utmzones::detail

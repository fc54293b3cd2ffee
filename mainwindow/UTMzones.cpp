/*
 * The resource name sits in a function-local static so that setResourceName can change it before
 * UTMzones first loads and caches the picture.
 */
#include "mainwindow/UTMzones.h"

namespace {

std::string& resourceName()
{
    static std::string name = "UTMzones.png";
    return name;
}

} // namespace

std::shared_ptr<platform::Picture> UTMzones()
{
    static std::shared_ptr<platform::Picture> held;
    if (!held)
        held = platform::Picture::FromResource(resourceName());
    return held;
}

namespace utmzones::detail {

void setResourceName(const std::string& name) { resourceName() = name; }

} // namespace utmzones::detail

#pragma once
// The conversion module's tests link the module alone, without the platform's message box: they
// install a message function that keeps what the module showed, for the test to look at.

#include "geodesy/GeoGrid.h"

#include <string>
#include <vector>

namespace capturedmessages {

inline std::vector<std::string>& messages()
{
    static std::vector<std::string> shown;
    return shown;
}

inline void install()
{
    GeoGrid::setMessageFunction([](const std::string& text) { messages().push_back(text); });
}

inline void clear()
{
    messages().clear();
}

// Every test function starts in variable-zone mode with no message kept...
inline void startTest()
{
    GeoGrid::FixedUTMZone = false;
    clear();
}

// ...and leaves variable-zone mode behind; true when the module showed no message meanwhile.
inline bool endTestQuietly()
{
    GeoGrid::FixedUTMZone = false;
    return messages().empty();
}

} // namespace capturedmessages

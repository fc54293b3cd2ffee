// The "Zone Map" page: the zone picture drawn at its own size on the canvas and moved under it by
// the two scroll bars and the mouse wheel.
#include "mainwindow/ZoneMap.h"

#include "mainwindow/UTMzones.h"
#include "mainwindow/Window1.h"
#include "platform/Graphics.h"
#include "platform/Keyboard.h"
#include "text/Text.h"

#include <algorithm>
#include <limits>

std::int64_t zoneMapShift(std::int64_t current, int value, std::int64_t overflow)
{
    if (overflow < 1)
        return current;
    return platform::Trunc(-static_cast<double>(value) * static_cast<double>(overflow) / 100.0);
}

namespace {

// How far the picture reaches beyond the canvas area that the scroll bars leave free. Sizes are
// read afresh each time: the canvas follows the window's size.
std::int64_t verticalOverflow(const Window1& window, const platform::Picture& picture)
{
    return std::int64_t{picture.Height()} - window.Canvas1().Height() + window.ScrollBarx().Height();
}

std::int64_t horizontalOverflow(const Window1& window, const platform::Picture& picture)
{
    return std::int64_t{picture.Width()} - window.Canvas1().Width() + window.ScrollBarY().Width();
}

// Moves the bar by `delta` and gives the Value it then holds (the bar keeps it within its range).
// The sum is taken in 64 bits so that no delta can overflow an int.
int moveBy(platform::ScrollBar& bar, int delta)
{
    const std::int64_t wanted = std::int64_t{bar.Value()} + delta;
    bar.SetValue(static_cast<int>(std::clamp<std::int64_t>(wanted, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max())));
    return bar.Value();
}

// The strips along the right and bottom edges belong to the scroll bars: where the bars leave
// them uncovered (the square where they meet, the gap between them) the map must not show.
void clearBesideScrollBars(const Window1& window, platform::Graphics& g)
{
    const int freeWidth = std::max(0, window.Canvas1().Width() - window.ScrollBarY().Width());
    const int freeHeight = std::max(0, window.Canvas1().Height() - window.ScrollBarx().Height());
    g.ClearRect(freeWidth, 0, std::max(0, g.Width() - freeWidth), g.Height());
    g.ClearRect(0, freeHeight, g.Width(), std::max(0, g.Height() - freeHeight));
}

// Without its picture the page says so, centred.
void drawNotAvailable(platform::Graphics& g)
{
    const std::string text = "Zone map not available";
    g.SetForeColor(0x000000);
    g.DrawString(text, (g.Width() - g.StringWidth(text)) / 2, (g.Height() - g.TextHeight()) / 2 + g.TextAscent());
}

} // namespace

void Window1::Canvas1_Paint(platform::Canvas&, platform::Graphics& g)
{
    const auto picture = UTMzones();
    if (!picture) {
        drawNotAvailable(g);
        return;
    }
    shiftY = zoneMapShift(shiftY, ScrollBarY().Value(), verticalOverflow(*this, *picture));
    shiftX = zoneMapShift(shiftX, ScrollBarx().Value(), horizontalOverflow(*this, *picture));
    // The shifts lie between minus the overflow and 0, so they fit an int.
    g.DrawPicture(*picture, static_cast<int>(shiftX), static_cast<int>(shiftY));
    clearBesideScrollBars(*this, g);
}

bool Window1::Canvas1_MouseWheel(platform::Canvas& canvas, int, int, int deltaX, int deltaY)
{
    const auto picture = UTMzones();
    if (platform::Keyboard::ShiftKey()) {
        const int value = moveBy(ScrollBarx(), deltaX);
        if (picture)
            shiftX = zoneMapShift(shiftX, value, horizontalOverflow(*this, *picture));
    } else {
        const int value = moveBy(ScrollBarY(), deltaY);
        if (picture)
            shiftY = zoneMapShift(shiftY, value, verticalOverflow(*this, *picture));
    }
    canvas.Invalidate(true);
    return false;
}

void Window1::ScrollBarY_ValueChanged(platform::ScrollBar&) { Canvas1().Refresh(true); }

void Window1::ScrollBarx_ValueChanged(platform::ScrollBar&) { Canvas1().Refresh(true); }

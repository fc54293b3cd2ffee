#pragma once
// How the "Zone Map" page scrolls its picture; the handlers themselves are Window1's (ZoneMap.cpp).

#include <cstdint>

// The picture's offset along one axis in pixels, 0 or negative, for a scroll bar at `value`
// percent of the way (0 .. 100) when the picture reaches `overflow` pixels beyond the part of the
// canvas the scroll bars leave free: -value x overflow / 100, truncated toward zero. When the
// picture fits (overflow below 1) the offset stays at `current`. Exact for any overflow below
// 2^46 pixels; larger arguments give a defined, rounded result.
std::int64_t zoneMapShift(std::int64_t current, int value, std::int64_t overflow);

#pragma once
// GeoGrid::utmZone, the zone record that the main window, its commands and its dialogs share, with
// fixed-zone mode (GeoGrid::FixedUTMZone): the one place that reads and writes the record. It holds
// its zone as every zone is held apart from text (PointRow::UtmZone says where a zone's sign
// lives): element 1 the number, which never carries the hemisphere (a zone west of -180 lies below
// 1); element 2 the hemisphere code of the zone the main window last converted in. Element 1 is the fixed zone while fixed-zone mode is on, which the
// conversions then leave alone; otherwise that last zone; 0 after File > New, and while File > Open
// asks its questions. The zone dialog's answer is the one exception, for as long as File > Open
// takes to read it (answer, takeAnswer).

#include "geodesy/GeoGrid.h"
#include "points/PointRow.h"

#include <cstdint>

namespace SharedZone {

// The zone the main window's forward conversions use: the fixed zone in fixed-zone mode, else each
// point's own.
PointRow::UtmZone forward();

// After one of the main window's conversions, the zone it converted in (a refused one too): kept
// in the record, except in fixed-zone mode, whose zone no row may replace (a refused zone would
// leave zone 0 for every later point).
void remember(const PointRow::UtmZone& zone);

// UTM Zone > Fixed's accepted entry, its whole part: the fixed zone. Element 2 stays.
void setFixed(std::int64_t zone);

// No zone: File > New, File > Open before it asks, the zone dialog's Cancel. Element 2 stays.
void clear();

// The zone dialog hands its answer to File > Open in the record as typed, sign and all: element 1
// the zone (negative for the south), element 2 its hemisphere code. `proposal` is what element 1
// holds when the dialog opens.
std::int64_t proposal();
void answer(std::int64_t typedZone);
// For File > Open, once the dialog has closed: the zone it answered, as typed (0 for none), with the
// record back to holding its zone without sign.
std::int64_t takeAnswer();

// The record and fixed-zone mode as they are, for File > Open to put back when it is abandoned.
struct Snapshot {
    GeoGrid::ZoneRecord record;
    bool fixed;
};
Snapshot snapshot();
void restore(const Snapshot& saved);

} // namespace SharedZone

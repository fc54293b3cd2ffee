#pragma once
// GeoGrid: conversion of one point between geographic coordinates and UTM, and the program-wide
// state that every window shares (the current ellipsoid, the shared zone record, fixed-zone mode,
// the data table's row count). Standard C++ only; runs on the user-interface thread, no locks.
//
// Units: longitude and latitude in degrees, east and north positive; easting and northing in
// metres. Between 80 S and 84 N (both included) the conversions use the transverse Mercator
// series of the UTM system (scale 0.9996, false easting 500000 m, false northing 10000000 m in
// the southern hemisphere); beyond them the polar stereographic projection of the UPS system
// (scale 0.994 at the pole, false easting and northing 2000000 m).
//
// Accuracy of the series, measured against GeographicLib's exact transverse Mercator and polar
// stereographic projections on the program's ellipsoids (largest error on the ground):
//   degrees of longitude from the central meridian:   3        5       6       7       9       15     20      30
//   ll2utm                                            1.0 mm   3.3 mm  11.5 mm 34 mm   0.19 m  6.9 m  53 m    0.95 km
//   the inverse series alone, of exact grid values    0.4 mm   13 mm   47 mm   0.14 m  0.83 m  32 m   0.26 km 5.9 km
//   utm2ll of exact grid coordinates                  0.4 mm   3.3 mm  11.5 mm 33 mm   0.19 m  6.7 m  50 m    0.82 km
//   ll2utm then utm2ll                                0.9 mm   0.9 mm  0.9 mm  0.9 mm  0.9 mm  0.9 mm 0.9 mm  0.9 mm
// (15 degrees and beyond: WGS 84, 80 S to 84 N; ll2utm is 18 km off at 45 degrees.) Beyond 3
// degrees utm2ll takes the inverse series' reading to the point whose grid coordinates ll2utm gives
// exactly, so that it reads exact grid values as exactly as ll2utm writes them (1.0 mm for a
// reading just beyond 3 degrees) and gives back what ll2utm wrote within 0.05 mm; within 3 degrees
// the inverse series alone give it back within 0.9 mm. That refinement settles up to 50 degrees
// from the meridian. The program's tables take 30 degrees as the series' reach and give no point
// beyond it (PointRow::SeriesReach); the functions here convert whatever they are given.
// Within 3 degrees ll2utm stays within 0.1 mm up to 30 degrees of latitude; its error there
// grows with latitude (the meridian arc's series is truncated), up to 1.0 mm near 70 degrees.
// Points beyond 3 degrees arise in fixed-zone mode and in the Norway and Svalbard areas (up to 4.5
// and 6 degrees).
// In the polar caps, up to the poles themselves, ll2utm is good to 0.004 mm and utm2ll to 0.012 mm.
// Degrees become radians by division by 57.2957795131 and radians become degrees by
// multiplication by 180 / 3.1415926536; the two do not quite agree, so a point converted there and
// back can move in the tenth decimal of a degree.
//
// No datum shift is ever applied: a datum is only a pair of semi-axes.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace GeoGrid {

// Zone record passed to and from the conversions. Element 0 is unused. Element 1 is the zone
// number (1..61; a minus sign, as typed for the southern hemisphere, is ignored by utm2ll).
// Element 2 is the latitude band index: ll2utm writes trunc((latitude + 80) / 8), whose band
// starts at 8 * index - 80 degrees; callers converting typed UTM data write 5 (south) or 15
// (north).
using ZoneRecord = std::array<std::int64_t, 3>;

// Elements of a ZoneRecord.
enum ZoneRecordElement : std::size_t {
    ZoneNumber = 1, // the 6-degree zone
    BandIndex = 2,  // the latitude band index, or a hemisphere code below
};
// Hemisphere codes for element 2 of a record built from a typed zone: the bands whose lower edges
// are 40 S and 40 N.
inline constexpr std::int64_t SouthernHemisphereBand = 5;
inline constexpr std::int64_t NorthernHemisphereBand = 15;

// How the module shows its messages (a rejected zone in utm2ll). Start-up points it at the
// platform's message box; a program without one may leave it unset, and the messages then go to
// standard error. Returns the function it replaces.
using MessageFunction = std::function<void(const std::string& text)>;
MessageFunction setMessageFunction(MessageFunction show);
// Shows `text` through the message function in force.
void showMessage(const std::string& text);

// While one of these exists, each distinct message of the module is shown once only: a command
// that converts many rows (File > Open, a datum change, an import) tells the user once that zones
// were rejected instead of once per row. The rows are still converted as before.
class OneMessageEach {
public:
    OneMessageEach();
    ~OneMessageEach();
    OneMessageEach(const OneMessageEach&) = delete;
    OneMessageEach& operator=(const OneMessageEach&) = delete;

private:
    MessageFunction previous_;
    std::vector<std::string> shown_;
};

// Program-wide state, with its values at program load.
inline double a = 0.0; // semi-major axis of the current ellipsoid, metres
inline double b = 0.0; // semi-minor axis of the current ellipsoid, metres
inline bool FixedUTMZone = false; // ll2utm keeps element 1 of the record instead of computing it
inline ZoneRecord utmZone{0, 0, 0}; // the record the main window and its dialogs convert with
inline std::int64_t npts = 0; // number of rows of the data table
inline std::string DataAsEntered; // kind of the point file being opened: "UTM", "LL" or "?"

// One longitude span of the areas around southern Norway and Svalbard where the UTM grid uses a
// central meridian other than the zone's own; the zone number itself stays the 6-degree one.
// A point belongs to a span when latAbove < latitude < latBelow, 0 < longitude, and
// lonFrom <= longitude < lonBelow. All values in degrees.
struct SpecialArea {
    double latAbove;
    double latBelow;
    double lonFrom;
    double lonBelow;
    double meridian;
};

// The northern area reaches up to 84 N included: the polar cap above it is decided first.
inline constexpr std::array<SpecialArea, 6> SpecialAreaMeridians{{
    {56.0, 64.0, 0.0, 3.0, 1.5},
    {56.0, 64.0, 3.0, 12.0, 7.5},
    {72.0, std::numeric_limits<double>::infinity(), 0.0, 9.0, 4.5},
    {72.0, std::numeric_limits<double>::infinity(), 9.0, 21.0, 15.0},
    {72.0, std::numeric_limits<double>::infinity(), 21.0, 33.0, 27.0},
    {72.0, std::numeric_limits<double>::infinity(), 33.0, 42.0, 37.5},
}};

// The 6-degree zone number of a longitude (degrees), as get_grid_zone gives it outside fixed-zone
// mode: trunc((180 + longitude) / 6 + 1), so a longitude on a zone boundary belongs to the zone east
// of it, 180 gives 61 and -185 gives 0; nothing is wrapped and the special areas play no part. NaN
// gives 0, values beyond the Integer range its nearest end.
std::int64_t zoneOfLongitude(double longitude);

// A zone's own central meridian in degrees, 6 * zone - 183 (183 for zone 61), for any zone number.
double meridianOfZone(std::int64_t zone);

// The meridian (degrees) of the span of SpecialAreaMeridians that holds a point, as ll2utm picks it
// outside fixed-zone mode; none outside the areas, the polar cap above 84 N included.
std::optional<double> specialAreaMeridian(double longitude, double latitude);

// Zone and central meridian of a geographic point (degrees), for ll2utm.
// Writes element 2 of `zone` (band index trunc((latitude + 80) / 8)) and, unless FixedUTMZone,
// element 1 (trunc((180 + longitude) / 6 + 1): a longitude on a zone boundary belongs to the zone
// east of it, 180 gives 61; nothing is wrapped). `lambda0` receives the central meridian in
// radians: 0 in the polar caps (latitude < -80 or > 84), the special meridian inside the
// SpecialAreaMeridians (not in fixed-zone mode, where all points of the fixed zone share its grid),
// otherwise 6 * zone - 183 degrees of the zone in element 1.
// Accepts any numbers: NaN or huge input gives defined zone numbers (NaN gives 0, values beyond
// the Integer range its nearest end).
void get_grid_zone(double longitude, double latitude, ZoneRecord& zone, double& lambda0);

// Central meridian of a zone record, for utm2ll. The zone is element 1 without its sign; it must
// be 1..61. On success writes `lambda0` in radians (0 for bands whose lower edge is beyond the
// polar limits, i.e. band index <= -1 or >= 21; for band 20 and zones 32..37 the special meridians
// 4.5, 15, 15, 27, 27 and 37.5 degrees; otherwise 6 * zone - 183 degrees) and status 0.
// On a bad zone shows "Invalid grid zone format", writes status -1 and leaves lambda0 unwritten.
void get_lambda0(const ZoneRecord& zone, double& lambda0, std::int64_t& status);

// Geographic (degrees) to UTM/UPS (metres) on the ellipsoid a, b.
// Fills `zone` through get_grid_zone and always writes easting and northing; never fails and
// shows nothing. The branch follows the latitude: above 84 the north polar projection, below -80
// the south polar one, otherwise transverse Mercator, whose northing gets the southern false
// northing exactly when the projected y is negative (the equator gives 0). Latitudes beyond +/-90
// and longitudes beyond +/-180 are not rejected; NaN input gives NaN output.
void ll2utm(double longitude, double latitude, double& easting, double& northing, ZoneRecord& zone);

// UTM/UPS (metres) to geographic (degrees) on the ellipsoid a, b. Reads element 1 (sign ignored)
// and element 2 of `zone`. The branch follows the band's lower edge 8 * band - 80 alone: beyond 84
// (band >= 21) the north polar inverse, below -80 (band <= -1) the south polar inverse, otherwise
// the transverse Mercator inverse, which removes the southern false northing when the lower edge
// is negative (band <= 9). A polar band names the polar projection, whose central meridian is 0:
// its record gives either pole at longitude 0.
//
// The longitude always lies within -180..180, and a polar answer's latitude within -90..90.
// Zone 61, whose central meridian is 183, reaches beyond 180; within -180..180 its one longitude is
// 180 itself. An answer beyond +-180 by no more than the series' error (2 mm on the ground, at the
// outer edges of zones 1 and 61) is put on that meridian, so that 180 comes back as 180 and -180 as
// -180; one farther beyond comes back a turn the other way (181 as -179, in zone 1).
//
// A record built from a zone cell (band SouthernHemisphereBand or NorthernHemisphereBand) says
// only the zone and the hemisphere, while ll2utm may have projected the point about a special
// area's meridian or by the polar projection (its easting and northing then lie around 2000000).
// For such a record the answer is the first of:
//  1. the zone's own meridian's point, when ll2utm in variable-zone mode converts it with that
//     meridian (or it lies within 2 mm of such a point, so that a point on an edge of the rules,
//     such as latitude 56 or longitude 0, belongs to it);
//  2. the point of a SpecialAreaMeridians meridian reaching into the zone, or of the hemisphere's
//     polar projection, that ll2utm converts that way in that zone (or the nearest such within
//     0.5 m, the series' error near an edge);
//  3. the polar projection's point when it lies in the hemisphere's cap (or within 2 mm of it):
//     fixed-zone mode gives polar points the polar projection under the fixed zone's number,
//     whatever their longitude;
//  4. the zone's own meridian's point, as fixed-zone mode projects every other point.
// Near an edge of the Norway and Svalbard areas the series' error would decide between 1 and 2:
// the transverse Mercator readings of one record differ only by their meridians, so the points
// on both sides of an edge whose grid coordinates agree are one meridian difference apart (1.5 to
// 6 degrees), and the inverse series, up to 5 cm off there, carries a reading across the edge in
// either direction. So in the zones and hemisphere the areas reach into (31, 32, 34, 36 and 37
// north), a reading within 0.5 m of latitude 56, 64 or 72, or of a longitude on a multiple of 3
// degrees (where every edge of the areas and their zones lies), is tried on the rules as the point
// whose grid coordinates the forward series give exactly (refined to within a micrometre), in
// ll2utm's degrees, and step 1 reaches 0.01 mm instead of 2 mm: the last digit the program writes
// of a northing. A point exactly on an edge (latitude 64, say, converted with the own meridian)
// thus still comes back, and so does a point of an area 0.02 mm or more inside its edge. The edge
// is ambiguous within 0.01 mm: grid coordinates there are the edge's own-meridian point's too, and
// a point of the area that close to its edge comes back on the own meridian. Grid coordinates
// rounded more coarsely than the program writes them (to the millimetre, say) are ambiguous to
// their rounding: those of a point on the edge can read back as the area's point across it.
// The answer itself is always the inverse series' reading of the chosen projection, taken to the
// point whose grid coordinates ll2utm gives exactly when it lies more than 3 degrees from its
// meridian.
// Either pole (easting and northing 2000000) comes back as the pole with the zone's central
// meridian for its longitude (180 for zone 61).
// Every point ll2utm converted in variable-zone mode thus comes back, on every ellipsoid, within
// 1 mm on the ground (0.9 mm; 0.05 mm for readings more than 3 degrees from their meridian, as in
// the Norway and Svalbard areas, whose points lie up to 6 degrees from it), also when its grid
// coordinates are written with 12 significant digits, with these exceptions: points of the areas
// within 0.01 mm of the edges, as above, and in zone 31 a point at longitude 0 and the point 4.5 degrees east of it (between 56 and 64 N;
// 1.5 degrees east between 72 and 84 N), which get the same easting and northing from ll2utm, and
// the answer is the one at longitude 0.
// Every point ll2utm converted in fixed-zone mode comes back too (polar points within 0.013 mm,
// the others within 1 mm out to 30 degrees from the meridian and beyond), except where its grid
// coordinates are also another point's in that zone, which is then the answer:
//  - In fixed zones 31, 32, 34, 36 and 37, a point projected on the zone's own meridian gets the
//    grid coordinates that variable-zone mode gives the point as far from an area's meridian;
//    when that point lies in the area and the zone, it is the answer. The point given is mostly
//    one of the areas (in fixed zone 32, longitude 10, latitude 60 comes back as 8.5, 60), but
//    may lie just outside them (in fixed zone 31, longitude -1.3, latitude 60.3, in the Shetland
//    Islands, comes back as 3.2, 60.3).
//  - A point 7.8 degrees or more east of the fixed zone's meridian near 6 to 24 N (10.6 degrees
//    or more near 54 to 78 S) shares its grid coordinates with a polar point of that fixed zone.
// Records with any other band are converted as they say, with the central meridian of get_lambda0
// (their readings too are taken to ll2utm's point beyond 3 degrees from it).
// The usual record costs one look at the rules for the answer; the others a few more and, near
// the polar caps' grid values, one polar inverse, and near the areas' edges and beyond 3 degrees
// from the meridian a few forward conversions.
//
// A zone outside 1..61 shows "Invalid grid zone format", then "Unable to translate UTM to LL", and
// returns without writing longitude or latitude. Eastings and northings are not checked: any
// finite values give some point, NaN gives NaN, and the polar iteration ends after 100 passes.
void utm2ll(double easting, double northing, double& longitude, double& latitude, const ZoneRecord& zone);

} // namespace GeoGrid

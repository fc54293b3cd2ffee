// Source of the formulas: J. P. Snyder, Map Projections — A Working Manual, USGS Professional
// Paper 1395, 1987 — the ellipsoidal transverse Mercator series and its inverse through the
// footpoint latitude (chapter 8), and the polar stereographic projection with its inverse through
// the conformal latitude (chapter 21). The series are truncated after the sixth power of the
// longitude difference; their accuracy is measured and stated in the header.
//
// The angle constants are used as written, rounding included (57.2957795131 on the way in,
// 180 / 3.1415926536 on the way out), so that our numbers match the ones our users know.

#include "geodesy/GeoGrid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace GeoGrid {

namespace {

constexpr double degreesPerRadian = 57.2957795131; // inputs and central meridians to radians
constexpr double piOut = 3.1415926536; // results back to degrees: 180 / piOut
constexpr double halfPi = piOut / 2; // the polar inverse's pi / 2

constexpr double utmScale = 0.9996; // on the central meridian
constexpr double utmFalseEasting = 500000.0;
constexpr double utmFalseNorthingSouth = 10000000.0;
constexpr double upsScale = 0.994; // at the pole
constexpr double upsFalseOrigin = 2000000.0; // both easting and northing

constexpr double northLimit = 84.0; // transverse Mercator up to here, included
constexpr double southLimit = -80.0; // and down to here, included

constexpr double polarTolerance = 1e-14; // radians
constexpr int polarMaxPasses = 100; // a NaN never settles

// Toward zero into the 64-bit Integer range, so that any input gives a defined zone number: NaN
// gives 0, values beyond the range its nearest end (a plain conversion would be undefined there).
std::int64_t truncated(double x)
{
    constexpr double twoTo63 = 9223372036854775808.0;
    if (std::abs(x) < twoTo63) // the usual case in one test; NaN fails it
        return static_cast<std::int64_t>(x);
    if (std::isnan(x))
        return 0;
    return x > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// The quantities of an ellipsoid that the conversions need, each the same number whether derived
// per point or once: the expressions are the series' own, evaluated in the same order.
struct Ellipsoid {
    double e2; // first eccentricity squared
    double e;
    double e4;
    double e6;
    double ep2; // second eccentricity squared
    // Meridian arc a * (c0 phi - c1 sin 2phi + c2 sin 4phi - c3 sin 6phi); a * c0 is the mean
    // radius that turns arc length into rectifying latitude in the inverse.
    double c0;
    double c1;
    double c2;
    double c3;
    double arcRadius; // a * c0
    // Footpoint latitude mu + f2 sin 2mu + f4 sin 4mu + f6 sin 6mu + f8 sin 8mu.
    double f2;
    double f4;
    double f6;
    double f8;
    double meridianFactor; // a (1 - e2): the meridian's radius of curvature times w^1.5
    // The ellipsoid's part of the polar scale: rho = t * 2 a k0 / polarRoot and back.
    double polarRoot;
    // Geodetic latitude from the conformal one: chi + x2 sin 2chi + x4 sin 4chi + ...
    double x2;
    double x4;
    double x6;
    double x8;
};

Ellipsoid derivedEllipsoid(double a, double b)
{
    const double f = 1 - b / a;
    Ellipsoid el{};
    el.e2 = f * 2 - f * f;
    el.e = std::sqrt(el.e2);
    el.e4 = el.e2 * el.e2;
    el.e6 = el.e2 * el.e4;
    el.ep2 = el.e2 / (1 - el.e2);

    el.c0 = 1 - el.e2 / 4 - 3 * el.e4 / 64 - 5 * el.e6 / 256;
    el.c1 = 3 * el.e2 / 8 + 3 * el.e4 / 32 + 45 * el.e6 / 1024;
    el.c2 = 15 * el.e4 / 256 + 45 * el.e6 / 1024;
    el.c3 = 35 * el.e6 / 3072;
    el.arcRadius = a * el.c0;

    const double root = std::sqrt(1 - el.e2);
    const double e1 = (1 - root) / (1 + root);
    const double e1_2 = e1 * e1;
    const double e1_3 = e1_2 * e1;
    const double e1_4 = e1_2 * e1_2;
    el.f2 = 3 * e1 / 2 - 27 * e1_3 / 32;
    el.f4 = 21 * e1_2 / 16 - 55 * e1_4 / 32;
    el.f6 = 151 * e1_3 / 96;
    el.f8 = 1097 * e1_4 / 512;
    el.meridianFactor = a * (1 - el.e2);

    el.polarRoot = std::sqrt(std::pow(1 + el.e, 1 + el.e) * std::pow(1 - el.e, 1 - el.e));
    const double e8 = el.e4 * el.e4;
    el.x2 = el.e2 / 2 + 5 * el.e4 / 24 + el.e6 / 12 + 13 * e8 / 360;
    el.x4 = 7 * el.e4 / 48 + 29 * el.e6 / 240 + 811 * e8 / 11520;
    el.x6 = 7 * el.e6 / 120 + 81 * e8 / 1120;
    el.x8 = 4279 * e8 / 161280;
    return el;
}

// The current ellipsoid's quantities, and the semi-axes' bits they were derived from.
struct DerivedEllipsoid {
    std::uint64_t aBits = 0;
    std::uint64_t bBits = 0;
    bool valid = false;
    Ellipsoid el{};
};
// One per thread, so that threads converting on one ellipsoid share nothing they write.
thread_local DerivedEllipsoid derived;

// Apart from currentEllipsoid, so that its check stays small enough to be inlined.
[[gnu::noinline]] void deriveEllipsoid()
{
    derived = {std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b), true, derivedEllipsoid(a, b)};
}

// The current ellipsoid's quantities. A datum change takes effect with the next conversion, as if
// each derived them afresh. Deriving them (two square roots, two powers, a dozen divisions) costs
// more than half as much as converting a point, so they are derived again only when the bits of a
// or b have changed (bits, so that -0.0 and NaN axes give what they always gave).
const Ellipsoid& currentEllipsoid()
{
    if (!derived.valid || std::bit_cast<std::uint64_t>(a) != derived.aBits
        || std::bit_cast<std::uint64_t>(b) != derived.bBits) [[unlikely]]
        deriveEllipsoid();
    return derived.el;
}

// No special area reaches south of here.
constexpr double areasSouthEdge = std::min_element(SpecialAreaMeridians.begin(), SpecialAreaMeridians.end(),
                                                   [](const SpecialArea& x, const SpecialArea& y) {
                                                       return x.latAbove < y.latAbove;
                                                   })->latAbove;
static_assert(areasSouthEdge == 56.0);

// The special meridian of the Norway/Svalbard area that holds a point, else `own`.
double areaMeridianDegrees(double latitude, double longitude, double own)
{
    for (const SpecialArea& area : SpecialAreaMeridians) {
        if (latitude > area.latAbove && latitude < area.latBelow && longitude > 0 && longitude >= area.lonFrom
            && longitude < area.lonBelow) {
            return area.meridian;
        }
    }
    return own;
}

// Central meridian in degrees of a point (or of a band's lower edge and a zone's western edge):
// 0 in the polar caps, the special meridian inside the Norway/Svalbard areas, else `own`.
inline double meridianDegrees(double latitude, double longitude, double own)
{
    if (latitude < southLimit || latitude > northLimit) {
        return 0.0;
    }
    // Most points lie south of both areas or west of 0 (NaN too): one test instead of six.
    if (!(latitude > areasSouthEdge && longitude > 0))
        return own;
    return areaMeridianDegrees(latitude, longitude, own);
}

// The 6-degree zone of a longitude: a longitude on a zone boundary belongs to the zone east of it.
std::int64_t zoneOf(double longitude)
{
    return truncated((180 + longitude) / 6 + 1);
}

// The zone's own central meridian in degrees; zone - 1 in Double, so that a saturated zone number
// cannot overflow.
constexpr double ownMeridianDegrees(std::int64_t zone)
{
    return (static_cast<double>(zone) - 1) * 6 - 180 + 3;
}

// Whether a special area with a meridian other than the zone's own reaches into the zone; bit z
// for zone z. A longitude counts for an area when it lies above 0 and in lonFrom..lonBelow.
constexpr bool areaReachesZone(const SpecialArea& area, std::int64_t zone)
{
    const double west = ownMeridianDegrees(zone) - 3;
    return std::max({west, area.lonFrom, 0.0}) < std::min(west + 6, area.lonBelow);
}

constexpr std::uint64_t zonesWithOtherMeridians = [] {
    std::uint64_t zones = 0;
    for (std::int64_t zone = 1; zone <= 61; ++zone) {
        for (const SpecialArea& area : SpecialAreaMeridians) {
            if (areaReachesZone(area, zone) && area.meridian != ownMeridianDegrees(zone))
                zones |= std::uint64_t{1} << zone;
        }
    }
    return zones;
}();
static_assert(zonesWithOtherMeridians == 0b110'1011ull << 31, "zones 31, 32, 34, 36 and 37");

constexpr const char* invalidZoneMessage = "Invalid grid zone format";

// The zone of a record without its sign when it is 1..61, else 0. Compared as an Integer, as
// truncating its magnitude in Double would: a zone too large for a Double to hold exactly is far
// beyond 61 either way.
std::int64_t acceptedZone(const ZoneRecord& zone)
{
    const std::int64_t signedZone = zone[ZoneNumber];
    if (signedZone == 0 || signedZone < -61 || signedZone > 61)
        return 0;
    return signedZone < 0 ? -signedZone : signedZone;
}

// The lower edge in degrees of a record's latitude band.
double bandEdge(const ZoneRecord& zone)
{
    return static_cast<double>(zone[BandIndex]) * 8 - 80;
}

// get_lambda0's central meridian (radians) of an accepted zone `z` and its band's lower edge: the
// band's edge and the zone's western edge take the place of the point in the rules of ll2utm.
[[gnu::always_inline]] inline double recordMeridian(std::int64_t z, double lat0)
{
    const double own = ownMeridianDegrees(z);
    return meridianDegrees(lat0, own - 3, own) / degreesPerRadian;
}

// How ll2utm projects a point: transverse Mercator about a central meridian, or the polar
// projection of one of the caps.
enum class Projection { TransverseMercator, NorthPolar, SouthPolar };

struct ForwardRule {
    std::int64_t zone;
    Projection projection;
    double meridian; // degrees; 0 for the polar projections
};

// What ll2utm does with a point in variable-zone mode: its zone, its projection and its central
// meridian.
ForwardRule forwardRule(double longitude, double latitude)
{
    const std::int64_t zone = zoneOf(longitude);
    const Projection projection = latitude > northLimit   ? Projection::NorthPolar
                                  : latitude < southLimit ? Projection::SouthPolar
                                                          : Projection::TransverseMercator;
    return {zone, projection, meridianDegrees(latitude, longitude, ownMeridianDegrees(zone))};
}

// sin 2x, 4x, 6x and 8x from sin 2x and cos 2x by the angle-sum rules: the series below take the
// sines of an angle's even multiples, and one sine and cosine cost far less than four sines. The
// multiples above 2x carry coefficients of 1e-5 and less, so the bits the rules lose on them move
// a few answers in a million by their last bit. sin 2x itself comes from the library, not from
// 2 sin x cos x: that would move thousands.
struct EvenSines {
    double s2;
    double s4;
    double s6;
    double s8;
};

EvenSines evenSines(double sin2, double cos2)
{
    const double sin4 = 2 * sin2 * cos2;
    const double cos4 = (cos2 - sin2) * (cos2 + sin2);
    return {sin2, sin4, sin4 * cos2 + cos4 * sin2, 2 * sin4 * cos4};
}

// How the grid offsets of the series change as a point moves over the ground: per metre east, x
// by `east` and y by `north`. The projection is conformal (the series nearly so), so a metre north
// moves x by -north and y by east: this is the point scale turned by the grid convergence.
struct GridSlope {
    double east;
    double north;
};

// Transverse Mercator, latitude of origin on the equator: the grid offsets x (east of the central
// meridian) and y (north of the equator) in metres, before the false easting and northing, of the
// point at latitude phi and dLambda east of the central meridian (both in radians); `slope`, when
// given, receives the series' own slope there (the derivatives of x and y in dLambda, per metre of
// the parallel). Inlined into ll2utm, whose pace it sets (without a slope), although the refinement
// of readings below uses it too.
[[gnu::always_inline]] inline void transverseMercatorOffsets(double phi, double dLambda, const Ellipsoid& el, double& x,
                                                             double& y, GridSlope* slope = nullptr)
{
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    // Meridian arc from the equator.
    const EvenSines arc = evenSines(std::sin(2 * phi), std::cos(2 * phi));
    const double M = a * (el.c0 * phi - el.c1 * arc.s2 + el.c2 * arc.s4 - el.c3 * arc.s6);

    const double tanPhi = sinPhi / cosPhi;
    const double A = dLambda * cosPhi;
    const double N = a / std::sqrt(1 - el.e2 * sinPhi * sinPhi); // radius in the prime vertical
    const double T = tanPhi * tanPhi;
    const double C = el.ep2 * cosPhi * cosPhi;
    const double A2 = A * A;
    const double A3 = A2 * A;
    const double A4 = A2 * A2;
    const double A5 = A4 * A;
    const double A6 = A3 * A3;
    const double x3 = 1 - T + C;
    const double x5 = 5 - 18 * T + T * T + 72 * C - 58 * el.ep2;
    const double y4 = 5 - T + 9 * C + 4 * C * C;
    const double y6 = 61 - 58 * T + T * T + 600 * C - 330 * el.ep2;

    x = utmScale * N * (A + x3 * A3 / 6 + x5 * A5 / 120);
    y = utmScale * (M + N * tanPhi * (A2 / 2 + y4 * A4 / 24 + y6 * A6 / 720));
    if (slope) {
        // d/dA of the brackets; a metre of the parallel is dA = 1 / N.
        slope->east = utmScale * (1 + x3 * A2 / 2 + x5 * A4 / 24);
        slope->north = utmScale * tanPhi * (A + y4 * A3 / 6 + y6 * A5 / 120);
    }
}

// Transverse Mercator easting and northing. phi, lambda and lambda0 in radians.
void forwardTransverseMercator(double phi, double lambda, double lambda0, const Ellipsoid& el, double& easting,
                               double& northing)
{
    double x = 0.0;
    double y = 0.0;
    transverseMercatorOffsets(phi, lambda - lambda0, el, x, y);
    easting = x + utmFalseEasting;
    northing = y < 0 ? y + utmFalseNorthingSouth : y;
}

// Polar stereographic from the north pole; the south pole is its mirror image, so the caller
// passes the mirrored point and mirrors the offsets back. rho is the distance from the pole in
// metres, theta = lambda - lambda0 its direction, t = tan(pi/4 - chi/2) with chi the conformal
// latitude.
void forwardNorthPolar(double phi, double theta, const Ellipsoid& el, double& dx, double& dy)
{
    const double e = el.e;
    const double s = std::sin(phi);
    // sqrt((1 - s) / (1 + s)) is |cos phi| / (1 + s); the cosine keeps the digits that 1 - s
    // loses within metres of the pole (centimetres of error 10 cm from it).
    const double t = std::abs(std::cos(phi)) / (1 + s) * std::sqrt(std::pow((1 + e * s) / (1 - e * s), e));
    const double rho = t * (2 * a * upsScale) / el.polarRoot;
    dx = rho * std::sin(theta);
    dy = -rho * std::cos(theta);
}

// Inverse transverse Mercator through the footpoint latitude phi1, the latitude whose meridian arc
// equals the northing. The latitude does not depend on the central meridian, and the longitude
// only by adding it: `offset` is lambda - lambda0.
void inverseTransverseMercator(double x, double y, const Ellipsoid& el, double& phi, double& offset)
{
    const double M = y / utmScale;
    const double mu = M / el.arcRadius; // rectifying latitude
    const EvenSines foot = evenSines(std::sin(2 * mu), std::cos(2 * mu));
    const double phi1 = mu + el.f2 * foot.s2 + el.f4 * foot.s4 + el.f6 * foot.s6 + el.f8 * foot.s8;

    const double sinPhi1 = std::sin(phi1);
    const double cosPhi1 = std::cos(phi1);
    const double tanPhi1 = sinPhi1 / cosPhi1;
    const double C1 = el.ep2 * cosPhi1 * cosPhi1;
    const double T1 = tanPhi1 * tanPhi1;
    const double w = 1 - el.e2 * sinPhi1 * sinPhi1;
    const double N1 = a / std::sqrt(w);
    const double R1 = el.meridianFactor / (w * std::sqrt(w)); // radius of the meridian; w^1.5
    const double D = x / (N1 * utmScale);
    const double D2 = D * D;
    const double D3 = D2 * D;
    const double D4 = D2 * D2;
    const double D5 = D4 * D;
    const double D6 = D3 * D3;

    phi = phi1
          - (N1 * tanPhi1 / R1)
                * (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * el.ep2) * D4 / 24
                   + (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * el.ep2 - 3 * C1 * C1) * D6 / 720);
    offset = (D - (1 + 2 * T1 + C1) * D3 / 6 + (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * el.ep2 + 24 * T1 * T1) * D5 / 120)
             / cosPhi1;
}

// The point whose grid offsets x, y (metres, before the false easting and northing) the forward
// series give exactly: the inverse series miss it by their own error (0.4 mm within 3 degrees of
// the meridian, 5 cm at 6, 0.8 m at 9, kilometres at 30), in a direction that depends on the
// point, which is enough to move a point written far from its meridian and to carry a reading
// across an edge of the rules that the point itself lies on the other side of. `phi` and `offset`
// (radians, the latitude and the longitude less the central meridian) start as the inverse series'
// answer and receive the point. Each pass converts them forward and moves them by what the grid
// offsets still miss, undone through the series' own slope there (Newton's method; the series are
// conformal to within their error, so each pass leaves a few thousandths of the miss at 30 degrees
// from the meridian and far less nearer). Returns false when the passes do not settle within a
// micrometre (a NaN never does), and then the values are of no use.
bool refineTransverseMercator(double x, double y, const Ellipsoid& el, double& phi, double& offset)
{
    constexpr int maxPasses = 8;
    constexpr double settled = 1e-6; // metres on the grid
    for (int pass = 0; pass < maxPasses; ++pass) {
        double forwardX = 0.0;
        double forwardY = 0.0;
        GridSlope slope{};
        transverseMercatorOffsets(phi, offset, el, forwardX, forwardY, &slope);
        const double missX = x - forwardX;
        const double missY = y - forwardY;
        if (std::hypot(missX, missY) <= settled)
            return true;
        // The metres east and north on the ground that the slope turns into the miss.
        const double scale2 = slope.east * slope.east + slope.north * slope.north;
        const double east = (slope.east * missX + slope.north * missY) / scale2;
        const double north = (slope.east * missY - slope.north * missX) / scale2;
        // Radians of latitude and of longitude per metre: the radii of the meridian and the parallel.
        const double sinPhi = std::sin(phi);
        const double cosPhi = std::cos(phi);
        const double rootW = std::sqrt(1 - el.e2 * sinPhi * sinPhi);
        phi += north * rootW * rootW * rootW / el.meridianFactor;
        offset += east * rootW / (a * cosPhi);
    }
    return false;
}

// Inverse polar stereographic about the north pole, from offsets dx, dy (metres) of the pole:
// the conformal latitude chi, its series for the geodetic latitude, then a fixed-point iteration
// to settle it. theta is lambda - lambda0.
void inverseNorthPolar(double dx, double dy, const Ellipsoid& el, double& phi, double& theta)
{
    const double rho = std::sqrt(dx * dx + dy * dy);
    const double t = rho * el.polarRoot / (2 * a * upsScale);
    const double chi = halfPi - 2 * std::atan(t);
    double next =
        chi + el.x2 * std::sin(2 * chi) + el.x4 * std::sin(4 * chi) + el.x6 * std::sin(6 * chi) + el.x8 * std::sin(8 * chi);

    // The latitude is the value before the last one computed once two agree; a NaN never
    // agrees, so the passes are capped and the last value computed is kept.
    double previous = 0.0;
    phi = next;
    for (int pass = 0; pass < polarMaxPasses; ++pass) {
        if (std::abs(previous - next) <= polarTolerance) {
            phi = previous;
            break;
        }
        previous = next;
        const double es = el.e * std::sin(previous);
        next = halfPi - 2 * std::atan(t * std::pow((1 - es) / (1 + es), el.e / 2));
        phi = next;
    }

    // At the pole itself every direction is the central meridian.
    theta = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dx, -dy);
}

double toDegrees(double radians)
{
    return 180 * radians / piOut;
}

// Radians of longitude from the meridian beyond which utm2ll refines its reading: within them the
// series there and back stay within 0.9 mm on every ellipsoid of the program, and most readings lie
// within them.
constexpr double refineBeyond = 3.0 / degreesPerRadian;

// A transverse Mercator reading: the latitude and the longitude less the central meridian, radians.
struct Reading {
    double phi;
    double offset;
};

// Far from the meridian the inverse series lose their accuracy faster than the forward ones (0.9 mm
// there and back at 3 degrees, 5 cm at 6, 0.8 m at 9, 6 km at 30): a reading more than refineBeyond
// from its meridian is taken to the point whose grid offsets x, y the forward series give
// (refineTransverseMercator), so that every point ll2utm writes comes back. A reading that does not
// settle (grid coordinates far beyond the series' reach, which then give no point) keeps the
// series' answer. Apart from utm2ll, and by value, so that the usual reading's path keeps its
// registers.
[[gnu::noinline]] Reading refinedFarReading(double x, double y, const Ellipsoid& el, Reading reading)
{
    Reading refined = reading;
    if (refineTransverseMercator(x, y, el, refined.phi, refined.offset))
        return refined;
    return reading;
}

// Inverse polar stereographic of either cap from UPS easting and northing. The south cap is the
// north one mirrored: offsets and latitude change sign, and the direction turns the other way.
// `latitude` is in degrees, within +-90 (the pole's pi / 2, turned into degrees with the other
// constant, comes out a hair beyond); `lambda` is the longitude less the central meridian, in
// radians.
void inversePolar(double easting, double northing, bool north, const Ellipsoid& el, double& latitude, double& lambda)
{
    const double mirror = north ? 1.0 : -1.0;
    double phi = 0.0;
    double theta = 0.0;
    inverseNorthPolar(mirror * (easting - upsFalseOrigin), mirror * (northing - upsFalseOrigin), el, phi, theta);
    latitude = mirror * std::min(toDegrees(phi), 90.0);
    lambda = mirror * theta;
}

// A projection ll2utm may have used for a point of a given zone, and the point that the record's
// easting and northing stand for under it (degrees).
struct Candidate {
    Projection projection;
    double meridian; // degrees, transverse Mercator only
    double longitude; // the point the rules are tried on
    double latitude;
    double answerLongitude; // what utm2ll answers when the candidate is chosen
    double answerLatitude;
};

bool ruleMatches(const ForwardRule& rule, std::int64_t zone, const Candidate& c)
{
    return rule.zone == zone && rule.projection == c.projection
           && (c.projection != Projection::TransverseMercator || rule.meridian == c.meridian);
}

constexpr double metresPerDegree = 111320.0; // of latitude, near enough for the reaches below
constexpr double ownReach = 0.002; // metres: the series' own round-trip error within 3 degrees is 0.9 mm
constexpr double otherReach = 0.5; // metres: 5 cm in the Svalbard area, and a margin
// Metres: how far a refined reading (refineTransverseMercator) may lie from a point of the rules and
// still be that point. The program writes eastings and northings to 12 digits, 0.01 mm for a
// northing, whose last digit moves the point by up to 5 micrometres; the refinement settles within
// one.
constexpr double edgeReach = 0.00001;
// Metres: a reading of the zone's own meridian this near an edge of the Norway and Svalbard areas
// may stand for a point on the edge's other side, where the area's meridian holds: the series' error
// (5 cm at 6 degrees from the meridian, in the Svalbard area) and a margin.
constexpr double nearAreaEdge = 0.5;

// Whether a latitude lies within nearAreaEdge of a southern or northern edge of the areas (56, 64
// or 72 degrees; their top, 84, is the polar caps' limit, whose grid values lie far apart).
bool nearAreaLatitudeEdge(double latitude)
{
    constexpr double near = nearAreaEdge / metresPerDegree;
    for (const SpecialArea& area : SpecialAreaMeridians) {
        if (std::abs(latitude - area.latAbove) < near || std::abs(latitude - area.latBelow) < near)
            return true;
    }
    return false;
}

// Distance (metres on the ground, roughly) from a candidate's point to the nearest point within
// `reach` that ll2utm would convert in `zone` with the candidate's projection; infinity when there
// is none so near. The transverse Mercator answers are off by the series' error, which can carry a
// point just across a boundary of the rules.
double distanceToFit(std::int64_t zone, const Candidate& c, double reach)
{
    const double cosLat = std::abs(std::cos(c.latitude / degreesPerRadian));
    if (c.projection != Projection::TransverseMercator) {
        // The polar caps of a zone are plain strips: beyond the cap's limit, between the zone's
        // edges.
        const double west = ownMeridianDegrees(zone) - 3;
        const double beyond = c.projection == Projection::NorthPolar ? std::max(0.0, northLimit - c.latitude)
                                                                     : std::max(0.0, c.latitude - southLimit);
        const double aside = std::max({0.0, west - c.longitude, c.longitude - (west + 6)});
        const double metres = std::hypot(beyond, aside * cosLat) * metresPerDegree;
        return metres <= reach ? metres : std::numeric_limits<double>::infinity();
    }

    // Every decision of the rules compares the longitude or the latitude with a fixed value. Those
    // values lie 3 degrees or more apart in longitude and 8 or more in latitude, far more than the
    // reach, so each axis of the box around the point meets at most one of them. The point, the
    // box's ends and such a value, on each axis, try every part of the box that the rules tell
    // apart; each try counts with the distance to the part it stands for.
    struct Try {
        double value;
        double distance; // degrees
    };
    auto tries = [](double at, double halfWidth, const auto& boundaries) {
        std::array<Try, 4> out{{{at, 0.0}, {at - halfWidth, 0.0}, {at + halfWidth, 0.0}, {at, 0.0}}};
        for (const double b : boundaries) {
            if (b >= at - halfWidth && b < at) {
                out[1].distance = at - b;
                out[3] = {b, at - b};
            } else if (b > at && b <= at + halfWidth) {
                out[2].distance = b - at;
                out[3] = {b, b - at};
            } else if (b == at) {
                out[3] = {b, 0.0};
            }
        }
        return out;
    };
    const double west = ownMeridianDegrees(zone) - 3;
    // Most points that miss lie far from the zone's transverse Mercator strip.
    const double asideOfStrip = std::max({0.0, west - c.longitude, c.longitude - (west + 6)});
    const double beyondLimits = std::max({0.0, southLimit - c.latitude, c.latitude - northLimit});
    if (std::hypot(beyondLimits, asideOfStrip * cosLat) * metresPerDegree > reach)
        return std::numeric_limits<double>::infinity();
    std::array<double, 2 + 2 * SpecialAreaMeridians.size() + 1> lonBoundaries{west, west + 6, 0.0};
    std::array<double, 2 + 2 * SpecialAreaMeridians.size()> latBoundaries{southLimit, northLimit};
    for (std::size_t i = 0; i < SpecialAreaMeridians.size(); ++i) {
        lonBoundaries[3 + 2 * i] = SpecialAreaMeridians[i].lonFrom;
        lonBoundaries[4 + 2 * i] = SpecialAreaMeridians[i].lonBelow;
        latBoundaries[2 + 2 * i] = SpecialAreaMeridians[i].latAbove;
        latBoundaries[3 + 2 * i] = std::min(SpecialAreaMeridians[i].latBelow, northLimit);
    }
    const double halfLat = reach / metresPerDegree;
    const double halfLon = halfLat / std::max(cosLat, 0.01);
    double best = std::numeric_limits<double>::infinity();
    for (const Try& lonTry : tries(c.longitude, halfLon, lonBoundaries)) {
        for (const Try& latTry : tries(c.latitude, halfLat, latBoundaries)) {
            if (ruleMatches(forwardRule(lonTry.value, latTry.value), zone, c)) {
                const double metres = std::hypot(latTry.distance, lonTry.distance * cosLat) * metresPerDegree;
                best = std::min(best, metres);
            }
        }
    }
    return best <= reach ? best : std::numeric_limits<double>::infinity();
}

// The zone's own meridian did not give a point that ll2utm converts with it, or gave one near an
// edge of the Norway and Svalbard areas. Tries the other projections ll2utm may have used in that
// zone: the special meridians of the areas that reach into it, and the polar projection of the
// record's hemisphere. Keeps the own meridian when its point is within reach of the rules anyway (a
// point on a boundary of the rules, such as latitude 56 or longitude 0, belongs to it), else the
// first candidate ll2utm would convert that way, else the one nearest to that, else a polar answer
// inside its cap, else the own meridian. `phi` and `offset` are the transverse Mercator answer;
// `longitude` and `latitude` hold the own meridian's point and receive the choice.
//
// Where the areas reach into the zone, their edges make the choice, and the series' error (which
// moves the transverse Mercator readings alike, since they differ only by their meridians) could
// carry a reading across one: the rules are then tried on the point that the forward series give
// the grid coordinates of exactly. Its own meridian's reading counts only within edgeReach of a
// point of the rules, so that an area's point 1 mm inside its edge comes back while a point on the
// edge itself, converted with the own meridian, still does. The answer is the inverse series'
// reading of the chosen projection, as everywhere else.
// Apart from utm2ll, so that the usual record's path keeps its registers.
[[gnu::noinline]] void chooseProjection(double easting, double northing, std::int64_t zone, bool north, double phi,
                                        double offset, const Ellipsoid& el, double& longitude, double& latitude)
{
    if (!std::isfinite(longitude) || !std::isfinite(latitude))
        return;
    const double ownMeridian = ownMeridianDegrees(zone);
    // The point the rules are tried on: the inverse series' reading, or the refined one. The
    // refined one is turned into degrees with ll2utm's constant, so that it is the degrees ll2utm
    // was given, not a hair off by the two angle constants' disagreement (0.02 mm at 56 N).
    // Only readings near an edge need it: a latitude near one of the areas' edges, or a longitude
    // near one of the zones' and areas' edges, which all lie on multiples of 3 degrees; the
    // meridians lie on multiples of 1.5, so a reading's longitude is near a multiple of 3 only
    // when the offset from its meridian is near a multiple of 1.5. Near is 1e-5 degrees of
    // longitude there: 0.6 m at 56 N, 0.12 m at 84 N, more than the series' error at both.
    auto nearEdge = [&] {
        constexpr double nearInLongitude = 1e-5;
        const double offsetDegrees = toDegrees(offset);
        return nearAreaLatitudeEdge(latitude)
               || std::abs(offsetDegrees - 1.5 * std::round(offsetDegrees / 1.5)) < nearInLongitude;
    };
    double rulePhi = phi;
    double ruleOffset = offset;
    const bool refined = north && ((zonesWithOtherMeridians >> zone) & 1) != 0 && nearEdge()
                         && refineTransverseMercator(easting - utmFalseEasting, northing, el, rulePhi, ruleOffset);
    auto transverseMercator = [&](double meridian, double answerLongitude) {
        if (!refined)
            return Candidate{Projection::TransverseMercator, meridian, answerLongitude, latitude, answerLongitude,
                             latitude};
        return Candidate{Projection::TransverseMercator, meridian, meridian + ruleOffset * degreesPerRadian,
                         rulePhi * degreesPerRadian, answerLongitude, latitude};
    };
    const Candidate own = transverseMercator(ownMeridian, longitude);
    const double reach = refined ? edgeReach : ownReach;
    if (distanceToFit(zone, own, reach) <= reach)
        return;

    std::array<Candidate, SpecialAreaMeridians.size() + 1> candidates{};
    std::size_t count = 0;
    const double west = own.meridian - 3;
    for (const SpecialArea& area : SpecialAreaMeridians) {
        const bool reachesZone = areaReachesZone(area, zone);
        const bool inHemisphere = (area.latAbove >= 0) == north;
        if (!reachesZone || !inHemisphere || area.meridian == own.meridian)
            continue;
        const double lambda = area.meridian / degreesPerRadian + offset;
        candidates[count++] = transverseMercator(area.meridian, toDegrees(lambda));
    }
    // The polar projection only for grid positions that can lie in a cap: the caps' edges lie about
    // a tenth (84 N) and a sixth (80 S) of the semi-major axis from the pole's position.
    std::optional<Candidate> polar;
    if (std::hypot(easting - upsFalseOrigin, northing - upsFalseOrigin) < 0.3 * a) {
        double polarLatitude = 0.0;
        double polarLambda = 0.0;
        inversePolar(easting, northing, north, el, polarLatitude, polarLambda);
        const double polarLongitude = toDegrees(polarLambda);
        polar = Candidate{north ? Projection::NorthPolar : Projection::SouthPolar,
                          0.0,
                          polarLongitude,
                          polarLatitude,
                          polarLongitude,
                          polarLatitude};
        Candidate inZone = *polar;
        if (easting == upsFalseOrigin && northing == upsFalseOrigin) {
            // Every longitude names the pole; the zone's own meridian names it inside the zone, and
            // 180 does for zone 61, the one longitude of its strip within -180..180.
            inZone.longitude = std::min(own.meridian, 180.0);
        } else if (inZone.longitude < west - 1) {
            // The polar inverse answers in -180..180; zone 61 and the western edge of zone 1 lie a
            // turn away.
            inZone.longitude += 360;
        } else if (inZone.longitude > west + 7) {
            inZone.longitude -= 360;
        }
        inZone.answerLongitude = inZone.longitude;
        candidates[count++] = inZone;
    }

    const Candidate* chosen = nullptr;
    for (std::size_t i = 0; i < count && !chosen; ++i) {
        if (ruleMatches(forwardRule(candidates[i].longitude, candidates[i].latitude), zone, candidates[i]))
            chosen = &candidates[i];
    }
    if (!chosen) {
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < count; ++i) {
            const double metres = distanceToFit(zone, candidates[i], otherReach);
            if (metres < nearest) {
                nearest = metres;
                chosen = &candidates[i];
            }
        }
    }
    // Fixed-zone mode gives a polar point the polar projection under the fixed zone's number,
    // whatever its longitude. The answer is one when it lies in the cap, or so near that the angle
    // constants and the text's last digit may have moved it out (a point a hair beyond 84 N).
    // In variable-zone mode no transverse Mercator point lies far enough from its meridian to
    // share those grid values; in fixed-zone mode only points 7.8 degrees or more east of it do.
    if (!chosen && polar) {
        const double intoCap = north ? polar->latitude - northLimit : southLimit - polar->latitude;
        if (intoCap * metresPerDegree > -ownReach)
            chosen = &*polar;
    }
    if (chosen) {
        longitude = chosen->answerLongitude;
        latitude = chosen->answerLatitude;
    }
}

// The longitude within -180..180, as every answer gives it. Beyond +-180 by no more than the
// series' own error (at the outer edges of zones 1 and 61) a point is on that meridian, so that
// 180 does not turn into -180 by a hair; farther beyond (zone 61 east of 180) it is a turn the
// other way.
double withinOneTurn(double longitude, double latitude)
{
    if (!(longitude > 180 || longitude < -180))
        return longitude;
    const double edge = longitude > 0 ? 180.0 : -180.0;
    const double beyond = std::abs(longitude - edge) * std::abs(std::cos(latitude / degreesPerRadian)) * metresPerDegree;
    return beyond <= ownReach ? edge : std::remainder(longitude, 360.0);
}

MessageFunction& messageFunction()
{
    static MessageFunction show;
    return show;
}

} // namespace

MessageFunction setMessageFunction(MessageFunction show)
{
    return std::exchange(messageFunction(), std::move(show));
}

void showMessage(const std::string& text)
{
    if (const MessageFunction& show = messageFunction())
        show(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

OneMessageEach::OneMessageEach()
{
    previous_ = setMessageFunction([this](const std::string& text) {
        if (std::find(shown_.begin(), shown_.end(), text) != shown_.end())
            return;
        shown_.push_back(text);
        if (previous_)
            previous_(text);
        else
            std::fprintf(stderr, "%s\n", text.c_str());
    });
}

OneMessageEach::~OneMessageEach() { setMessageFunction(std::move(previous_)); }

std::int64_t zoneOfLongitude(double longitude) { return zoneOf(longitude); }

double meridianOfZone(std::int64_t zone) { return ownMeridianDegrees(zone); }

std::optional<double> specialAreaMeridian(double longitude, double latitude)
{
    constexpr double outside = std::numeric_limits<double>::quiet_NaN();
    const double meridian = latitude > northLimit ? outside : areaMeridianDegrees(latitude, longitude, outside);
    if (std::isnan(meridian))
        return std::nullopt;
    return meridian;
}

void get_grid_zone(double longitude, double latitude, ZoneRecord& zone, double& lambda0)
{
    zone[BandIndex] = truncated((latitude + 80) * 0.125);
    std::int64_t c = zone[ZoneNumber];
    if (!FixedUTMZone) {
        c = zoneOf(longitude);
        zone[ZoneNumber] = c;
    }
    const double own = ownMeridianDegrees(c);
    // In fixed-zone mode every point but the polar ones is projected on the fixed zone's own
    // meridian: the areas' meridians under the fixed zone's number would give grid coordinates
    // that read back degrees away, and points of one fixed zone would not share one grid.
    const bool polar = latitude < southLimit || latitude > northLimit;
    const double meridian = FixedUTMZone ? (polar ? 0.0 : own) : meridianDegrees(latitude, longitude, own);
    lambda0 = meridian / degreesPerRadian;
}

void get_lambda0(const ZoneRecord& zone, double& lambda0, std::int64_t& status)
{
    const std::int64_t z = acceptedZone(zone);
    if (z == 0) {
        showMessage(invalidZoneMessage);
        status = -1;
        return;
    }
    lambda0 = recordMeridian(z, bandEdge(zone));
    status = 0;
}

void ll2utm(double longitude, double latitude, double& easting, double& northing, ZoneRecord& zone)
{
    const Ellipsoid& el = currentEllipsoid();
    const double phi = latitude / degreesPerRadian;
    const double lambda = longitude / degreesPerRadian;
    double lambda0 = 0.0;
    get_grid_zone(longitude, latitude, zone, lambda0);

    if (latitude > northLimit) {
        double dx = 0.0;
        double dy = 0.0;
        forwardNorthPolar(phi, lambda - lambda0, el, dx, dy);
        easting = upsFalseOrigin + dx;
        northing = upsFalseOrigin + dy;
    } else if (latitude < southLimit) {
        double dx = 0.0;
        double dy = 0.0;
        forwardNorthPolar(-phi, -lambda - -lambda0, el, dx, dy);
        easting = upsFalseOrigin - dx;
        northing = upsFalseOrigin - dy;
    } else {
        forwardTransverseMercator(phi, lambda, lambda0, el, easting, northing);
    }
}

void utm2ll(double easting, double northing, double& longitude, double& latitude, const ZoneRecord& zone)
{
    // The transverse Mercator inverse is a long chain of steps that each wait for the one before,
    // and it sets the pace of the common case. It needs only the hemisphere, so it starts first
    // and the checks of the record run beside it; a rejected zone or a polar band drops its answer.
    const Ellipsoid& el = currentEllipsoid();
    double phi = 0.0;
    double offset = 0.0;
    const double y = bandEdge(zone) < 0 ? northing - utmFalseNorthingSouth : northing;
    inverseTransverseMercator(easting - utmFalseEasting, y, el, phi, offset);

    // get_lambda0, spelt out so that the zone it accepts serves below.
    const std::int64_t z = acceptedZone(zone);
    if (z == 0) {
        showMessage(invalidZoneMessage);
        showMessage("Unable to translate UTM to LL");
        return;
    }
    const double lat0 = bandEdge(zone);
    const double lambda0 = recordMeridian(z, lat0);

    if (lat0 > northLimit || lat0 < southLimit) {
        double lambda = 0.0;
        inversePolar(easting, northing, lat0 > northLimit, el, latitude, lambda);
        longitude = toDegrees(lambda0 + lambda);
        return;
    }
    double lon = toDegrees(lambda0 + offset);
    double lat = toDegrees(phi);
    auto refineIfFar = [&] {
        if (!(std::abs(offset) > refineBeyond))
            return;
        const Reading refined = refinedFarReading(easting - utmFalseEasting, y, el, {phi, offset});
        phi = refined.phi;
        offset = refined.offset;
        lon = toDegrees(lambda0 + offset);
        lat = toDegrees(phi);
    };

    // A record built from a typed zone says only the zone and the hemisphere; ll2utm may have used
    // another meridian or the polar projection for the point. The zone's own meridian is right
    // when ll2utm would have converted its answer with it, which is the common case.
    const std::int64_t band = zone[BandIndex];
    if (band == SouthernHemisphereBand || band == NorthernHemisphereBand) {
        // forwardRule spelt out for speed: the zone by its edges (which can differ from zoneOf in
        // the last bit, where either answer is as good), transverse Mercator, and the special
        // areas only in the few zones where they change the meridian. There a reading near the
        // areas' edges in latitude may stand for a point of an area across the edge, which
        // chooseProjection tells apart. NaN fails.
        const double own = ownMeridianDegrees(z);
        const bool ownFits = lon >= own - 3 && lon < own + 3 && lat >= southLimit && lat <= northLimit
                             && (((zonesWithOtherMeridians >> z) & 1) == 0
                                 || (meridianDegrees(lat, lon, own) == own && !nearAreaLatitudeEdge(lat)));
        // A reading more than 3 degrees from the own meridian lies outside the zone: this is the one
        // test the usual reading takes.
        if (!ownFits) {
            refineIfFar();
            chooseProjection(easting, northing, z, band == NorthernHemisphereBand, phi, offset, el, lon, lat);
        }
    } else {
        refineIfFar();
    }
    longitude = withinOneTurn(lon, lat);
    latitude = lat;
}

} // namespace GeoGrid

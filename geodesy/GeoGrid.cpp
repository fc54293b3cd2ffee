// Source of the formulas: J. P. Snyder, Map Projections — A Working Manual, USGS Professional
// Paper 1395, 1987 — the ellipsoidal transverse Mercator series and its inverse through the
// footpoint latitude (chapter 8), and the polar stereographic projection with its inverse through
// the conformal latitude (chapter 21). The series are truncated after the sixth power of the
// longitude difference; their accuracy is measured and stated in the header.
//
// The angle constants are used as written, rounding included (57.2957795131 on the way in,
// 180 / 3.1415926536 on the way out), so that our numbers match the ones our users know.

#include "geodesy/GeoGrid.h"

#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The quantities of the current ellipsoid that both directions need.
struct Ellipsoid {
    double e2; // first eccentricity squared
    double e;
    double e4;
    double e6;
    double ep2; // second eccentricity squared
};

Ellipsoid currentEllipsoid()
{
    const double f = 1 - b / a;
    Ellipsoid el{};
    el.e2 = f * 2 - f * f;
    el.e = std::sqrt(el.e2);
    el.e4 = el.e2 * el.e2;
    el.e6 = el.e2 * el.e4;
    el.ep2 = el.e2 / (1 - el.e2);
    return el;
}

// Rectifying factor: the meridian arc is a * (c0 phi - ...), so a * c0 is the mean radius that
// turns arc length into rectifying latitude in the inverse.
double arcC0(const Ellipsoid& el)
{
    return 1 - el.e2 / 4 - 3 * el.e4 / 64 - 5 * el.e6 / 256;
}

// The ellipsoid's part of the polar scale: rho = t * 2 a k0 / polarRoot and back.
double polarRoot(double e)
{
    return std::sqrt(std::pow(1 + e, 1 + e) * std::pow(1 - e, 1 - e));
}

// Central meridian in degrees of a point (or of a band's lower edge and a zone's western edge):
// 0 in the polar caps, the special meridian inside the Norway/Svalbard areas, else `own`.
double meridianDegrees(double latitude, double longitude, double own)
{
    if (latitude < southLimit || latitude > northLimit) {
        return 0.0;
    }
    for (const SpecialArea& area : SpecialAreaMeridians) {
        if (latitude > area.latAbove && latitude < area.latBelow && longitude > 0 && longitude >= area.lonFrom
            && longitude < area.lonBelow) {
            return area.meridian;
        }
    }
    return own;
}

// Transverse Mercator, latitude of origin on the equator. phi, lambda and lambda0 in radians.
void forwardTransverseMercator(double phi, double lambda, double lambda0, const Ellipsoid& el, double& easting,
                               double& northing)
{
    const double c0 = arcC0(el);
    const double c1 = 3 * el.e2 / 8 + 3 * el.e4 / 32 + 45 * el.e6 / 1024;
    const double c2 = 15 * el.e4 / 256 + 45 * el.e6 / 1024;
    const double c3 = 35 * el.e6 / 3072;
    // Meridian arc from the equator.
    const double M = a * (c0 * phi - c1 * std::sin(2 * phi) + c2 * std::sin(4 * phi) - c3 * std::sin(6 * phi));

    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = sinPhi / cosPhi;
    const double A = (lambda - lambda0) * cosPhi;
    const double N = a / std::sqrt(1 - el.e2 * sinPhi * sinPhi); // radius in the prime vertical
    const double T = tanPhi * tanPhi;
    const double C = el.ep2 * cosPhi * cosPhi;
    const double A2 = A * A;
    const double A3 = A2 * A;
    const double A4 = A2 * A2;
    const double A5 = A4 * A;
    const double A6 = A3 * A3;

    const double x = utmScale * N * (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * el.ep2) * A5 / 120);
    const double y = utmScale
                     * (M
                        + N * tanPhi
                              * (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24
                                 + (61 - 58 * T + T * T + 600 * C - 330 * el.ep2) * A6 / 720));

    easting = x + utmFalseEasting;
    northing = y < 0 ? y + utmFalseNorthingSouth : y;
}

// Polar stereographic from the north pole; the south pole is its mirror image, so the caller
// passes the mirrored point and mirrors the offsets back. rho is the distance from the pole in
// metres, theta = lambda - lambda0 its direction, t = tan(pi/4 - chi/2) with chi the conformal
// latitude.
void forwardNorthPolar(double phi, double theta, double e, double& dx, double& dy)
{
    const double s = std::sin(phi);
    const double t = std::sqrt((1 - s) / (1 + s) * std::pow((1 + e * s) / (1 - e * s), e));
    const double rho = t * (2 * a * upsScale) / polarRoot(e);
    dx = rho * std::sin(theta);
    dy = -rho * std::cos(theta);
}

// Inverse transverse Mercator through the footpoint latitude phi1, the latitude whose meridian arc
// equals the northing.
void inverseTransverseMercator(double x, double y, double lambda0, const Ellipsoid& el, double& phi, double& lambda)
{
    const double M = y / utmScale;
    const double mu = M / (a * arcC0(el)); // rectifying latitude
    const double root = std::sqrt(1 - el.e2);
    const double e1 = (1 - root) / (1 + root);
    const double e1_2 = e1 * e1;
    const double e1_3 = e1_2 * e1;
    const double e1_4 = e1_2 * e1_2;
    const double phi1 = mu + (3 * e1 / 2 - 27 * e1_3 / 32) * std::sin(2 * mu)
                        + (21 * e1_2 / 16 - 55 * e1_4 / 32) * std::sin(4 * mu) + (151 * e1_3 / 96) * std::sin(6 * mu)
                        + (1097 * e1_4 / 512) * std::sin(8 * mu);

    const double sinPhi1 = std::sin(phi1);
    const double cosPhi1 = std::cos(phi1);
    const double tanPhi1 = sinPhi1 / cosPhi1;
    const double C1 = el.ep2 * cosPhi1 * cosPhi1;
    const double T1 = tanPhi1 * tanPhi1;
    const double w = 1 - el.e2 * sinPhi1 * sinPhi1;
    const double N1 = a / std::sqrt(w);
    const double R1 = a * (1 - el.e2) / (w * std::sqrt(w)); // radius of the meridian; w^1.5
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
    lambda = lambda0
             + (D - (1 + 2 * T1 + C1) * D3 / 6
                + (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * el.ep2 + 24 * T1 * T1) * D5 / 120)
                   / cosPhi1;
}

// Inverse polar stereographic about the north pole, from offsets dx, dy (metres) of the pole:
// the conformal latitude chi, its series for the geodetic latitude, then a fixed-point iteration
// to settle it. theta is lambda - lambda0.
void inverseNorthPolar(double dx, double dy, const Ellipsoid& el, double& phi, double& theta)
{
    const double e8 = el.e4 * el.e4;
    const double rho = std::sqrt(dx * dx + dy * dy);
    const double t = rho * polarRoot(el.e) / (2 * a * upsScale);
    const double chi = halfPi - 2 * std::atan(t);
    double next = chi + (el.e2 / 2 + 5 * el.e4 / 24 + el.e6 / 12 + 13 * e8 / 360) * std::sin(2 * chi)
                  + (7 * el.e4 / 48 + 29 * el.e6 / 240 + 811 * e8 / 11520) * std::sin(4 * chi)
                  + (7 * el.e6 / 120 + 81 * e8 / 1120) * std::sin(6 * chi) + (4279 * e8 / 161280) * std::sin(8 * chi);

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

void resizePts()
{
    pts.resize(npts < 0 ? 0 : static_cast<std::size_t>(npts) + 1);
}

void get_grid_zone(double longitude, double latitude, ZoneRecord& zone, double& lambda0)
{
    zone[2] = platform::Trunc((latitude + 80) * 0.125);
    std::int64_t c = zone[1];
    if (!FixedUTMZone) {
        c = platform::Trunc((180 + longitude) / 6 + 1);
        zone[1] = c;
    }
    // c - 1 in Double: the same value for every real zone, and no overflow for a saturated one.
    const double own = (static_cast<double>(c) - 1) * 6 - 180 + 3;
    lambda0 = meridianDegrees(latitude, longitude, own) / degreesPerRadian;
}

void get_lambda0(const ZoneRecord& zone, double& lambda0, std::int64_t& status)
{
    const std::int64_t z = platform::Trunc(platform::Abs(static_cast<double>(zone[1])));
    if (z - 1 < 0 || z - 1 > 60) {
        showMessage("Invalid grid zone format");
        status = -1;
        return;
    }
    const double lat0 = static_cast<double>(zone[2]) * 8 - 80; // the band's lower edge
    const double west = static_cast<double>((z - 1) * 6 - 180); // the zone's western edge
    lambda0 = meridianDegrees(lat0, west, west + 3) / degreesPerRadian;
    status = 0;
}

void ll2utm(double longitude, double latitude, double& easting, double& northing, ZoneRecord& zone)
{
    const Ellipsoid el = currentEllipsoid();
    const double phi = latitude / degreesPerRadian;
    const double lambda = longitude / degreesPerRadian;
    double lambda0 = 0.0;
    get_grid_zone(longitude, latitude, zone, lambda0);

    if (latitude > northLimit) {
        double dx = 0.0;
        double dy = 0.0;
        forwardNorthPolar(phi, lambda - lambda0, el.e, dx, dy);
        easting = upsFalseOrigin + dx;
        northing = upsFalseOrigin + dy;
    } else if (latitude < southLimit) {
        double dx = 0.0;
        double dy = 0.0;
        forwardNorthPolar(-phi, -lambda - -lambda0, el.e, dx, dy);
        easting = upsFalseOrigin - dx;
        northing = upsFalseOrigin - dy;
    } else {
        forwardTransverseMercator(phi, lambda, lambda0, el, easting, northing);
    }
}

void utm2ll(double easting, double northing, double& longitude, double& latitude, const ZoneRecord& zone)
{
    const Ellipsoid el = currentEllipsoid();
    double lambda0 = 0.0;
    std::int64_t status = 0;
    get_lambda0(zone, lambda0, status);
    if (status != 0) {
        showMessage("Unable to translate UTM to LL");
        return;
    }

    const double lat0 = static_cast<double>(zone[2]) * 8 - 80;
    double phi = 0.0;
    double lambda = 0.0;
    if (lat0 > northLimit || lat0 < southLimit) {
        // The south cap is the north one mirrored: offsets and latitude change sign, and the
        // direction turns the other way.
        const double mirror = lat0 > northLimit ? 1.0 : -1.0;
        double theta = 0.0;
        inverseNorthPolar(mirror * (easting - upsFalseOrigin), mirror * (northing - upsFalseOrigin), el, phi, theta);
        phi *= mirror;
        lambda = lambda0 + mirror * theta;
    } else {
        const double y = lat0 < 0 ? northing - utmFalseNorthingSouth : northing;
        inverseTransverseMercator(easting - utmFalseEasting, y, lambda0, el, phi, lambda);
    }
    longitude = toDegrees(lambda);
    latitude = toDegrees(phi);
}

} // namespace GeoGrid

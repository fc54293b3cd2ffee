// Fuzz target: a point file as File > Open reads it, line by line through the pure functions of
// points/PointFile.h, and the platform's Val and Str on every field met; each row then goes
// through Save UTM's check that its line gives it back. Nothing may crash or
// show undefined behaviour, and the properties checked below must hold for any input.
//
// Input: byte 0 chooses the ellipsoid and fixed-zone mode, byte 1 the zone in force before the
// first line (and the fixed zone), byte 2 is not read; the rest is the file, cut into lines at LF
// (a CR stays in its line, as a lone CR line end would give another cut, which the reader's own
// tests cover).

#include "geodesy/GeoGrid.h"
#include "points/PointFile.h"
#include "points/PointRow.h"
#include "text/Text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The five ellipsoids the datum pop-up offers: semi-major and semi-minor axes in metres.
constexpr std::array<std::array<double, 2>, 5> ellipsoids{{
    {6378137.0, 6356752.31425},
    {6378137.0, 6356752.3},
    {6378206.4, 6356583.8},
    {6378388.0, 6356911.9},
    {6378388.0, 6356911.9},
}};

void require(bool holds)
{
    if (!holds)
        std::abort();
}

// Str writes a Double at 12 significant digits: Val reads it back to within a unit of the 12th
// digit, and writing what was read gives the same text again. NaN and the infinities come back as
// themselves.
void roundTrip(double x)
{
    const std::string text = platform::Str(x);
    const double back = platform::Val(text);
    if (std::isnan(x)) {
        require(std::isnan(back));
        return;
    }
    if (std::isinf(x) || x == 0) {
        require(back == x);
        return;
    }
    require(std::abs(back - x) <= std::abs(x) * 1e-11 || (std::isinf(back) && std::abs(x) > 9.99e307));
    require(platform::Str(back) == text);
}

void checkField(std::string_view field)
{
    const double x = platform::Val(field);
    roundTrip(x);
    const std::int64_t n = platform::Trunc(x);
    require(platform::Val(platform::Str(n)) == static_cast<double>(n));
}

// The one reading of coordinate cells: a number only for a whole decimal number, and then the same
// number Val reads, never NaN nor infinite.
void checkCoordinate(std::string_view text)
{
    const std::optional<double> number = PointRow::readCoordinate(text);
    if (!number)
        return;
    require(std::isfinite(*number));
    require(*number == platform::Val(text) || (*number == 0 && platform::Val(text) == 0));
    roundTrip(*number);
}

void checkLine(const pointfiles::Header& header, std::string_view line, std::int64_t& zoneInForce,
               const PointRow::UtmZone& zone, pointfiles::RowCells& cells)
{
    const pointfiles::LineFields fields = pointfiles::cutFields(line);
    require(fields.count >= 1);
    require(fields.count == platform::CountFields(line, "\t"));
    for (std::size_t i = 0; i < fields.field.size(); ++i) {
        require(fields.field[i] == platform::NthField(line, "\t", static_cast<std::int64_t>(i + 1)));
        checkField(fields.field[i]);
    }

    // A zone field is read as a zone cell is everywhere: a refused one is 0.
    const PointRow::ZoneCell zoneCell = PointRow::readZoneCell(line);
    require(PointRow::readZone(line) == (zoneCell.reading == PointRow::ZoneReading::Zone ? zoneCell.zone : 0));

    const std::int64_t zoneBefore = zoneInForce;
    std::optional<PointRow::UtmZone> converted;
    const PointRow::Outcome outcome = pointfiles::convertLine(header, line, zoneInForce, zone, cells, &converted);
    const bool holdsPoint = outcome == PointRow::Outcome::Converted;
    const auto& [longitude, latitude] = cells.geographic;
    const auto& [zoneText, easting, northing] = cells.utm;
    using pointfiles::HeaderKind;
    if (header.kind == HeaderKind::Geographic) {
        // The file's texts go into the table unchanged, from the fields the header names.
        const pointfiles::LineFields named
            = pointfiles::cutFields(line, {header.longitudeField, header.latitudeField, pointfiles::NoField,
                                           pointfiles::NoField});
        require(longitude == named.field[0]);
        require(latitude == named.field[1]);
        const bool numbers = PointRow::readCoordinate(longitude) && PointRow::readCoordinate(latitude);
        require(numbers || outcome == PointRow::Outcome::NoNumber);
        // Every point has a place on the Earth.
        if (numbers && std::abs(platform::Val(latitude)) > 90)
            require(outcome == PointRow::Outcome::NotOnEarth);
        require(converted.has_value() == holdsPoint);
        // A row without a point has nothing computed; the zone carries the hemisphere's sign, and a
        // fixed zone stays what it was.
        if (holdsPoint) {
            require(zoneText == platform::Str(PointRow::signedZone(converted->number, platform::Val(latitude))));
            require(converted->south == (platform::Val(latitude) < 0));
            require(!zone.fixed || converted->number == zone.number);
        } else {
            require(zoneText.empty() && easting.empty() && northing.empty());
        }
    } else if (pointfiles::isUtm(header.kind)) {
        const pointfiles::UtmLine point = pointfiles::readUtmLine(line, header);
        checkCoordinate(point.easting);
        checkCoordinate(point.northing);
        require(zoneInForce == (point.hasZone ? point.zone : zoneBefore));
        // The zone cell reads back as the line's zone, or as refused; never a made-up 0.
        if (!point.hasZone && zoneInForce == 0)
            require(zoneText.empty());
        else if (PointRow::isValidZone(zoneInForce))
            require(PointRow::readZone(zoneText) == zoneInForce);
        else
            require(zoneText.empty() || PointRow::refusedZoneCell(zoneText));
        const auto eastingNumber = PointRow::readCoordinate(point.easting);
        const auto northingNumber = PointRow::readCoordinate(point.northing);
        require(easting == (eastingNumber ? platform::Str(*eastingNumber) : std::string(point.easting)));
        require(northing == (northingNumber ? platform::Str(*northingNumber) : std::string(point.northing)));
        if (holdsPoint) {
            require(eastingNumber && northingNumber && PointRow::isValidZone(zoneInForce));
            // A point read back lies on the Earth.
            require(std::abs(platform::Val(latitude)) <= 90 && std::abs(platform::Val(longitude)) <= 180);
        }
        if (eastingNumber && northingNumber && (!PointRow::isValidZone(zoneInForce) || point.noHemisphere))
            require(outcome == PointRow::Outcome::RefusedZone);
        // The zone is kept apart from its sign, which says the hemisphere.
        require(converted.has_value() == (eastingNumber && northingNumber && !point.noHemisphere));
        if (converted) {
            require(converted->number == PointRow::unsignedZone(zoneInForce));
            require(converted->south == (zoneInForce < 0));
        }
        if (!holdsPoint)
            require(longitude.empty() && latitude.empty());
    } else {
        for (const std::string* cell : {&longitude, &latitude, &zoneText, &easting, &northing})
            require(cell->empty());
    }
    for (const std::string* cell : {&longitude, &latitude, &zoneText, &easting, &northing})
        checkField(*cell);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        GeoGrid::setMessageFunction([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 3)
        return 0;

    const auto& ellipsoid = ellipsoids[data[0] % ellipsoids.size()];
    GeoGrid::a = ellipsoid[0];
    GeoGrid::b = ellipsoid[1];
    const bool fixed = (data[0] & 0x80) != 0;
    const std::int64_t givenZone = static_cast<std::int8_t>(data[1]);
    const PointRow::UtmZone zone = fixed ? PointRow::UtmZone::fixedAt(givenZone) : PointRow::OwnZone;
    const std::string_view file(reinterpret_cast<const char*>(data + 3), size - 3);

    // Any 8 bytes as a Double: Str and Val agree on every finite value, subnormals included.
    if (file.size() >= sizeof(double)) {
        double x = 0;
        std::memcpy(&x, file.data(), sizeof x);
        roundTrip(x);
    }

    std::size_t lineEnd = file.find('\n');
    const std::string_view headerLine = file.substr(0, lineEnd);
    const pointfiles::Header header = pointfiles::classifyHeader(headerLine);
    const pointfiles::Header trimmed = pointfiles::classifyHeader(platform::Trim(headerLine));
    // The blanks around the header decide no kind; a blank field before the names moves them.
    require(header.kind == trimmed.kind && header.latitudeFirst == trimmed.latitudeFirst);
    const std::string kind = pointfiles::dataAsEntered(header.kind);
    require(kind == "UTM" || kind == "LL" || kind == "?");
    require((kind == "UTM") == pointfiles::isUtm(header.kind));

    pointfiles::RowCells cells;
    std::int64_t zoneInForce = givenZone;
    std::int64_t row = 0;
    // Save UTM's check of the rows as they come, each written as Save UTM writes it.
    pointfiles::UtmReadBack readBack(fixed);
    std::int64_t lost = 0;
    while (lineEnd != std::string_view::npos) {
        const std::size_t begin = lineEnd + 1;
        lineEnd = file.find('\n', begin);
        checkLine(header, file.substr(begin, lineEnd == std::string_view::npos ? lineEnd : lineEnd - begin),
                  zoneInForce, zone, cells);
        const std::string label = pointfiles::paddedLabel(++row);
        require(label.size() >= 3 && platform::Val(label) == static_cast<double>(row));
        const std::string written = cells.utm.zone + '\t' + cells.utm.easting + '\t' + cells.utm.northing;
        const auto cell = [&](PointRow::Column column) { return column == PointRow::No ? label : cells.utm.zone; };
        if (!readBack.add(written, cells.geographic.longitude, cells.geographic.latitude, cell))
            ++lost;
    }
    const std::string message = readBack.message();
    require(message.empty() == (lost == 0));
    require(message.empty() || message.starts_with("The file is saved, but " + platform::Str(lost)));
    return 0;
}

#include "points/PointRow.h"

#include "points/MessageText.h"

#include "text/Text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <utility>

namespace PointRow {

std::int64_t unsignedZone(std::int64_t zone)
{
    if (zone >= 0)
        return zone;
    return zone == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max() : -zone;
}

std::int64_t signedZone(std::int64_t zone, double latitude)
{
    if (zone < 1)
        return 0;
    return latitude < 0 ? -zone : zone;
}

bool isValidZone(std::int64_t zone)
{
    const std::int64_t size = unsignedZone(zone);
    return size >= 1 && size <= 61;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// The text without the spaces and tabs around it.
std::string_view withoutBlanks(std::string_view text)
{
    while (!text.empty() && isSpaceOrTab(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpaceOrTab(text.back()))
        text.remove_suffix(1);
    return text;
}

// Length of the run of digits at `at`.
std::size_t digitsAt(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && isDigit(text[end]))
        ++end;
    return end - at;
}

} // namespace

std::optional<double> readCoordinate(std::string_view text)
{
    text = withoutBlanks(text);
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t numberBegin = at;
    std::size_t digits = digitsAt(text, at);
    at += digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t fraction = digitsAt(text, at);
        digits += fraction;
        at += fraction;
    }
    if (digits == 0)
        return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t exponent = digitsAt(text, at);
        if (exponent == 0)
            return std::nullopt;
        at += exponent;
    }
    if (at != text.size())
        return std::nullopt;

    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data() + numberBegin, text.data() + at, value,
                                              std::chars_format::general);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        // Too large is no number a cell can mean; too small is zero.
        const std::string copy(text.substr(numberBegin, at - numberBegin));
        value = std::strtod(copy.c_str(), nullptr);
        if (std::isinf(value))
            return std::nullopt;
    } else if (error != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

bool refusedZoneCell(std::string_view zoneCell) { return !zoneCell.empty() && !isValidZone(readZone(zoneCell)); }

bool holdsPoint(std::string_view longitudeCell, std::string_view latitudeCell, std::string_view zoneCell)
{
    return !refusedZoneCell(zoneCell) && readCoordinate(longitudeCell) && readCoordinate(latitudeCell);
}

std::int64_t readZone(std::string_view text)
{
    const ZoneCell cell = readZoneCell(text);
    return cell.reading == ZoneReading::Zone ? cell.zone : 0;
}

GeoGrid::ZoneRecord inverseRecord(const UtmZone& zone)
{
    return {0, zone.number, zone.south ? GeoGrid::SouthernHemisphereBand : GeoGrid::NorthernHemisphereBand};
}

namespace {

// Beyond these latitudes the conversions use the polar caps' projection, which has no reach.
bool inPolarCap(double latitude) { return latitude > 84.0 || latitude < -80.0; }

// The conversion module reads fixed-zone mode from its state; a row's conversion says it by the
// zone it is given. While one of these lives, the state says `fixed`; then it is as it was.
class FixedModeAs {
public:
    explicit FixedModeAs(bool fixed) : before_(std::exchange(GeoGrid::FixedUTMZone, fixed)) {}
    ~FixedModeAs() { GeoGrid::FixedUTMZone = before_; }
    FixedModeAs(const FixedModeAs&) = delete;
    FixedModeAs& operator=(const FixedModeAs&) = delete;

private:
    bool before_;
};

// The central meridian (degrees) that the forward conversion uses for a point outside the polar
// caps: in `zoneNumber` when `fixed`, else in the point's own zone, special areas included.
double forwardMeridian(double longitude, double latitude, std::int64_t zoneNumber, bool fixed)
{
    GeoGrid::ZoneRecord record{0, zoneNumber, 0};
    double lambda0 = 0.0;
    const FixedModeAs mode(fixed);
    GeoGrid::get_grid_zone(longitude, latitude, record, lambda0);
    return lambda0 * (180.0 / std::numbers::pi);
}

void clear(UtmCells& cells)
{
    cells.zone.clear();
    cells.easting.clear();
    cells.northing.clear();
}

void clear(GeographicCells& cells)
{
    cells.longitude.clear();
    cells.latitude.clear();
}

} // namespace

Outcome toUtm(double longitude, double latitude, const UtmZone& zone, UtmCells& cells, UtmZone* converted)
{
    if (!(std::abs(latitude) <= 90.0)) {
        clear(cells);
        return Outcome::NotOnEarth;
    }
    GeoGrid::ZoneRecord record{0, zone.number, 0};
    // The series are a polynomial in the longitude's distance from the meridian, which the forward
    // conversion does not wrap: that distance, as it is, says how far they are asked to reach.
    if (!inPolarCap(latitude)
        && !(std::abs(longitude - forwardMeridian(longitude, latitude, zone.number, zone.fixed)) <= SeriesReach)) {
        clear(cells);
        return Outcome::BeyondReach;
    }
    double easting = 0.0;
    double northing = 0.0;
    {
        const FixedModeAs mode(zone.fixed);
        GeoGrid::ll2utm(longitude, latitude, easting, northing, record);
    }
    const UtmZone point{record[GeoGrid::ZoneNumber], latitude < 0, zone.fixed};
    cells.zone = platform::Str(signedZone(point.number, latitude));
    cells.easting = platform::Str(easting);
    cells.northing = platform::Str(northing);
    if (converted)
        *converted = point;
    return Outcome::Converted;
}

Outcome toUtm(std::string_view longitudeCell, std::string_view latitudeCell, const UtmZone& zone, UtmCells& cells,
              UtmZone* converted)
{
    const std::optional<double> longitude = readCoordinate(longitudeCell);
    const std::optional<double> latitude = readCoordinate(latitudeCell);
    if (!longitude || !latitude) {
        clear(cells);
        return Outcome::NoNumber;
    }
    return toUtm(*longitude, *latitude, zone, cells, converted);
}

Outcome toGeographic(const UtmZone& zone, double easting, double northing, double& longitude, double& latitude)
{
    longitude = 0.0;
    latitude = 0.0;
    // utm2ll writes neither output when it refuses the zone (after its messages); the row then
    // holds no point, rather than 0 and 0 or the point of a row converted before.
    GeoGrid::utm2ll(easting, northing, longitude, latitude, inverseRecord(zone));
    if (!isValidZone(zone.number))
        return Outcome::RefusedZone;
    if (!std::isfinite(longitude) || !(std::abs(latitude) <= 90.0))
        return Outcome::NotOnEarth;
    if (!inPolarCap(latitude)) {
        // Read on the meridian that the forward conversion gives a point there when the answer lies
        // in the zone, else (fixed-zone mode's points far from their meridian) on the zone's own.
        // The answer's longitude is within -180..180, zone 61's beyond 180 a turn back: the distance
        // is taken round the globe.
        const bool inZone = GeoGrid::zoneOfLongitude(longitude) == zone.number;
        const double meridian = forwardMeridian(longitude, latitude, zone.number, !inZone);
        if (!(std::abs(std::remainder(longitude - meridian, 360.0)) <= SeriesReach))
            return Outcome::BeyondReach;
    }
    return Outcome::Converted;
}

Outcome toGeographic(const UtmZone& zone, double easting, double northing, GeographicCells& cells)
{
    double longitude = 0.0;
    double latitude = 0.0;
    const Outcome outcome = toGeographic(zone, easting, northing, longitude, latitude);
    if (outcome != Outcome::Converted) {
        clear(cells);
        return outcome;
    }
    cells.longitude = platform::Str(longitude);
    cells.latitude = platform::Str(latitude);
    return Outcome::Converted;
}

Outcome toGeographic(const UtmZone& zone, std::string_view eastingCell, std::string_view northingCell,
                     GeographicCells& cells)
{
    const std::optional<double> easting = readCoordinate(eastingCell);
    const std::optional<double> northing = readCoordinate(northingCell);
    if (!easting || !northing) {
        clear(cells);
        return Outcome::NoNumber;
    }
    return toGeographic(zone, *easting, *northing, cells);
}

namespace {

// The hemisphere a letter after a zone number means under both ways of writing one: +1 north,
// -1 south, 0 for S and letters that are neither a hemisphere nor a band.
int letterHemisphere(char letter)
{
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper == 'N' || (upper >= 'P' && upper <= 'X' && upper != 'S'))
        return 1;
    if (upper >= 'C' && upper <= 'M' && upper != 'I')
        return -1;
    return 0;
}

} // namespace

ZoneCell readZoneCell(std::string_view text)
{
    text = withoutBlanks(text);
    ZoneCell cell;
    std::size_t at = 0;
    const bool hasSign = !text.empty() && (text.front() == '+' || text.front() == '-');
    const bool negative = hasSign && text.front() == '-';
    if (hasSign)
        ++at;
    const std::size_t digits = digitsAt(text, at);
    if (digits == 0)
        return cell;
    std::int64_t zone = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        const int digit = text[i] - '0';
        zone = zone > (std::numeric_limits<std::int64_t>::max() - digit) / 10 ? std::numeric_limits<std::int64_t>::max()
                                                                               : zone * 10 + digit;
    }
    at += digits;
    // A decimal part is dropped, as truncation toward zero drops it: spreadsheets and data frames
    // write a whole-number column as "33.0". Such a zone takes no letter.
    bool fraction = false;
    if (at < text.size() && text[at] == '.') {
        fraction = true;
        ++at;
        at += digitsAt(text, at);
    }
    if (at == text.size()) {
        cell.reading = ZoneReading::Zone;
        cell.zone = negative ? -zone : zone;
        cell.hemisphereWritten = negative;
        return cell;
    }
    while (at < text.size() && isSpaceOrTab(text[at]))
        ++at;
    // One letter, and no sign beside it: "-56H" says the hemisphere twice.
    if (hasSign || fraction || at + 1 != text.size())
        return cell;
    const char letter = text[at];
    if (letter == 'S' || letter == 's') {
        cell.reading = ZoneReading::LetterS;
        cell.zone = zone;
        return cell;
    }
    const int hemisphere = letterHemisphere(letter);
    if (hemisphere == 0)
        return cell;
    cell.reading = ZoneReading::Zone;
    cell.zone = hemisphere < 0 ? -zone : zone;
    cell.hemisphereWritten = true;
    return cell;
}

namespace {

// The hemisphere a hemisphere field says: +1 north, -1 south, 0 neither.
int fieldHemisphere(HemisphereField field, std::string_view text)
{
    text = withoutBlanks(text);
    if (field == HemisphereField::Hemisphere) {
        if (platform::TextEquals(text, "N") || platform::TextEquals(text, "North"))
            return 1;
        if (platform::TextEquals(text, "S") || platform::TextEquals(text, "South"))
            return -1;
        return 0;
    }
    if (text.size() != 1)
        return 0;
    // In a band column S is band S, 32 to 40 degrees north: nothing else is meant there.
    return text == "S" || text == "s" ? 1 : letterHemisphere(text.front());
}

} // namespace

ZoneCell readZoneCell(std::string_view text, HemisphereField field, std::string_view hemisphere)
{
    ZoneCell cell = readZoneCell(text);
    if (cell.reading != ZoneReading::Zone)
        return cell;
    const int said = fieldHemisphere(field, hemisphere);
    const int written = cell.zone < 0 ? -1 : 1;
    if (said == 0 || (cell.hemisphereWritten && said != written)) {
        cell.reading = ZoneReading::NoHemisphere;
        return cell;
    }
    cell.zone = said < 0 ? -unsignedZone(cell.zone) : unsignedZone(cell.zone);
    return cell;
}

} // namespace PointRow

namespace PointRow {

std::string whyNotLetterS(std::int64_t number)
{
    const std::string zone = platform::Str(number);
    return "S means the Southern Hemisphere to some and latitude band S (32 to 40 degrees north) to others. Write -"
        + zone + " for the Southern Hemisphere, " + zone + " for the Northern.";
}

std::string whyNotAZone(std::string_view text)
{
    const std::string trimmed = platform::Trim(text);
    const ZoneCell cell = readZoneCell(trimmed);
    if (cell.reading == ZoneReading::LetterS)
        return MessageText::quoted(trimmed) + " is not read as a UTM zone: " + whyNotLetterS(cell.zone);
    if (cell.reading == ZoneReading::Zone)
        return MessageText::quoted(trimmed) + " is not a UTM zone: zones run from 1 to 61.";
    const std::string what
        = trimmed.empty() ? std::string("No UTM zone was given. ") : MessageText::quoted(trimmed) + " is not a UTM zone. ";
    return what + "Write a zone as " + HowToWriteAZone + ".";
}

} // namespace PointRow

// A program made of the point library, the conversion module and the text functions alone, without
// Qt: it chooses a datum, cuts a column file and a point file's header as the import and File >
// Open do, and converts a row's cells both ways. Exit status 0 when all of that works.

#include "../WithoutQt.h"
#include "points/ColumnFile.h"
#include "points/DatumTable.h"
#include "points/PointFile.h"
#include "points/PointRow.h"

#include <cmath>
#include <string>

using without_qt::check;

int main()
{
    DatumTable::apply(0);
    check(GeoGrid::a == 6378137.0 && GeoGrid::b == 6356752.31425 && DatumTable::inForce() == 0, "WGS 84");

    const ColumnFile::Shape shape = ColumnFile::scan("lon,lat\n-74,40.7\n");
    check(shape.separator == ',' && shape.widest == 2 && shape.lines == 2, "a comma file of two columns");
    ColumnFile::Fields fields;
    ColumnFile::shownFields("\"New York, NY\",-74", ',', 60, fields);
    check(fields.shown.size() == 2 && fields.shown[0] == "New York, NY" && fields.shown[1] == "-74",
          "a quoted field keeps its comma");

    check(pointfiles::classifyHeader("Longitude\tLatitude").kind == pointfiles::HeaderKind::Geographic,
          "a geographic header");

    // New York, with the published WGS 84 figures, and back.
    PointRow::UtmCells utm;
    check(PointRow::toUtm("-74", "40.7", PointRow::OwnZone, utm) == PointRow::Outcome::Converted && utm.zone == "18",
          "-74, 40.7 in zone 18");
    const auto easting = PointRow::readCoordinate(utm.easting);
    const auto northing = PointRow::readCoordinate(utm.northing);
    check(easting && northing && std::abs(*easting - 584482.352) < 0.0005 && std::abs(*northing - 4505935.870) < 0.0005,
          "easting 584482.352, northing 4505935.870");
    PointRow::GeographicCells geographic;
    check(PointRow::toGeographic(PointRow::UtmZone::typed(18), utm.easting, utm.northing, geographic)
              == PointRow::Outcome::Converted,
          "zone 18 converts back");
    const auto longitude = PointRow::readCoordinate(geographic.longitude);
    const auto latitude = PointRow::readCoordinate(geographic.latitude);
    check(longitude && latitude && std::abs(*longitude + 74.0) < 1e-8 && std::abs(*latitude - 40.7) < 1e-8,
          "back to -74, 40.7");

    return without_qt::result("the point library works without Qt");
}

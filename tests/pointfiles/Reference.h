#pragma once
// Expected UTM coordinates from GeographicLib's transverse Mercator (an independent source), and
// the shared steps of the point-file window tests.

#include "geodesy/GeoGrid.h"
#include "mainwindow/SelectDatumDialog.h"
#include "mainwindow/Window1.h"
#include "platform/Testing.h"

#include <GeographicLib/TransverseMercator.hpp>

#include <QFile>
#include <QString>

#include <cstdlib>
#include <string>

namespace reference {

struct Grid {
    double easting;
    double northing;
};
struct Geographic {
    double longitude;
    double latitude;
};

// The semi-axes of the WGS 84 entry of the datum table.
constexpr double wgs84A = 6378137.0;
constexpr double wgs84B = 6356752.31425;

inline GeographicLib::TransverseMercator utm(double a, double b)
{
    return GeographicLib::TransverseMercator(a, (a - b) / a, 0.9996);
}

inline double centralMeridian(int zone) { return 6.0 * std::abs(zone) - 183.0; }

// Zone negative: southern hemisphere (false northing 10,000,000 m).
inline Grid forward(double longitude, double latitude, int zone, double a = wgs84A, double b = wgs84B)
{
    double x = 0, y = 0;
    utm(a, b).Forward(centralMeridian(zone), latitude, longitude, x, y);
    return {x + 500000.0, y + (zone < 0 ? 10000000.0 : 0.0)};
}

inline Geographic reverse(double easting, double northing, int zone, double a = wgs84A, double b = wgs84B)
{
    double latitude = 0, longitude = 0;
    utm(a, b).Reverse(centralMeridian(zone), easting - 500000.0, northing - (zone < 0 ? 10000000.0 : 0.0),
                      latitude, longitude);
    return {longitude, latitude};
}

// Writes `contents` to `path` as they are; false when that fails.
inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Queues the answers of the datum dialog: Okay on the datum of that index, or Cancel for -1.
inline void answerDatum(int index)
{
    platform::testing::queueModal([index](platform::Window& window) {
        auto& dialog = static_cast<SelectDatumDialog&>(window);
        if (index < 0) {
            dialog.PushButton2().Push();
            return;
        }
        dialog.PopupMenu1().SetListIndex(index);
        dialog.PushButton1().Push();
    });
}

// File > Open of `path`, the datum dialog answered with the datum of that index.
inline bool openFile(const QString& path, int datum = 0)
{
    platform::testing::queueChooser(path.toStdString());
    answerDatum(datum);
    return Window1::instance().RunMenuHandler("FileOpen");
}

} // namespace reference

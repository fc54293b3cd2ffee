// Choosing a datum: the ellipsoid changes, and every row of the data table is derived again from
// its input cells on the new ellipsoid, in the entry mode's direction.
#include "TestApp.h"

#include "mainwindow/SelectDatumDialog.h"
#include "text/Text.h"

#include <GeographicLib/TransverseMercatorExact.hpp>

#include <QComboBox>
#include <QWindow>
#include <QtTest>

namespace {

const std::string kInvalid = "Invalid grid zone format";
const std::string kUnable = "Unable to translate UTM to LL";

double cellValue(const platform::Listbox& listbox, std::int64_t row, std::int64_t column)
{
    return platform::Val(listbox.Cell(row, column));
}

// The user picks a datum from the main window's pop-up.
void chooseDatum(Window1& window, int index)
{
    auto* combo = qobject_cast<QComboBox*>(window.PopupMenu1().widget());
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Easting and northing of the exact transverse Mercator on the ellipsoid, for comparison.
std::pair<double, double> exactUtm(double a, double b, int zone, double longitude, double latitude)
{
    const GeographicLib::TransverseMercatorExact tm(a, 1 - b / a, 0.9996);
    double x = 0;
    double y = 0;
    tm.Forward(6.0 * zone - 183, latitude, longitude, x, y);
    return {x + 500000, latitude < 0 ? y + 10000000 : y};
}

} // namespace

class DatumTest : public QObject {
    Q_OBJECT

private slots:
    void init() { testapp::freshMainWindow(); }

    void geographicPassWritesSignedZone();
    void geographicPassInFixedZone();
    void utmPassKeepsTypedZone();
    void utmPassRejectedZones();
    void fixedZoneOutlastsUtmRows();
    void sameAxesStillRewrite();
    void emptyTableChangesOnlyAxes();
    void rowCountBeyondTable();
    void dialogProposesMainDatum();
    void dialogOkay();
    void dialogCancel_data();
    void dialogCancel();
};

void DatumTest::geographicPassWritesSignedZone()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = window.Listbox1();
    testapp::fillDataTable({{"1", "-70", "-33", "-19", "", ""}, {"2", "10", "50", "", "", ""}});
    listbox.SetCellState(1, 0, 0); // unchecked rows are recalculated too

    chooseDatum(window, 2); // CLARKE 1866

    QCOMPARE(GeoGrid::a, 6378206.4);
    QCOMPARE(GeoGrid::b, 6356583.8);
    QCOMPARE(listbox.Cell(0, 3), std::string("-19"));
    const auto [e0, n0] = exactUtm(6378206.4, 6356583.8, 19, -70, -33);
    QVERIFY(std::abs(cellValue(listbox, 0, 4) - e0) < 0.001);
    QVERIFY(std::abs(cellValue(listbox, 0, 5) - n0) < 0.001);
    QCOMPARE(listbox.Cell(1, 3), std::string("32"));
    const auto [e1, n1] = exactUtm(6378206.4, 6356583.8, 32, 10, 50);
    QVERIFY(std::abs(cellValue(listbox, 1, 4) - e1) < 0.001);
    QVERIFY(std::abs(cellValue(listbox, 1, 5) - n1) < 0.001);
    QCOMPARE(listbox.Cell(0, 1), std::string("-70"));
    QVERIFY(platform::testing::messages().empty());
}

void DatumTest::geographicPassInFixedZone()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = window.Listbox1();
    testapp::fillDataTable({{"1", "10", "45"}, {"2", "-20", "-33"}});
    GeoGrid::FixedUTMZone = true;
    GeoGrid::utmZone[1] = 31;

    chooseDatum(window, 0);

    QCOMPARE(listbox.Cell(0, 3), std::string("31"));
    QCOMPARE(listbox.Cell(1, 3), std::string("-31"));
    // Longitude 10, latitude 45 in zone 31 (central meridian 3 degrees): the published example of
    // fixed-zone mode. At 7 degrees from the meridian the series is 11 mm from the exact projection.
    QVERIFY(std::abs(cellValue(listbox, 0, 4) - 1051706.276) < 0.001);
}

void DatumTest::utmPassKeepsTypedZone()
{
    Window1& window = Window1::instance();
    window.RadioButton2().SetValue(true);
    platform::Listbox& listbox = window.Listbox1();
    testapp::fillDataTable({{"1", "", "", "-56", "333568.941", "6247473.337"}});

    chooseDatum(window, 0);

    QCOMPARE(listbox.Cell(0, 3), std::string("-56"));
    // The record keeps the zone without its sign, as a typed row leaves it: a later geographic
    // edit in fixed-zone mode then converts with a real zone's meridian.
    QCOMPARE(GeoGrid::utmZone[1], std::int64_t(56));
    QCOMPARE(GeoGrid::utmZone[2], std::int64_t(5));
    QVERIFY(std::abs(cellValue(listbox, 0, 1) - 151.2) < 1e-7);
    QVERIFY(std::abs(cellValue(listbox, 0, 2) + 33.9) < 1e-7);
}

void DatumTest::utmPassRejectedZones()
{
    Window1& window = Window1::instance();
    window.RadioButton2().SetValue(true);
    platform::Listbox& listbox = window.Listbox1();
    testapp::fillDataTable({{"1", "x", "x", "0", "500000", "4500000"},
                            {"2", "", "", "33", "500000", "4500000"},
                            {"3", "x", "x", "0", "500000", "4500000"}});

    chooseDatum(window, 0);

    // The two messages once for the whole pass, not once per rejected row.
    QCOMPARE(platform::testing::messages(), (std::vector<std::string>{kInvalid, kUnable}));
    // A rejected row holds no point: empty, never 0 and 0 nor the point of the row before it.
    for (int row : {0, 2}) {
        QCOMPARE(listbox.Cell(row, 1), std::string());
        QCOMPARE(listbox.Cell(row, 2), std::string());
    }
    QVERIFY(std::abs(cellValue(listbox, 1, 1) - 15.0) < 1e-7);
}

// In fixed-zone mode the shared record holds the fixed zone: neither the UTM pass nor a typed UTM
// row replaces it (a refused zone would have left zone 0, and every later point there).
void DatumTest::fixedZoneOutlastsUtmRows()
{
    Window1& window = Window1::instance();
    window.RadioButton2().SetValue(true);
    platform::Listbox& listbox = window.Listbox1();
    testapp::fillDataTable(
        {{"1", "", "", "0", "500000", "4500000"}, {"2", "", "", "-56", "333568.941", "6247473.337"}});
    GeoGrid::FixedUTMZone = true;
    GeoGrid::utmZone[1] = 33;

    chooseDatum(window, 0);
    platform::testing::typeIntoCell(listbox, 1, 3, "-55");
    QCOMPARE(GeoGrid::utmZone[1], std::int64_t(33));

    window.RadioButton1().SetValue(true);
    testapp::fillDataTable({{"3", "", "", "", "", ""}});
    platform::testing::typeIntoCell(listbox, 2, 1, "16");
    platform::testing::typeIntoCell(listbox, 2, 2, "45");
    QCOMPARE(listbox.Cell(2, 3), std::string("33"));
    const auto [easting, northing] = exactUtm(6378137.0, 6356752.31425, 33, 16, 45);
    QVERIFY(std::abs(cellValue(listbox, 2, 4) - easting) < 0.001);
    QVERIFY(std::abs(cellValue(listbox, 2, 5) - northing) < 0.001);
}

void DatumTest::sameAxesStillRewrite()
{
    Window1& window = Window1::instance();
    chooseDatum(window, 3); // International 1924
    platform::Listbox& listbox = window.Listbox1();
    testapp::fillDataTable({{"1", "-74", "40.7", "old", "old", "old"}});

    chooseDatum(window, 4); // Prov. S. American 1956: the same axes

    QCOMPARE(GeoGrid::a, 6378388.0);
    QCOMPARE(GeoGrid::b, 6356911.9);
    QCOMPARE(listbox.Cell(0, 3), std::string("18"));
    const auto [e, n] = exactUtm(6378388.0, 6356911.9, 18, -74, 40.7);
    QVERIFY(std::abs(cellValue(listbox, 0, 4) - e) < 0.001);
    QVERIFY(std::abs(cellValue(listbox, 0, 5) - n) < 0.001);
}

void DatumTest::emptyTableChangesOnlyAxes()
{
    Window1& window = Window1::instance();
    chooseDatum(window, 1);
    QCOMPARE(GeoGrid::a, 6378137.0);
    QCOMPARE(GeoGrid::b, 6356752.3);
    QCOMPARE(window.Listbox1().ListCount(), std::int64_t(0));
}

void DatumTest::rowCountBeyondTable()
{
    // A main window built anew after the old one was closed: its table is empty.
    Window1& window = Window1::instance();
    window.RadioButton2().SetValue(true);
    GeoGrid::npts = 12;
    chooseDatum(window, 2);
    QVERIFY(platform::testing::messages().empty());
    QCOMPARE(window.Listbox1().ListCount(), std::int64_t(0));
}

void DatumTest::dialogProposesMainDatum()
{
    Window1& window = Window1::instance();
    window.PopupMenu1().SetListIndex(2);
    int proposed = -1;
    platform::testing::queueModal([&](platform::Window& w) {
        auto& dialog = static_cast<SelectDatumDialog&>(w);
        proposed = dialog.PopupMenu1().ListIndex();
        QCOMPARE(dialog.Title(), std::string("Select Datum"));
        dialog.PushButton2().Push();
    });
    SelectDatumDialog::instance().ShowModal();
    QCOMPARE(proposed, 2);
    QCOMPARE(QString::fromStdString(window.PopupMenu1().Text()), QStringLiteral("CLARKE 1866"));
}

void DatumTest::dialogOkay()
{
    Window1& window = Window1::instance();
    platform::testing::queueModal([](platform::Window& w) {
        auto& dialog = static_cast<SelectDatumDialog&>(w);
        dialog.PopupMenu1().SetListIndex(1);
        dialog.PushButton1().Push();
    });
    SelectDatumDialog::instance().ShowModal();
    QCOMPARE(GeoGrid::a, 6378137.0);
    QCOMPARE(GeoGrid::b, 6356752.3);
    QCOMPARE(window.PopupMenu1().ListIndex(), 1);
}

void DatumTest::dialogCancel_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    // The window manager's close (the title bar's close box, Alt+F4) is Cancel.
    QTest::newRow("close box") << true;
}

void DatumTest::dialogCancel()
{
    QFETCH(bool, closeBox);
    Window1& window = Window1::instance();
    platform::testing::queueModal([closeBox](platform::Window& w) {
        auto& dialog = static_cast<SelectDatumDialog&>(w);
        dialog.PopupMenu1().SetListIndex(3);
        if (closeBox)
            dialog.widget()->windowHandle()->close();
        else
            dialog.PushButton2().Push();
    });
    SelectDatumDialog::instance().ShowModal();
    QCOMPARE(GeoGrid::a, 6378137.0);
    QCOMPARE(GeoGrid::b, 6356752.31425);
    QCOMPARE(window.PopupMenu1().ListIndex(), 0);
}

QTEST_MAIN(DatumTest)
#include "tst_datum.moc"

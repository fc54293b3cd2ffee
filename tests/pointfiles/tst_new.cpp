// File > New: one empty, checked row numbered 1, the datum asked with no row to recalculate,
// the cell editor on the entry mode's first input, fixed-zone mode off, the rest left alone.

#include "../TestApp.h"
#include "FileSteps.h"
#include "points/DatumTable.h"

#include <QTest>

#include <string>

namespace testing = platform::testing;

// Each test starts from a fresh main window, and cleanup fails unless every queued dialog answer
// was used, so a File > New that never shows the datum dialog fails even when its own checks pass.
class NewTest : public QObject {
    Q_OBJECT

private slots:
    void init() { testapp::freshMainWindow(); }
    void cleanup() { QVERIFY(testing::queuesEmpty()); }

    void leavesOneRow_data();
    void leavesOneRow();
    void asksDatumWithNoRowCounted();
    void leavesTheRestAlone();
};

void NewTest::leavesOneRow_data()
{
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<bool>("geographic");
    QTest::addColumn<int>("editedColumn");

    // The edited column is the entry mode's first input: column 1 (Longitude) when geographic is
    // chosen, column 3 (Zone) for UTM, whatever the row count, even zero.
    QTest::newRow("12 rows, geographic: editor on Longitude") << 12 << true << 1;
    QTest::newRow("12 rows, UTM: editor on Zone") << 12 << false << 3;
    QTest::newRow("empty table") << 0 << true << 1;
}

void NewTest::leavesOneRow()
{
    QFETCH(int, rowsBefore);
    QFETCH(bool, geographic);
    QFETCH(int, editedColumn);

    Window1& window = Window1::instance();
    platform::Listbox& table = window.Listbox1();
    for (int row = 0; row < rowsBefore; ++row)
        table.AddRow({std::to_string(row + 1), "-74", "40.7", "18", "584482.352", "4505935.87"});
    // The point count is set to match the rows added, and the zone array gets a nonzero middle
    // element so the test can see New clear element 1 to 0 while element 2 keeps 14.
    GeoGrid::npts = rowsBefore;
    GeoGrid::utmZone = {0, 18, 14};
    (geographic ? window.RadioButton1() : window.RadioButton2()).SetValue(true);

    // Cancel on the datum dialog: New still succeeds and leaves one row.
    reference::answerDatum(-1);
    QVERIFY(window.RunMenuHandler("FileNew"));

    QCOMPARE(table.ListCount(), 1);
    QCOMPARE(GeoGrid::npts, 1);
    QCOMPARE(table.Cell(0, 0), "1");
    QCOMPARE(table.CellState(0, 0), 1);
    QCOMPARE(table.ColumnType(0), platform::Listbox::TypeCheckbox);
    for (int column = 1; column <= 5; ++column)
        QCOMPARE(table.Cell(0, column), "");
    // Starting at -1 means a wrong cell fails the comparisons even if EditedCell leaves the
    // outputs untouched.
    std::int64_t row = -1, column = -1;
    QVERIFY(table.EditedCell(row, column));
    QCOMPARE(row, 0);
    QCOMPARE(column, editedColumn);
    QCOMPARE(GeoGrid::utmZone[1], 0);
    QCOMPARE(GeoGrid::utmZone[2], 14);
    QCOMPARE(window.RadioButton1().Value(), geographic);
}

void NewTest::asksDatumWithNoRowCounted()
{
    Window1& window = Window1::instance();
    window.Listbox1().AddRow({"1", "-74", "40.7"});
    GeoGrid::npts = 1;
    std::int64_t rowsWhileAsked = -1;
    // The script reads the point count while the dialog is showing; 0 proves the rows were cleared
    // before the datum is asked.
    testing::queueModal([&](platform::Window& window) {
        rowsWhileAsked = GeoGrid::npts;
        auto& dialog = static_cast<SelectDatumDialog&>(window);
        dialog.PopupMenu1().SetListIndex(2);
        dialog.PushButton1().Push();
    });
    QVERIFY(window.RunMenuHandler("FileNew"));

    QCOMPARE(rowsWhileAsked, 0);
    // Okay on index 2 copies that entry's semi-axes into GeoGrid and selects the same index in the
    // main window's pop-up.
    QCOMPARE(GeoGrid::a, DatumTable::entries[2].a);
    QCOMPARE(GeoGrid::b, DatumTable::entries[2].b);
    QCOMPARE(window.PopupMenu1().ListIndex(), 2);
}

void NewTest::leavesTheRestAlone()
{
    Window1& window = Window1::instance();
    // The fixed-zone flag and its checkboxes agree before New; afterwards only the flag is
    // cleared.
    GeoGrid::FixedUTMZone = true;
    window.UTMZoneFixed().SetChecked(true);
    window.UTMZoneVariable().SetChecked(false);
    window.SetTitle("points.txt");
    GeoGrid::DataAsEntered = "UTM";
    window.TabPanel1().SetValue(1);
    window.Listbox2().AddRow({"1", "a", "b"});
    window.Listbox2().AddRow({"2", "c", "d"});

    reference::answerDatum(-1);
    QVERIFY(window.RunMenuHandler("FileNew"));

    QVERIFY(!GeoGrid::FixedUTMZone);
    QVERIFY(window.UTMZoneFixed().Checked());
    QVERIFY(!window.UTMZoneVariable().Checked());
    QCOMPARE(window.Title(), "points.txt");
    QCOMPARE(GeoGrid::DataAsEntered, "UTM");
    QCOMPARE(window.TabPanel1().Value(), 1);
    QCOMPARE(window.Listbox2().ListCount(), 2);
    QCOMPARE(window.Listbox2().Cell(1, 2), "d");
    // With the dialog cancelled, the semi-major axis is expected to be WGS 84's.
    QCOMPARE(GeoGrid::a, reference::wgs84A);
}

QTEST_MAIN(NewTest)
#include "tst_new.moc"

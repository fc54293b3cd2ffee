// The data table as the user drives it: typed cells convert their row at once, Tab and Return walk
// and grow the table, "add row" and "delete row" keep the row count the conversions rely on.
#include "TestApp.h"

#include "mainwindow/DataTable.h"
#include "mainwindow/SelectDatumDialog.h"
#include "platform/Application.h"
#include "text/Text.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using platform::testing::pressKeyInCell;
using platform::testing::typeIntoCell;

namespace {

// The two messages a rejected UTM zone shows, in this order; tests compare the whole list, so a
// missing, extra or reordered message fails the check.
const std::vector<std::string> kRejected{"Invalid grid zone format", "Unable to translate UTM to LL"};

// Reads the cell's text and converts it with platform::Val, so callers compare coordinates within
// a tolerance rather than as exact text.
double cellValue(platform::Listbox& listbox, std::int64_t row, std::int64_t column)
{
    return platform::Val(listbox.Cell(row, column));
}

// A table of `rows` rows made the way the user makes them.
platform::Listbox& tableWithRows(Window1& window, int rows)
{
    // Each press of PushButton1 ("add row") adds one row and opens an editor on it, as
    // returnAppendsRow checks; CommitEdit closes that editor so every test starts with no open
    // edit.
    for (int i = 0; i < rows; ++i)
        window.PushButton1().Push();
    window.Listbox1().CommitEdit();
    return window.Listbox1();
}

// Gives {-1, -1} when no cell is being edited, so tests can compare one pair whether the editor
// should be open or closed.
std::pair<std::int64_t, std::int64_t> editedCell(platform::Listbox& listbox)
{
    std::int64_t row = -1;
    std::int64_t column = -1;
    if (!listbox.EditedCell(row, column))
        return {-1, -1};
    return {row, column};
}

} // namespace

// Each test with a _data companion runs once per row that companion adds, reading that row's
// columns with QFETCH.
class DataTableTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so no test sees rows, mode or edits left by
    // another.
    void init() { testapp::freshMainWindow(); }

    void geographicEdit_data();
    void geographicEdit();
    void typedCellWithoutNumber_data();
    void typedCellWithoutNumber();
    void utmEditSouthernZone();
    void utmEditRejectedZone_data();
    void utmEditRejectedZone();
    void utmEditTruncatesZone();
    void utmEditWaitsForEastingAndNorthing_data();
    void utmEditWaitsForEastingAndNorthing();
    void tabWalk_data();
    void tabWalk();
    void returnAppendsRow_data();
    void returnAppendsRow();
    void deleteSelectedRows();
    void numbersKeepGapsAndRepeat();
    void stripes();
    void menuCommandEndsOpenEdit();
    void pastedCellsStayOneCell_data();
    void pastedCellsStayOneCell();
    void closingWindowRunsNoHandler();
};

void DataTableTest::geographicEdit_data()
{
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<double>("easting");
    QTest::addColumn<double>("northing");
    // Each row gives typed longitude and latitude and the zone text, easting and northing they
    // must yield; southern zones carry a minus sign, and a point on zone 31's central meridian at
    // the equator gives easting 500000 and northing 0.
    QTest::newRow("New York") << "-74" << "40.7" << "18" << 584482.352 << 4505935.870;
    QTest::newRow("Sydney: southern zone signed") << "151.2" << "-33.9" << "-56" << 333568.941 << 6247473.337;
    QTest::newRow("equator: zone positive") << "3" << "0" << "31" << 500000.0 << 0.0;
}

void DataTableTest::geographicEdit()
{
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(QString, zone);
    QFETCH(double, easting);
    QFETCH(double, northing);
    Window1& window = Window1::instance();
    // Only longitude and latitude are typed; the zone, easting and northing cells are filled by
    // the conversion that typing latitude sets off.
    platform::Listbox& listbox = tableWithRows(window, 1);

    typeIntoCell(listbox, 0, 1, longitude.toStdString());
    typeIntoCell(listbox, 0, 2, latitude.toStdString());

    // The zone is compared as text, so the sign and the absence of decimals are both checked.
    QCOMPARE(QString::fromStdString(listbox.Cell(0, 3)), zone);
    QVERIFY(std::abs(cellValue(listbox, 0, 4) - easting) < 0.001);
    QVERIFY(std::abs(cellValue(listbox, 0, 5) - northing) < 0.001);
    // The typed longitude stays exactly as typed and is not reformatted by the conversion.
    QCOMPARE(QString::fromStdString(listbox.Cell(0, 1)), longitude);
    QVERIFY(platform::testing::messages().empty());
}

void DataTableTest::typedCellWithoutNumber_data()
{
    QTest::addColumn<QString>("latitude");
    // A decimal comma, text and an emptied cell each count as holding no number.
    QTest::newRow("decimal comma") << "40,7";
    QTest::newRow("n/a") << "n/a";
    QTest::newRow("emptied") << "";
}

// A latitude that holds no number leaves the row without a point: its zone, easting and northing
// go empty, whatever they held, and no message is shown.
void DataTableTest::typedCellWithoutNumber()
{
    QFETCH(QString, latitude);
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    typeIntoCell(listbox, 0, 1, "-74");
    typeIntoCell(listbox, 0, 2, "40.7");
    // Confirms the first conversion filled the row, so the emptying checked below is a real
    // change.
    QCOMPARE(listbox.Cell(0, 3), std::string("18"));

    typeIntoCell(listbox, 0, 2, latitude.toStdString());

    // Joining the three cells and comparing with an empty string checks that all three are empty
    // in one comparison.
    QCOMPARE(listbox.Cell(0, 3) + listbox.Cell(0, 4) + listbox.Cell(0, 5), std::string());
    QCOMPARE(QString::fromStdString(listbox.Cell(0, 2)), latitude);
    QVERIFY(platform::testing::messages().empty());
}

// Easting and northing are typed first and the zone last, so typing the zone starts the
// UTM-to-geographic conversion; the expected values are those of the Sydney row in geographicEdit.
void DataTableTest::utmEditSouthernZone()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    typeIntoCell(listbox, 0, 4, "333568.941");
    typeIntoCell(listbox, 0, 5, "6247473.337");
    typeIntoCell(listbox, 0, 3, "-56");

    QCOMPARE(listbox.Cell(0, 3), std::string("-56"));
    // The zone record keeps 56 without its sign in slot 1 even though the cell shows -56.
    QCOMPARE(GeoGrid::utmZone[1], std::int64_t(56));
    QCOMPARE(GeoGrid::utmZone[2], std::int64_t(5));
    QVERIFY(std::abs(cellValue(listbox, 0, 1) - 151.2) < 1e-7);
    QVERIFY(std::abs(cellValue(listbox, 0, 2) + 33.9) < 1e-7);
}

void DataTableTest::utmEditRejectedZone_data()
{
    QTest::addColumn<QString>("zone");
    QTest::newRow("zero") << "0";
    QTest::newRow("beyond 61") << "62";
    QTest::newRow("beyond 61, south") << "-62";
}

void DataTableTest::utmEditRejectedZone()
{
    QFETCH(QString, zone);
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    typeIntoCell(listbox, 0, 1, "10");
    typeIntoCell(listbox, 0, 2, "50");
    // SetCell fills easting and northing without setting off a conversion, unlike typeIntoCell.
    listbox.SetCell(0, 4, "500000");
    listbox.SetCell(0, 5, "5000000");
    // Messages from the setup are cleared so the comparison sees only what the zone edit shows.
    platform::testing::clearMessages();

    typeIntoCell(listbox, 0, 3, zone.toStdString());

    QCOMPARE(platform::testing::messages(), kRejected);
    // The row holds no point: no made-up 0 and 0 where its longitude and latitude would be.
    QCOMPARE(listbox.Cell(0, 1), std::string());
    QCOMPARE(listbox.Cell(0, 2), std::string());
    QCOMPARE(QString::fromStdString(listbox.Cell(0, 3)), zone);
}

void DataTableTest::utmEditTruncatesZone()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    listbox.SetCell(0, 4, "500000");
    listbox.SetCell(0, 5, "4500000");
    typeIntoCell(listbox, 0, 3, "33.7");

    // 33.7 becomes zone 33: the fraction is dropped, not rounded up to 34.
    QCOMPARE(GeoGrid::utmZone[1], std::int64_t(33));
    // Easting 500000 lies on the central meridian of zone 33, 15 degrees east.
    QVERIFY(std::abs(cellValue(listbox, 0, 1) - 15.0) < 1e-7);
}

void DataTableTest::utmEditWaitsForEastingAndNorthing_data()
{
    QTest::addColumn<QString>("easting");
    QTest::addColumn<QString>("northing");
    QTest::newRow("no easting") << "" << "4500000";
    QTest::newRow("no northing") << "500000" << "";
}

// Zone "0" would be rejected if both easting and northing were present, yet no message appears and
// the "keep" longitude survives: with either one empty the row is not converted at all.
void DataTableTest::utmEditWaitsForEastingAndNorthing()
{
    QFETCH(QString, easting);
    QFETCH(QString, northing);
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    listbox.SetCell(0, 1, "keep");
    listbox.SetCell(0, 4, easting.toStdString());
    listbox.SetCell(0, 5, northing.toStdString());

    typeIntoCell(listbox, 0, 3, "0");

    QVERIFY(platform::testing::messages().empty());
    QCOMPARE(listbox.Cell(0, 1), std::string("keep"));
}

// In geographic mode the inputs are columns 1 and 2, and in UTM mode columns 3 to 5; Shift+Tab
// from the UTM zone still walks back through latitude and longitude before the previous row's
// northing.
void DataTableTest::tabWalk_data()
{
    QTest::addColumn<bool>("geographic");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("toRow"); // -1: the key goes nowhere and the editor stays closed
    QTest::addColumn<int>("toColumn");
    QTest::newRow("geo: longitude to latitude") << true << 0 << 1 << false << 0 << 2;
    QTest::newRow("geo: latitude to next row") << true << 0 << 2 << false << 1 << 1;
    QTest::newRow("geo: last input of last row") << true << 1 << 2 << false << -1 << -1;
    QTest::newRow("geo: shift-tab to previous row") << true << 1 << 1 << true << 0 << 2;
    QTest::newRow("geo: shift-tab at the start") << true << 0 << 1 << true << -1 << -1;
    QTest::newRow("utm: zone to easting") << false << 0 << 3 << false << 0 << 4;
    QTest::newRow("utm: easting to northing") << false << 0 << 4 << false << 0 << 5;
    QTest::newRow("utm: northing to next zone") << false << 0 << 5 << false << 1 << 3;
    QTest::newRow("utm: shift-tab from zone to latitude") << false << 1 << 3 << true << 1 << 2;
    QTest::newRow("utm: shift-tab on to longitude") << false << 1 << 2 << true << 1 << 1;
    QTest::newRow("utm: shift-tab to previous northing") << false << 1 << 1 << true << 0 << 5;
}

void DataTableTest::tabWalk()
{
    QFETCH(bool, geographic);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, shift);
    QFETCH(int, toRow);
    QFETCH(int, toColumn);
    Window1& window = Window1::instance();
    (geographic ? window.RadioButton1() : window.RadioButton2()).SetValue(true);
    platform::Listbox& listbox = tableWithRows(window, 2);

    // Chr(9) is Tab, sent with or without Shift as the row says.
    pressKeyInCell(listbox, row, column, platform::Chr(9), shift);

    QCOMPARE(editedCell(listbox), std::make_pair(std::int64_t(toRow), std::int64_t(toColumn)));
    // Tab never adds a row, even from the last input of the last row.
    QCOMPARE(listbox.ListCount(), std::int64_t(2));
}

void DataTableTest::returnAppendsRow_data()
{
    QTest::addColumn<bool>("geographic");
    QTest::addColumn<bool>("button"); // "add row" instead of Return in a cell
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("editorColumn");
    // The column is where Return is pressed and is unused for the button rows; the editor column
    // is the mode's first input column, 1 for geographic and 3 for UTM.
    QTest::newRow("geographic, Return in latitude") << true << false << 2 << 1;
    QTest::newRow("UTM, Return in easting") << false << false << 4 << 3;
    QTest::newRow("geographic, add row") << true << true << 0 << 1;
    QTest::newRow("UTM, add row") << false << true << 0 << 3;
}

void DataTableTest::returnAppendsRow()
{
    QFETCH(bool, geographic);
    QFETCH(bool, button);
    QFETCH(int, column);
    QFETCH(int, editorColumn);
    Window1& window = Window1::instance();
    (geographic ? window.RadioButton1() : window.RadioButton2()).SetValue(true);
    platform::Listbox& listbox = tableWithRows(window, 3);

    if (button)
        window.PushButton1().Push();
    else
        pressKeyInCell(listbox, 0, column, platform::Chr(13), true);

    QCOMPARE(listbox.ListCount(), std::int64_t(4));
    // The new row's number is the new row count: 3 rows plus one gives "4".
    QCOMPARE(listbox.Cell(3, 0), std::string("4"));
    QCOMPARE(listbox.CellState(3, 0), 1);
    QCOMPARE(editedCell(listbox), std::make_pair(std::int64_t(3), std::int64_t(editorColumn)));
    // GeoGrid::npts follows the table's row count.
    QCOMPARE(GeoGrid::npts, std::int64_t(4));
}

void DataTableTest::deleteSelectedRows()
{
    Window1& window = Window1::instance();
    // Rows are numbered 1 to 4; selecting rows 0 and 2 removes numbers 1 and 3.
    platform::Listbox& listbox = tableWithRows(window, 4);
    listbox.SetSelected(0, true);
    listbox.SetSelected(2, true);

    window.PushButton2().Push();

    QCOMPARE(listbox.ListCount(), std::int64_t(2));
    QCOMPARE(listbox.Cell(0, 0), std::string("2"));
    // Remaining rows keep their old numbers, 2 and 4, rather than being renumbered.
    QCOMPARE(listbox.Cell(1, 0), std::string("4"));
    QCOMPARE(GeoGrid::npts, std::int64_t(2));
}

void DataTableTest::numbersKeepGapsAndRepeat()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 3);
    listbox.SetSelected(1, true);
    // Deleting row 1 of three leaves numbers 1 and 3.
    window.PushButton2().Push();
    QCOMPARE(listbox.Cell(1, 0), std::string("3"));

    // The added row is numbered by the new count, 3, so the number 3 now appears twice.
    window.PushButton1().Push();

    QCOMPARE(listbox.ListCount(), std::int64_t(3));
    QCOMPARE(listbox.Cell(2, 0), std::string("3"));
    QCOMPARE(GeoGrid::npts, std::int64_t(3));
    // Nothing is selected any more, so another press removes nothing.
    window.PushButton2().Push();
    QCOMPARE(listbox.ListCount(), std::int64_t(3));
}

void DataTableTest::stripes()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 2);
    // Deselected so the selection highlight does not cover the stripe colour.
    listbox.SetSelected(0, false);
    listbox.SetSelected(1, false);
    QTableView* view = listbox.view();
    // Sized so both rows are visible in the grabbed image.
    view->resize(400, 200);
    const QImage image = view->viewport()->grab().toImage();
    const auto colourAt = [&](int row) {
        const QRect cell = view->visualRect(listbox.model()->index(row, 4));
        // Samples the pixel at the centre of each row's column-4 cell, with alpha masked off.
        return image.pixelColor(cell.center()).rgb() & 0xFFFFFF;
    };
    QCOMPARE(colourAt(0), 0xFFFFFFu);
    QCOMPARE(colourAt(1), 0xF6F6F6u);
}

void DataTableTest::menuCommandEndsOpenEdit()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    // Latitude is set first so that the longitude typed next completes a point.
    listbox.SetCell(0, 2, "40.7");
    listbox.EditCell(0, 1);
    auto* editor = qobject_cast<QLineEdit*>(listbox.editorWidget());
    QVERIFY(editor);
    // The editor's text is changed but not committed.
    editor->setText("-74");

    // A command chosen while a cell is being edited sees what was typed, converted.
    QVERIFY(platform::ChooseMenuItem("WindowDataTable"));

    QCOMPARE(listbox.Cell(0, 1), std::string("-74"));
    QCOMPARE(listbox.Cell(0, 3), std::string("18"));
}

void DataTableTest::pastedCellsStayOneCell_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("longitude");
    // Each tab, CR and LF becomes one space: "12\t34" gives "12 34", and "12\r\n34\r\n" gives
    // "12", two spaces, "34", two spaces.
    QTest::newRow("two spreadsheet cells") << "12\t34" << "12 34";
    QTest::newRow("a spreadsheet column") << "12\r\n34\r\n" << "12  34  ";
}

// Spreadsheet cells pasted into a longitude cell stay in that cell: the row holds no point, Save
// Table writes it as one line of five fields, and File > Open gives the same row back, the typed
// latitude with it.
void DataTableTest::pastedCellsStayOneCell()
{
    QFETCH(QString, pasted);
    QFETCH(QString, longitude);
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    // The window must be active so the editor can take focus before EditPaste runs.
    window.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.widget()));

    QGuiApplication::clipboard()->setText(pasted);
    listbox.EditCell(0, DataTable::Longitude);
    QWidget* editor = listbox.editorWidget();
    QVERIFY(editor);
    editor->setFocus();
    QVERIFY(platform::ChooseMenuItem("EditPaste"));
    listbox.CommitEdit();
    typeIntoCell(listbox, 0, DataTable::Latitude, "50");

    // Indexed by column: row number "1", the pasted longitude, the typed latitude, and empty zone,
    // easting and northing because the longitude holds no number.
    const testapp::Row row{"1", longitude.toStdString(), "50", "", "", ""};
    for (std::int64_t column = DataTable::Longitude; column <= DataTable::Northing; ++column)
        QCOMPARE(QString::fromStdString(listbox.Cell(0, column)), QString::fromStdString(row[column]));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("pasted.txt");
    // The queued path answers the file chooser that the save handler opens.
    platform::testing::queueChooser(path.toStdString());
    QVERIFY(window.RunMenuHandler("FileSaveTable"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QVERIFY(lines.size() >= 2);
    // The row is expected on the second line as five tab-separated fields, without the row number,
    // the spaces of the pasted longitude kept inside one field.
    QCOMPARE(lines[1].split('\t'), (QList<QByteArray>{longitude.toUtf8(), "50", "", "", ""}));

    platform::testing::queueChooser(path.toStdString());
    platform::testing::queueModal([](platform::Window& dialog) {
        static_cast<SelectDatumDialog&>(dialog).PushButton1().Push(); // Okay on WGS 84
    });
    QVERIFY(window.RunMenuHandler("FileOpen"));
    // Opening the saved file replaces the table with exactly the saved row.
    QCOMPARE(listbox.ListCount(), std::int64_t(1));
    for (std::int64_t column = DataTable::Longitude; column <= DataTable::Northing; ++column)
        QCOMPARE(QString::fromStdString(listbox.Cell(0, column)), QString::fromStdString(row[column]));
    // Both queued chooser answers and the queued dialog answer must have been used.
    QVERIFY(platform::testing::queuesEmpty());
}

void DataTableTest::closingWindowRunsNoHandler()
{
    Window1& window = Window1::instance();
    platform::Listbox& listbox = tableWithRows(window, 1);
    // Easting and northing are present, so converting zone 99 would produce messages and change
    // the zone record.
    listbox.SetCell(0, 4, "500000");
    listbox.SetCell(0, 5, "4500000");
    window.widget()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.widget()));
    listbox.EditCell(0, 3);
    auto* editor = qobject_cast<QLineEdit*>(listbox.editorWidget());
    QVERIFY(editor);
    editor->setFocus();
    editor->setText("99");
    // A copy of the zone record, taken to show that closing leaves it unchanged.
    const GeoGrid::ZoneRecord before = GeoGrid::utmZone;

    // The user closes the window in the middle of an edit: nothing is converted or asked.
    window.Close();
    // Runs deferred deletions, so anything set off as the window is torn down has happened before
    // the checks.
    platform::processDeferredDeletes();

    QVERIFY(platform::testing::messages().empty());
    QCOMPARE(GeoGrid::utmZone, before);
}

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DataTableTest)
#include "tst_datatable.moc"

// The fixed-zone dialog: the span it reads from the shown table, what it proposes, which entries
// it takes, and what Okay, Cancel, the close box and the keyboard leave in the shared zone state.

#include "../TestApp.h"
#include "text/Text.h"
#include "zonemodes/FixedUTMZoneDialog.h"

#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <limits>

namespace testing = platform::testing;

namespace {

constexpr int kTable = 0;
constexpr int kParsedFile = 1;
constexpr int kZoneMap = 2;

const std::string kRefused = "The entered UTM zone was not within the range of your data. Nothing was changed.";

// Data-table rows with these longitude texts, every second one unchecked, latitudes 45.
void longitudesInDataTable(const QStringList& longitudes)
{
    std::vector<testapp::Row> rows;
    std::vector<int> checks;
    for (qsizetype i = 0; i < longitudes.size(); ++i) {
        rows.push_back({platform::Str(i + 1), longitudes[i].toStdString(), "45"});
        checks.push_back(i % 2 == 0 ? platform::Listbox::Checked : platform::Listbox::Unchecked);
    }
    testapp::fillDataTable(rows, checks);
}

// A parsed-file table as the import leaves it for geographic input with the longitude in grid
// column 2: 0 row number, 1 a name, 2 longitude, 3 latitude, 4 easting, 5 northing, 6 zone,
// 7 a height; with `header`, row 0 holds the file's first line. No row is checked: the span reads
// them all the same.
void longitudesInParsedTable(const QStringList& longitudes, bool header, const std::string& headerLongitude = "Lon")
{
    std::vector<testapp::Row> rows;
    if (header)
        rows.push_back({"1", "Name", headerLongitude, "Lat", "Eastings", "Northings", "UTM Zone", "Height"});
    for (const QString& longitude : longitudes)
        rows.push_back({platform::Str(rows.size()), "p", longitude.toStdString(), "45", "", "", "", "12"});
    testapp::fillParsedTable(8, {0, 2, 3, 4, 5, 6}, header, rows,
                             std::vector<int>(rows.size(), platform::Listbox::Unchecked));
}

struct Shown {
    std::int64_t minZone = 0, midZone = 0, maxZone = 0;
    std::string label, field, selected;
};

// Shows the dialog, records what it shows, and answers with `entry` (Okay) or Cancel when empty.
Shown showDialog(const QString& entry = {})
{
    Shown shown;
    testing::queueModal([&shown, entry](platform::Window& window) {
        auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
        shown = {dialog.minZone, dialog.midZone, dialog.maxZone, dialog.Label1().Text(), dialog.TextField1().Text(),
                 dialog.TextField1().SelectedText()};
        if (entry.isNull()) {
            dialog.PushButton2().Push();
            return;
        }
        dialog.TextField1().SetText(entry.toStdString());
        dialog.PushButton1().Push();
    });
    FixedUTMZoneDialog::instance().ShowModal();
    return shown;
}

} // namespace

class FixedDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        testapp::freshMainWindow();
        GeoGrid::utmZone = {0, 7, 9}; // an earlier zone, to see whether the dialog writes it
    }
    void cleanup() { QVERIFY(testing::queuesEmpty()); }

    void span_data();
    void span();
    void entry_data();
    void entry();
    void cancelKeepsEarlierZone_data();
    void cancelKeepsEarlierZone();
    void proposalSelectedAndFocused();
    void keyboard_data();
    void keyboard();
    void looksAsDesigned();
};

void FixedDialogTest::span_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("longitudes");
    QTest::addColumn<bool>("header"); // parsed table only
    QTest::addColumn<qint64>("minZone");
    QTest::addColumn<qint64>("midZone");
    QTest::addColumn<qint64>("maxZone");

    // No point at all: the span 0..0 gives zone 31 throughout.
    QTest::newRow("empty data table") << kTable << QStringList{} << false << 31LL << 31LL << 31LL;
    QTest::newRow("empty parsed table") << kParsedFile << QStringList{} << false << 31LL << 31LL << 31LL;
    QTest::newRow("parsed table with only its header row")
        << kParsedFile << QStringList{} << true << 31LL << 31LL << 31LL;
    QTest::newRow("zone map page ignores both tables")
        << kZoneMap << QStringList{"100", "120"} << false << 31LL << 31LL << 31LL;

    QTest::newRow("one row") << kTable << QStringList{"9"} << false << 32LL << 32LL << 32LL;
    QTest::newRow("two zones apart") << kTable << QStringList{"10", "20"} << false << 32LL << 33LL << 34LL;
    QTest::newRow("order does not matter")
        << kTable << QStringList{"15", "20", "10", "12"} << false << 32LL << 33LL << 34LL;
    QTest::newRow("no notion of the 180th meridian")
        << kTable << QStringList{"-179", "179"} << false << 1LL << 31LL << 60LL;
    QTest::newRow("boundary belongs to the east") << kTable << QStringList{"-174"} << false << 2LL << 2LL << 2LL;
    QTest::newRow("just west of the boundary") << kTable << QStringList{"-174.000001"} << false << 1LL << 1LL << 1LL;
    QTest::newRow("180") << kTable << QStringList{"180"} << false << 61LL << 61LL << 61LL;
    QTest::newRow("-180") << kTable << QStringList{"-180"} << false << 1LL << 1LL << 1LL;
    // Truncation toward zero, not floor: -2.33 gives -2, -0.83 gives 0.
    QTest::newRow("-200 truncates toward zero") << kTable << QStringList{"-200"} << false << -2LL << -2LL << -2LL;
    QTest::newRow("-185") << kTable << QStringList{"-185"} << false << 0LL << 0LL << 0LL;
    // Every row with a point takes part, the unchecked ones (every second) too; an empty cell holds
    // none.
    QTest::newRow("unchecked rows count, empty cells don't")
        << kTable << QStringList{"10", "", "20", "40"} << false << 32LL << 35LL << 37LL;

    QTest::newRow("parsed rows without header")
        << kParsedFile << QStringList{"10", "20"} << false << 32LL << 33LL << 34LL;
    QTest::newRow("parsed header row never counts")
        << kParsedFile << QStringList{"10", "20"} << true << 32LL << 33LL << 34LL;
    QTest::newRow("parsed first row is the first data row")
        << kParsedFile << QStringList{"-100"} << true << 14LL << 14LL << 14LL;

    // Texts beyond the Double range hold no number; far but finite ones clamp, nothing is undefined.
    constexpr qint64 highest = std::numeric_limits<qint64>::max();
    QTest::newRow("beyond the Double range") << kTable << QStringList{"-1e400", "1e400"} << false << 31LL << 31LL
                                             << 31LL;
    QTest::newRow("far but finite") << kTable << QStringList{"1e300"} << false << highest << highest << highest;
    // A cell that holds no number has no zone and no say in the span.
    QTest::newRow("not a number left out") << kTable << QStringList{"nan", "NaN"} << false << 31LL << 31LL << 31LL;
    QTest::newRow("not a number beside points") << kTable << QStringList{"10", "NaN", "20"} << false << 32LL << 33LL
                                                << 34LL;
}

void FixedDialogTest::span()
{
    QFETCH(int, page);
    QFETCH(QStringList, longitudes);
    QFETCH(bool, header);
    QFETCH(qint64, minZone);
    QFETCH(qint64, midZone);
    QFETCH(qint64, maxZone);

    Window1& window = Window1::instance();
    if (page == kParsedFile) {
        // A longitude in the header row that would widen the span if it were read.
        longitudesInParsedTable(longitudes, header, "170");
        longitudesInDataTable({"-170"});
    } else {
        longitudesInDataTable(longitudes);
        longitudesInParsedTable(page == kZoneMap ? longitudes : QStringList{"-170"}, false);
    }
    window.TabPanel1().SetValue(page);

    const Shown shown = showDialog();

    QCOMPARE(shown.minZone, minZone);
    QCOMPARE(shown.midZone, midZone);
    QCOMPARE(shown.maxZone, maxZone);
    QCOMPARE(shown.label, "The entered data span UTM zones " + std::to_string(minZone) + " to "
                              + std::to_string(maxZone) + ". Enter a value between those two:");
    QCOMPARE(shown.field, std::to_string(midZone));
}

void FixedDialogTest::entry_data()
{
    QTest::addColumn<QStringList>("longitudes");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("zone"); // the fixed zone when accepted

    const QStringList tenToTwenty{"10", "20"}; // zones 32 to 34
    QTest::newRow("lower bound included") << tenToTwenty << "32" << true << 32LL;
    QTest::newRow("upper bound included") << tenToTwenty << "34" << true << 34LL;
    QTest::newRow("proposal") << tenToTwenty << "33" << true << 33LL;
    QTest::newRow("fraction truncated") << tenToTwenty << "33.7" << true << 33LL;
    QTest::newRow("leading spaces and trailing text") << tenToTwenty << "  33 east" << true << 33LL;
    QTest::newRow("below") << tenToTwenty << "31" << false << 0LL;
    QTest::newRow("above") << tenToTwenty << "35" << false << 0LL;
    // The entry itself is compared, not its whole part.
    QTest::newRow("fraction past the upper bound") << tenToTwenty << "34.5" << false << 0LL;
    QTest::newRow("fraction below the lower bound") << tenToTwenty << "31.9" << false << 0LL;
    QTest::newRow("southern sign") << tenToTwenty << "-33" << false << 0LL;
    QTest::newRow("empty entry reads 0") << tenToTwenty << "" << false << 0LL;
    QTest::newRow("words read 0") << tenToTwenty << "zone" << false << 0LL;
    QTest::newRow("beyond the Double range") << tenToTwenty << "1e400" << false << 0LL;
    QTest::newRow("empty table: 31 only") << QStringList{} << "31" << true << 31LL;
    QTest::newRow("empty table: 31.5 refused") << QStringList{} << "31.5" << false << 0LL;
    QTest::newRow("empty table: 32 refused") << QStringList{} << "32" << false << 0LL;
    QTest::newRow("negative span: negative zone") << QStringList{"-200", "-190"} << "-1" << true << -1LL;
    // -0.5 lies within -2..-0 and truncates to 0.
    QTest::newRow("negative span: toward zero") << QStringList{"-200", "-185"} << "-0.5" << true << 0LL;
}

void FixedDialogTest::entry()
{
    QFETCH(QStringList, longitudes);
    QFETCH(QString, entry);
    QFETCH(bool, accepted);
    QFETCH(qint64, zone);
    longitudesInDataTable(longitudes);
    GeoGrid::FixedUTMZone = !accepted; // the dialog must set the mode either way

    showDialog(entry);

    QCOMPARE(GeoGrid::FixedUTMZone, accepted);
    QCOMPARE(GeoGrid::utmZone[1], accepted ? zone : 7);
    QCOMPARE(GeoGrid::utmZone[2], 9); // only the zone number is the dialog's
    QCOMPARE(testing::messages(), accepted ? std::vector<std::string>{} : std::vector<std::string>{kRefused});
    // Refused or not, the dialog is gone: a refused entry is not offered again.
    for (const platform::Window* open : platform::openWindows())
        QVERIFY(open->FullName() != "FixedUTMZoneDialog.FixedUTMZoneDialog");
}

void FixedDialogTest::cancelKeepsEarlierZone_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    // The window manager's close (the title bar's close box, Alt+F4) is Cancel.
    QTest::newRow("close box") << true;
}

void FixedDialogTest::cancelKeepsEarlierZone()
{
    QFETCH(bool, closeBox);
    longitudesInDataTable({"10", "20"});
    showDialog("33");
    QVERIFY(GeoGrid::FixedUTMZone);

    if (closeBox) {
        testing::queueModal([](platform::Window& window) {
            static_cast<FixedUTMZoneDialog&>(window).TextField1().SetText("34");
            window.widget()->windowHandle()->close();
        });
        FixedUTMZoneDialog::instance().ShowModal();
    } else {
        showDialog();
    }

    QVERIFY(!GeoGrid::FixedUTMZone);
    QCOMPARE(GeoGrid::utmZone[1], 33);
    QVERIFY(testing::messages().empty());
}

void FixedDialogTest::proposalSelectedAndFocused()
{
    longitudesInDataTable({"10", "20"});
    bool focused = false;
    std::string selected;
    testing::queueModal([&](platform::Window& window) {
        auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
        selected = dialog.TextField1().SelectedText();
        focused = QTest::qWaitFor([&] { return dialog.TextField1().HasFocus(); }, 1000);
        dialog.PushButton1().Push();
    });
    FixedUTMZoneDialog::instance().ShowModal();

    QCOMPARE(selected, "33");
    QVERIFY(focused);
    QVERIFY(GeoGrid::FixedUTMZone);
    QCOMPARE(GeoGrid::utmZone[1], 33);
}

void FixedDialogTest::keyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<qint64>("zone");
    QTest::addColumn<bool>("refused");

    QTest::newRow("Return takes the typed zone") << int(Qt::Key_Return) << "34" << true << 34LL << false;
    QTest::newRow("Enter takes it too") << int(Qt::Key_Enter) << "32" << true << 32LL << false;
    QTest::newRow("Return refuses a zone outside") << int(Qt::Key_Return) << "40" << false << 7LL << true;
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << "34" << false << 7LL << false;
}

void FixedDialogTest::keyboard()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, fixed);
    QFETCH(qint64, zone);
    QFETCH(bool, refused);
    longitudesInDataTable({"10", "20"});
    GeoGrid::FixedUTMZone = !fixed;

    testing::queueModal([&](platform::Window& window) {
        auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
        QWidget* field = dialog.TextField1().widget();
        // Typing replaces the selected proposal, as it does for the user.
        QTest::keyClicks(field, typed);
        QCOMPARE(dialog.TextField1().Text(), typed.toStdString());
        QTest::keyClick(field, Qt::Key(key));
    });
    FixedUTMZoneDialog::instance().ShowModal();

    QCOMPARE(GeoGrid::FixedUTMZone, fixed);
    QCOMPARE(GeoGrid::utmZone[1], zone);
    QCOMPARE(testing::messages().size(), refused ? 1u : 0u);
}

void FixedDialogTest::looksAsDesigned()
{
    testing::queueModal([](platform::Window& window) {
        auto& dialog = static_cast<FixedUTMZoneDialog&>(window);
        QCOMPARE(dialog.Title(), "Specify UTM Zone");
        QCOMPARE(dialog.DesignWidth(), 321);
        QCOMPARE(dialog.DesignHeight(), 159);
        QVERIFY(dialog.IsModalKind());
        QVERIFY(dialog.HasCloseButton());
        QVERIFY(!dialog.Resizable());
        QVERIFY(!dialog.HasMinimizeButton());
        QVERIFY(!dialog.HasMaximizeButton());
        QVERIFY(dialog.Label1().MultiLine());
        QCOMPARE(dialog.PushButton1().Caption(), "Okay");
        QVERIFY(dialog.PushButton1().Default());
        QCOMPARE(dialog.PushButton2().Caption(), "Cancel");
        QVERIFY(dialog.PushButton2().Cancel());
        // Left, top, width, height, then the locks: left, top, right, bottom.
        const auto placed = [](const platform::Control& c) {
            return QList<int>{c.DesignLeft(), c.DesignTop(),      c.DesignWidth(), c.DesignHeight(),
                              c.LockLeft(),   c.LockTop(),        c.LockRight(),   c.LockBottom(),
                              c.TabIndex()};
        };
        QCOMPARE(placed(dialog.Label1()), (QList<int>{20, 14, 281, 49, 1, 1, 0, 0, 0}));
        QCOMPARE(placed(dialog.TextField1()), (QList<int>{120, 75, 80, 22, 1, 1, 0, 0, 1}));
        QCOMPARE(placed(dialog.PushButton1()), (QList<int>{221, 119, 80, 20, 0, 0, 1, 1, 2}));
        QCOMPARE(placed(dialog.PushButton2()), (QList<int>{20, 119, 80, 20, 1, 0, 0, 1, 3}));
        dialog.PushButton2().Push();
    });
    FixedUTMZoneDialog::instance().ShowModal();
}

QTEST_MAIN(FixedDialogTest)
#include "tst_fixeddialog.moc"

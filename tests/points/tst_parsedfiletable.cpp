// The parsed-file table without a window: the first row with data, which table column shows
// which grid column, which choices can be imported, the reading of zone cells, the cells of the
// header and data rows, and the message that names the rows without a point.

#include "Reference.h"
#include "points/ParsedFileTable.h"
#include "text/Text.h"

#include <QTest>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

using ParsedFileTable::LocationKind;
using ParsedFileTable::NoColumn;

// Both enums are registered as meta-types so data rows can hold them and QFETCH can read them
// back.
Q_DECLARE_METATYPE(LocationKind)
Q_DECLARE_METATYPE(PointRow::ZoneReading)

namespace {

using Cells = std::vector<std::string>;

// Copies the values into a QList so that QCOMPARE can print both sides when they differ.
QList<qint64> toList(const std::vector<std::int64_t>& values) { return QList<qint64>(values.begin(), values.end()); }

// Each view is first copied into a std::string, so the view's own length bounds the conversion.
QStringList toList(std::span<const std::string_view> cells)
{
    QStringList list;
    for (const std::string_view cell : cells)
        list << QString::fromStdString(std::string(cell));
    return list;
}

// Only the two coordinate columns are set. Every other member keeps the default that Settings
// gives it.
ParsedFileTable::Settings geographic(std::int64_t longitude, std::int64_t latitude)
{
    ParsedFileTable::Settings settings;
    settings.longitudeColumn = longitude;
    settings.latitudeColumn = latitude;
    return settings;
}

// The easting and northing columns go into the longitude and latitude members. typedZoneText holds
// the typed zone as platform::Str writes it when no column supplies zones, and is empty when a
// column does.
ParsedFileTable::Settings utm(std::int64_t easting, std::int64_t northing, std::int64_t zoneColumn,
                              std::int64_t typedZone = 0)
{
    ParsedFileTable::Settings settings = geographic(easting, northing);
    settings.kind = LocationKind::Utm;
    settings.zoneColumn = zoneColumn;
    settings.typedZone = typedZone;
    settings.typedZoneText = zoneColumn == NoColumn ? platform::Str(typedZone) : "";
    return settings;
}

// Reads one table cell as a number with platform::Val.
double number(std::span<const std::string_view> cells, std::size_t column) { return platform::Val(cells[column]); }

// Collects the conversion module's messages while it lives.
class MessageLog {
public:
    // The constructor installs a function that appends each message to shown and keeps the
    // function it replaced. The destructor puts that function back, so messages reach their
    // previous receiver again once the log goes out of scope.
    MessageLog()
    {
        // The installed function captures this, so it writes into this log's shown for as long as
        // it stays installed.
        previous_ = GeoGrid::setMessageFunction([this](const std::string& text) { shown << QString::fromStdString(text); });
    }
    ~MessageLog() { GeoGrid::setMessageFunction(std::move(previous_)); }
    QStringList shown;

private:
    GeoGrid::MessageFunction previous_;
};

} // namespace

class ParsedFileTableTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void firstDataRow_data();
    void firstDataRow();
    void layout_data();
    void layout();
    void layoutShowsEveryGridColumnOnce();
    void locColumnsOfANamedPointFile_data();
    void locColumnsOfANamedPointFile();
    void acceptedChoices_data();
    void acceptedChoices();
    void refusedChoices_data();
    void refusedChoices();
    void zoneCells_data();
    void zoneCells();
    void headerRow_data();
    void headerRow();
    void geographicRow_data();
    void geographicRow();
    void utmRow_data();
    void utmRow();
    void rejectedZoneHoldsNoPoint();
    void fixedZoneModeUsesTheFixedZone();
    void rowsWithoutCoordinates();
    void closingMessage_data();
    void closingMessage();
    void fieldLimit_data();
    void fieldLimit();
};

// init runs before every test function. It sets the conversion's semi-axes to the ones
// reference::forward and reverse use by default, so both sides of each comparison work on the same
// ellipsoid.
void ParsedFileTableTest::init()
{
    GeoGrid::a = reference::wgs84A;
    GeoGrid::b = reference::wgs84B;
}

// The typed row number counts from 1, while the result is an index counted from 0. Values under 1,
// text that is no number, and an empty text all give 0. A fraction is dropped before the count is
// lowered, so "2.9" reads as 2 and gives 1.
void ParsedFileTableTest::firstDataRow_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("first");
    QTest::newRow("2, the designer's") << "2" << qint64(1);
    QTest::newRow("1") << "1" << qint64(0);
    QTest::newRow("3") << "3" << qint64(2);
    QTest::newRow("0") << "0" << qint64(0);
    QTest::newRow("-4") << "-4" << qint64(0);
    QTest::newRow("2.9 truncates to a header row") << "2.9" << qint64(1);
    QTest::newRow("1.9 truncates toward zero") << "1.9" << qint64(0);
    QTest::newRow("no number") << "first" << qint64(0);
    QTest::newRow("empty") << "" << qint64(0);
}

void ParsedFileTableTest::firstDataRow()
{
    QFETCH(QString, typed);
    QFETCH(qint64, first);
    QCOMPARE(ParsedFileTable::firstDataRow(typed.toStdString()), first);
}

// layout takes the grid's column count and the longitude and latitude columns. It returns where
// the coordinate block starts and, for each table column, the grid column that table column shows,
// or NoColumn for a computed column. There are grid + 3 table columns.
void ParsedFileTableTest::layout_data()
{
    QTest::addColumn<qint64>("gridColumns");
    QTest::addColumn<qint64>("longitude");
    QTest::addColumn<qint64>("latitude");
    QTest::addColumn<qint64>("blockStart");
    QTest::addColumn<QList<qint64>>("source");
    const qint64 c = NoColumn;

    // Name, longitude, latitude, height: the layout every column choice reduces to.
    QTest::newRow("latitude right after longitude") << qint64(5) << qint64(2) << qint64(3) << qint64(2)
                                                    << QList<qint64>{0, 1, 2, 3, c, c, c, 4};
    // Longitude takes the block's first place even when its grid column lies to the right of the
    // latitude's, so 3 comes before 2.
    QTest::newRow("latitude before longitude") << qint64(5) << qint64(3) << qint64(2) << qint64(2)
                                               << QList<qint64>{0, 1, 3, 2, c, c, c, 4};
    // Grid columns 2 and 3, which stood between the coordinates, move after the three computed
    // columns, keeping their order, and 5 follows them.
    QTest::newRow("a column between them") << qint64(6) << qint64(1) << qint64(4) << qint64(1)
                                           << QList<qint64>{0, 1, 4, c, c, c, 2, 3, 5};
    // The block starts at column 1, the latitude's, because it is the leftmost of the two, and
    // grid column 2 follows the computed columns.
    QTest::newRow("longitude in the grid's last column") << qint64(4) << qint64(3) << qint64(1) << qint64(1)
                                                         << QList<qint64>{0, 3, 1, c, c, c, 2};
    // With no column beyond the coordinates, the table ends with the three computed columns.
    QTest::newRow("only the two coordinates") << qint64(3) << qint64(1) << qint64(2) << qint64(1)
                                              << QList<qint64>{0, 1, 2, c, c, c};
}

void ParsedFileTableTest::layout()
{
    QFETCH(qint64, gridColumns);
    QFETCH(qint64, longitude);
    QFETCH(qint64, latitude);
    QFETCH(qint64, blockStart);
    QFETCH(QList<qint64>, source);
    const ParsedFileTable::Layout layout = ParsedFileTable::layout(gridColumns, longitude, latitude);
    QCOMPARE(layout.blockStart, blockStart);
    QCOMPARE(toList(layout.source), source);
}

// A table column for every grid column, each once, the block where the leftmost coordinate stood.
void ParsedFileTableTest::layoutShowsEveryGridColumnOnce()
{
    // Every layout from 3 to 9 grid columns is tried with each pair of distinct coordinate columns
    // counted from 1, so column 0 is never a coordinate.
    for (std::int64_t grid = 3; grid <= 9; ++grid) {
        for (std::int64_t longitude = 1; longitude < grid; ++longitude) {
            for (std::int64_t latitude = 1; latitude < grid; ++latitude) {
                if (latitude == longitude)
                    continue;
                const auto layout = ParsedFileTable::layout(grid, longitude, latitude);
                const auto& source = layout.source;
                // Three computed columns are added to the grid's columns, so 5 grid columns give 8
                // table columns.
                QCOMPARE(static_cast<std::int64_t>(source.size()), grid + 3);
                QCOMPARE(layout.blockStart, std::min(longitude, latitude));
                QCOMPARE(source[static_cast<std::size_t>(layout.blockStart)], longitude);
                QCOMPARE(source[static_cast<std::size_t>(layout.blockStart) + 1], latitude);
                QCOMPARE(std::count(source.begin(), source.end(), NoColumn), 3);
                // The grid columns other than the two coordinates must come back in ascending
                // order, without repeats, and there must be grid - 2 of them.
                std::vector<std::int64_t> others;
                for (const std::int64_t column : source)
                    if (column != NoColumn && column != longitude && column != latitude)
                        others.push_back(column);
                QVERIFY(std::is_sorted(others.begin(), others.end()));
                QCOMPARE(static_cast<std::int64_t>(others.size()), grid - 2);
                QCOMPARE(std::adjacent_find(others.begin(), others.end()), others.end());
            }
        }
    }
}

// After the leading 0, loc gives the table columns of longitude, latitude, easting, northing and
// zone. In a geographic file the given coordinates fill places 2 and 3 and the computed ones fill
// 4 to 6. In a UTM file the easting and northing hold 2 and 3 and the zone holds 4, so longitude
// and latitude move to 5 and 6.
void ParsedFileTableTest::locColumnsOfANamedPointFile_data()
{
    QTest::addColumn<LocationKind>("kind");
    QTest::addColumn<QList<qint64>>("loc");
    QTest::addColumn<QStringList>("headings");
    QTest::newRow("geographic") << LocationKind::Geographic << QList<qint64>{0, 2, 3, 4, 5, 6}
                                << QStringList{"Longitude", "Latitude", "Easting", "Northing", "Zone"};
    QTest::newRow("UTM") << LocationKind::Utm << QList<qint64>{0, 5, 6, 2, 3, 4}
                         << QStringList{"Easting", "Northing", "Zone", "Longitude", "Latitude"};
}

// Grid: row number, name, longitude (easting), latitude (northing), height.
void ParsedFileTableTest::locColumnsOfANamedPointFile()
{
    QFETCH(LocationKind, kind);
    QFETCH(QList<qint64>, loc);
    QFETCH(QStringList, headings);
    // layout(5, 2, 3) puts the block at table column 2.
    const auto layout = ParsedFileTable::layout(5, 2, 3);
    const auto columns = ParsedFileTable::locColumns(layout, kind);
    QCOMPARE(QList<qint64>(columns.begin(), columns.end()), loc);
    const auto& block = ParsedFileTable::blockHeadings(kind);
    QCOMPARE(toList(std::span<const std::string_view>(block)), headings);
}

// Each row is a set of typed choices that readChoices accepts for a 4-column grid. "N/A" and an
// empty text both mean no zone column. The typed zone is read only for UTM files without a zone
// column; blanks around it are trimmed, a plus sign and 61 are accepted, and a band letter gives
// the sign.
void ParsedFileTableTest::acceptedChoices_data()
{
    QTest::addColumn<LocationKind>("kind");
    QTest::addColumn<QString>("zoneColumn");
    QTest::addColumn<QString>("typedZone");
    QTest::addColumn<qint64>("readZoneColumn");
    QTest::addColumn<qint64>("readTypedZone");
    QTest::newRow("geographic reads no zone") << LocationKind::Geographic << "N/A" << "" << qint64(NoColumn) << qint64(0);
    QTest::newRow("typed southern zone") << LocationKind::Utm << "N/A" << "-33" << qint64(NoColumn) << qint64(-33);
    QTest::newRow("typed northern zone, blanks around") << LocationKind::Utm << "N/A" << " 33 " << qint64(NoColumn)
                                                        << qint64(33);
    QTest::newRow("zone 61") << LocationKind::Utm << "" << "+61" << qint64(NoColumn) << qint64(61);
    QTest::newRow("zone column, typed zone unread") << LocationKind::Utm << "3" << "" << qint64(3) << qint64(0);
    QTest::newRow("typed zone with a northern band letter") << LocationKind::Utm << "N/A" << "33T" << qint64(NoColumn)
                                                            << qint64(33);
    QTest::newRow("typed zone with a southern band letter") << LocationKind::Utm << "N/A" << "56 H"
                                                            << qint64(NoColumn) << qint64(-56);
}

void ParsedFileTableTest::acceptedChoices()
{
    QFETCH(LocationKind, kind);
    QFETCH(QString, zoneColumn);
    QFETCH(QString, typedZone);
    QFETCH(qint64, readZoneColumn);
    QFETCH(qint64, readTypedZone);
    ParsedFileTable::Choices choices;
    choices.kind = kind;
    // Row "2" as typed is read as index 1, while the columns "1" and "2" are taken as they stand.
    choices.firstRow = "2";
    choices.longitudeColumn = "1";
    choices.latitudeColumn = "2";
    choices.zoneColumn = zoneColumn.toStdString();
    choices.typedZone = typedZone.toStdString();
    ParsedFileTable::Settings settings;
    std::string problem;
    QVERIFY(ParsedFileTable::readChoices(choices, 4, settings, problem));
    QVERIFY(problem.empty());
    QCOMPARE(settings.first, 1);
    QCOMPARE(settings.longitudeColumn, 1);
    QCOMPARE(settings.latitudeColumn, 2);
    QCOMPARE(settings.zoneColumn, readZoneColumn);
    QCOMPARE(settings.typedZone, readTypedZone);
}

// Each row is a set of choices that readChoices refuses, with the exact message it must give. A
// grid of 2 columns or fewer counts as a file that was not split, whatever columns were chosen.
// Column 0, which holds the row numbers, and a column past the grid's end both count as no column
// chosen.
void ParsedFileTableTest::refusedChoices_data()
{
    QTest::addColumn<LocationKind>("kind");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("typedZone");
    QTest::addColumn<qint64>("gridColumns");
    QTest::addColumn<QString>("message");
    const auto geo = LocationKind::Geographic;
    const auto utm = LocationKind::Utm;
    const QString howToWrite = "Write a zone as a whole number from 1 to 61, with a minus sign (-) for the Southern "
                               "Hemisphere, or the number followed by its latitude band letter C to X (56H).";
    const QString choose = " Choose the column that holds the UTM zone of each row, or enter the UTM zone of every "
                           "row.";
    const QString notSplit = "The file was not split into columns: none of its lines holds two values separated by "
                             "a tab, a comma or a space, the separators the import knows (a semicolon, for one, is "
                             "not). Save the file with tabs or commas between its values, then import it again.";
    // Builds the message for text that cannot be read as a zone, quoting the text as typed.
    const auto notAZone = [&](const QString& typed) {
        return "\"" + typed + "\" is not a UTM zone. " + howToWrite + choose;
    };
    // Builds the message for a whole number outside 1 to 61.
    const auto outOfRange = [&](const QString& typed) {
        return "\"" + typed + "\" is not a UTM zone: zones run from 1 to 61." + choose;
    };

    // The column names in the message follow the location kind: Longitude and Latitude, or
    // Eastings and Northings.
    QTest::newRow("both on one column") << geo << "2" << "2" << "" << qint64(4)
                                        << "The Longitude and the Latitude are both assigned column 2. Choose a "
                                           "different column for each.";
    QTest::newRow("both on one column, UTM") << utm << "1" << "1" << "33" << qint64(4)
                                             << "The Eastings and the Northings are both assigned column 1. Choose a "
                                                "different column for each.";
    QTest::newRow("no longitude column") << geo << "" << "2" << "" << qint64(4)
                                         << "Choose the column that holds the Longitude under \"Assign Columns\".";
    QTest::newRow("latitude column 0, the row numbers")
        << geo << "1" << "0" << "" << qint64(4)
        << "Choose the column that holds the Latitude under \"Assign Columns\".";
    // Column 7 does not exist in a 4-column grid, so the Northings count as unassigned.
    QTest::newRow("a column the grid does not have") << utm << "1" << "7" << "33" << qint64(4)
                                                     << "Choose the column that holds the Northings under \"Assign "
                                                        "Columns\".";
    QTest::newRow("one data column: the file was not split") << geo << "1" << "1" << "" << qint64(2) << notSplit;
    QTest::newRow("no data column") << utm << "1" << "2" << "33" << qint64(1) << notSplit;
    // 0 and -0 both read as zone 0, which lies outside 1 to 61.
    QTest::newRow("typed zone 0") << utm << "1" << "2" << "0" << qint64(4) << outOfRange("0");
    QTest::newRow("typed zone -0") << utm << "1" << "2" << "-0" << qint64(4) << outOfRange("-0");
    QTest::newRow("typed zone 62") << utm << "1" << "2" << "62" << qint64(4) << outOfRange("62");
    // The message quotes the text without its surrounding blanks.
    QTest::newRow("typed zone 33.8N") << utm << "1" << "2" << " 33.8N " << qint64(4) << notAZone("33.8N");
    QTest::newRow("typed zone with S") << utm << "1" << "2" << "56S" << qint64(4)
                                       << "\"56S\" is not read as a UTM zone: S means the Southern Hemisphere to "
                                          "some and latitude band S (32 to 40 degrees north) to others. Write -56 for "
                                          "the Southern Hemisphere, 56 for the Northern." + choose;
    QTest::newRow("no typed zone") << utm << "1" << "2" << "" << qint64(4)
                                   << "No UTM zone was given. " + howToWrite + choose;
    // A number too large for any integer still gets the out-of-range message, which quotes all of
    // its digits.
    QTest::newRow("a huge typed zone") << utm << "1" << "2" << "99999999999999999999999" << qint64(4)
                                       << outOfRange("99999999999999999999999");
}

void ParsedFileTableTest::refusedChoices()
{
    QFETCH(LocationKind, kind);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(QString, typedZone);
    QFETCH(qint64, gridColumns);
    QFETCH(QString, message);
    ParsedFileTable::Choices choices;
    choices.kind = kind;
    choices.longitudeColumn = longitude.toStdString();
    choices.latitudeColumn = latitude.toStdString();
    // No row chooses a zone column, so a UTM row depends on its typed zone.
    choices.zoneColumn = "N/A";
    choices.typedZone = typedZone.toStdString();
    ParsedFileTable::Settings settings;
    // first is set to 99 so the test can see whether readChoices wrote into settings before
    // refusing. At least first must be left as it was.
    settings.first = 99;
    std::string problem;
    QVERIFY(!ParsedFileTable::readChoices(choices, gridColumns, settings, problem));
    QCOMPARE(QString::fromStdString(problem), message);
    QCOMPARE(settings.first, 99); // left alone
}

void ParsedFileTableTest::zoneCells_data()
{
    using PointRow::ZoneReading;
    QTest::addColumn<QString>("text");
    QTest::addColumn<ZoneReading>("reading");
    QTest::addColumn<qint64>("zone");
    const auto zone = ZoneReading::Zone;
    const auto refused = ZoneReading::NotAZone;
    QTest::newRow("a number") << "56" << zone << qint64(56);
    QTest::newRow("a minus sign: south") << "-56" << zone << qint64(-56);
    QTest::newRow("a plus sign") << "+33" << zone << qint64(33);
    QTest::newRow("blanks around") << " \t33\t " << zone << qint64(33);
    QTest::newRow("leading zeros") << "07" << zone << qint64(7);
    QTest::newRow("0, refused by the conversion") << "0" << zone << qint64(0);
    QTest::newRow("99, refused by the conversion") << "99" << zone << qint64(99);
    QTest::newRow("too large for an Integer") << "99999999999999999999" << zone
                                              << qint64(std::numeric_limits<std::int64_t>::max());
    QTest::newRow("N, hemisphere and band: north") << "33N" << zone << qint64(33);
    QTest::newRow("band P: north") << "33P" << zone << qint64(33);
    QTest::newRow("band T: north") << "33T" << zone << qint64(33);
    QTest::newRow("band X: north") << "33X" << zone << qint64(33);
    QTest::newRow("band C: south") << "56C" << zone << qint64(-56);
    QTest::newRow("band H: south") << "56H" << zone << qint64(-56);
    QTest::newRow("band M: south") << "56M" << zone << qint64(-56);
    QTest::newRow("a space before the letter") << "56 H" << zone << qint64(-56);
    QTest::newRow("lower case") << "56h" << zone << qint64(-56);
    QTest::newRow("S: either hemisphere") << "56S" << ZoneReading::LetterS << qint64(56);
    QTest::newRow("lower-case s") << "56 s" << ZoneReading::LetterS << qint64(56);
    QTest::newRow("I is no band") << "56I" << refused << qint64(0);
    QTest::newRow("O is no band") << "56O" << refused << qint64(0);
    QTest::newRow("A and B are polar") << "33A" << refused << qint64(0);
    QTest::newRow("Y and Z are polar") << "33Z" << refused << qint64(0);
    // A band letter already gives the hemisphere, so a minus sign beside one is refused.
    QTest::newRow("a sign and a letter") << "-56H" << refused << qint64(0);
    QTest::newRow("two letters") << "33NN" << refused << qint64(0);
    QTest::newRow("a letter first") << "N33" << refused << qint64(0);
    // Spreadsheets write a whole-number column as "33.0"; a decimal part is dropped, toward zero.
    QTest::newRow("a decimal part") << "33.0" << zone << qint64(33);
    QTest::newRow("a decimal part, south") << "-33.8" << zone << qint64(-33);
    // A decimal part is accepted only when no letter follows it.
    QTest::newRow("a decimal part and a letter") << "33.7N" << refused << qint64(0);
    QTest::newRow("an exponent") << "3e1" << refused << qint64(0);
    QTest::newRow("a word") << "x" << refused << qint64(0);
    QTest::newRow("empty") << "" << refused << qint64(0);
    QTest::newRow("a sign alone") << "-" << refused << qint64(0);
    // Only the ASCII minus sign counts; the Unicode minus before 56 makes the cell no zone.
    QTest::newRow("U+2212 minus") << "\u221256" << refused << qint64(0);
}

void ParsedFileTableTest::zoneCells()
{
    QFETCH(QString, text);
    QFETCH(PointRow::ZoneReading, reading);
    QFETCH(qint64, zone);
    const PointRow::ZoneCell cell = PointRow::readZoneCell(text.toStdString());
    QCOMPARE(cell.reading, reading);
    // The zone is compared only for readings that carry one. For NotAZone the test leaves the
    // value open.
    if (reading != PointRow::ZoneReading::NotAZone)
        QCOMPARE(cell.zone, zone);
}

// The header row keeps the grid's header cells and puts fixed headings in the three computed
// columns. These are Eastings, Northings and UTM Zone for a geographic file, and UTM Zone,
// Longitude and Latitude for a UTM file. The grid's height heading follows them.
void ParsedFileTableTest::headerRow_data()
{
    QTest::addColumn<LocationKind>("kind");
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("geographic") << LocationKind::Geographic
                                << QStringList{"1", "name", "lon", "lat", "Eastings", "Northings", "UTM Zone", "height"};
    QTest::newRow("UTM") << LocationKind::Utm
                         << QStringList{"1", "name", "lon", "lat", "UTM Zone", "Longitude", "Latitude", "height"};
}

void ParsedFileTableTest::headerRow()
{
    QFETCH(LocationKind, kind);
    QFETCH(QStringList, cells);
    ParsedFileTable::Settings settings = geographic(2, 3);
    settings.kind = kind;
    settings.typedZone = 33;
    // 5 is the grid's column count, matching the five header cells.
    ParsedFileTable::RowBuilder rows(settings, 5, PointRow::OwnZone);
    const Cells header{"1", "name", "lon", "lat", "height"};
    QCOMPARE(toList(rows.headerRow(header)), cells);
}

void ParsedFileTableTest::geographicRow_data()
{
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("referenceZone"); // negative: southern false northing
    // These zones fit the UTM numbering: (151.2 + 180) / 6 = 55.2, rounded down to 55, plus 1
    // gives 56, made negative because the latitude is south. 0 and 3 degrees east both fall in
    // zone 31. The sign follows the latitude alone, so a millionth of a degree south gives -31.
    QTest::newRow("Sydney, south") << "151.2" << "-33.9" << "-56" << -56;
    QTest::newRow("New York") << "-74" << "40.7" << "18" << 18;
    QTest::newRow("on the equator, positive") << "0" << "0" << "31" << 31;
    QTest::newRow("just south of the equator") << "3" << "-0.000001" << "-31" << -31;
}

void ParsedFileTableTest::geographicRow()
{
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(QString, zone);
    QFETCH(int, referenceZone);
    ParsedFileTable::RowBuilder rows(geographic(2, 3), 5, PointRow::OwnZone);
    const Cells grid{"7", "Station", longitude.toStdString(), latitude.toStdString(), "20.5"};
    QVERIFY(rows.hasCoordinates(grid));
    // dataRow is given the table's row number, 4, which replaces the grid's "7" in the first cell.
    const auto cells = rows.dataRow(grid, 4);
    // There are eight cells: the five grid cells, plus the three computed cells placed after the
    // latitude.
    QCOMPARE(cells.size(), 8u);
    QCOMPARE(toList(cells.first(4)), (QStringList{"4", "Station", longitude, latitude}));
    QCOMPARE(QString::fromStdString(std::string(cells[6])), zone);
    QCOMPARE(QString::fromStdString(std::string(cells[7])), "20.5");
    const auto expected = reference::forward(longitude.toDouble(), latitude.toDouble(), referenceZone);
    // The easting and northing must agree with GeographicLib's to within 2 millimetres.
    QVERIFY(std::abs(number(cells, 4) - expected.easting) < 0.002);
    QVERIFY(std::abs(number(cells, 5) - expected.northing) < 0.002);
}

// In the rows with a zone column, typed zone 12 is set but unused, because every expected zone
// comes from the cell. The zone cell is shown as written, so "56H" stays "56H" even though it
// reads as -56.
void ParsedFileTableTest::utmRow_data()
{
    QTest::addColumn<qint64>("zoneColumn");
    QTest::addColumn<qint64>("typedZone");
    QTest::addColumn<QString>("zoneCell");
    QTest::addColumn<QString>("shownZone");
    QTest::addColumn<int>("zone");
    QTest::newRow("typed southern zone") << qint64(NoColumn) << qint64(-33) << "" << "-33" << -33;
    QTest::newRow("typed northern zone") << qint64(NoColumn) << qint64(33) << "" << "33" << 33;
    QTest::newRow("zone column, south") << qint64(1) << qint64(0) << "-56" << "-56" << -56;
    QTest::newRow("zone column, southern band, shown as given") << qint64(1) << qint64(12) << "56H" << "56H" << -56;
    QTest::newRow("zone column, hemisphere letter") << qint64(1) << qint64(12) << "18N" << "18N" << 18;
}

// Grid: row number, zone, easting, northing.
void ParsedFileTableTest::utmRow()
{
    QFETCH(qint64, zoneColumn);
    QFETCH(qint64, typedZone);
    QFETCH(QString, zoneCell);
    QFETCH(QString, shownZone);
    QFETCH(int, zone);
    // The easting lies 12,345.678 m east of the central meridian. The northing is 6,200,000 m for
    // a southern zone and 4,500,000 m for a northern one. The reference then gives the expected
    // longitude and latitude for that grid point.
    const reference::Grid point{500000.0 + 12345.678, zone < 0 ? 6200000.0 : 4500000.0};
    const auto expected = reference::reverse(point.easting, point.northing, zone);
    // There are four grid columns: row number, zone, easting and northing.
    ParsedFileTable::RowBuilder rows(utm(2, 3, zoneColumn, typedZone), 4, PointRow::OwnZone);
    const Cells grid{"2", zoneCell.toStdString(), platform::Str(point.easting), platform::Str(point.northing)};
    const auto cells = rows.dataRow(grid, 1);
    // There are seven cells: the four grid cells, plus the computed zone, longitude and latitude
    // after the northing.
    QCOMPARE(cells.size(), 7u);
    QCOMPARE(toList(cells.first(2)), (QStringList{"1", zoneCell}));
    QCOMPARE(platform::Val(cells[2]), point.easting);
    QCOMPARE(QString::fromStdString(std::string(cells[4])), shownZone);
    // The longitude and latitude must match the reference to within 1e-7 degrees.
    QVERIFY(std::abs(number(cells, 5) - expected.longitude) < 1e-7);
    QVERIFY(std::abs(number(cells, 6) - expected.latitude) < 1e-7);
}

// Zone 33 converts. Zone 0 reads as a number but is refused by the conversion: the zone cell shows
// "0", the longitude and latitude stay empty, and the conversion sends two messages, which the log
// catches.
void ParsedFileTableTest::rejectedZoneHoldsNoPoint()
{
    MessageLog log;
    ParsedFileTable::RowBuilder rows(utm(2, 3, 1), 4, PointRow::OwnZone);
    const auto good = rows.dataRow(Cells{"1", "33", "500000", "4500000"}, 0);
    // A latitude above 14 degrees only checks that a point came out north of the equator.
    QVERIFY(platform::Val(good[5]) > 14);
    QVERIFY(log.shown.isEmpty());
    const Cells zoneZero{"2", "0", "500000", "4500000"};
    const auto bad = rows.dataRow(zoneZero, 1);
    QCOMPARE(toList(bad.subspan(4)), (QStringList{"0", "", ""}));
    QCOMPARE(log.shown, (QStringList{"Invalid grid zone format", "Unable to translate UTM to LL"}));
}

void ParsedFileTableTest::fixedZoneModeUsesTheFixedZone()
{
    // fixedAt(33) converts every row in zone 33, whatever its longitude. The grid is row number,
    // longitude and latitude, so the computed easting, northing and zone sit at cells 3, 4 and 5.
    ParsedFileTable::RowBuilder rows(geographic(1, 2), 3, PointRow::UtmZone::fixedAt(33));
    // 10 E lies in zone 32; the fixed zone is 33, and south of the equator the zone shows signed.
    const auto cells = rows.dataRow(Cells{"1", "10", "-5"}, 0);
    QCOMPARE(QString::fromStdString(std::string(cells[5])), "-33");
    const auto expected = reference::forward(10, -5, -33);
    QVERIFY(std::abs(number(cells, 3) - expected.easting) < 0.01);
    QVERIFY(std::abs(number(cells, 4) - expected.northing) < 0.01);
    // 45 degrees from zone 33's meridian (15 E), beyond the series' reach.
    const auto far = rows.dataRow(Cells{"2", "60", "10"}, 1);
    // All three computed cells stay empty. The closing message names table row 1, the number that
    // was passed to dataRow.
    QCOMPARE(toList(far.subspan(3)), (QStringList{"", "", ""}));
    QCOMPARE(QString::fromStdString(rows.closingMessage()),
             "1 row was not converted (row 1 of the table); its computed cells are empty.\n\nRow 1 has the longitude "
             "\"60\", which lies more than 30 degrees of longitude from the central meridian of the fixed zone 33, "
             "where UTM gives no grid coordinates.");
}

void ParsedFileTableTest::rowsWithoutCoordinates()
{
    // The longitude is in grid column 1 and the latitude in column 3, so column 2 plays no part.
    ParsedFileTable::RowBuilder rows(geographic(1, 3), 4, PointRow::OwnZone);
    QVERIFY(!rows.hasCoordinates(Cells{"1", "", "x", "2"}));
    QVERIFY(!rows.hasCoordinates(Cells{"1", "2", "x", ""}));
    QVERIFY(!rows.hasCoordinates(Cells{"1", "2"})); // cut short
    // An empty cell outside the coordinate columns does not matter.
    QVERIFY(rows.hasCoordinates(Cells{"1", "2", "", "3"}));
}

// Each row list is fed through the builder by closingMessage below, and the message is empty when
// every row converts. Reasons are given with one example for each kind. When more than five rows
// fail, five row numbers are named, followed by a count of the rest.
void ParsedFileTableTest::closingMessage_data()
{
    QTest::addColumn<LocationKind>("kind");
    QTest::addColumn<QStringList>("rows"); // grid rows from column 1: longitude|latitude, or zone|easting|northing
    QTest::addColumn<QString>("message");
    const auto geo = LocationKind::Geographic;
    const auto utm = LocationKind::Utm;
    const QString noNumber = "a longitude and a latitude are each one number written with a decimal point, such as "
                             "-121.7603 (no degree signs, letters or decimal commas).";
    const QString howToWrite = "Write a zone as a whole number from 1 to 61, with a minus sign (-) for the Southern "
                               "Hemisphere, or the number followed by its latitude band letter C to X (56H).";

    QTest::newRow("every row converted") << geo << QStringList{"-74|40.7", "151.2|-33.9"} << "";
    QTest::newRow("no row at all") << geo << QStringList{}
                                   << "No row was converted: no checked row from the first row with data on has both "
                                      "a longitude and a latitude. Check the first row with data and the columns "
                                      "assigned under \"Assign Columns\".";
    // The second row fails on its longitude, while the others still convert; the table numbers the
    // rows 1 to 3.
    QTest::newRow("one row without a point")
        << geo << QStringList{"-74|40.7", "n/a|40.7", "151.2|-33.9"}
        << "1 row was not converted (row 2 of the table); its computed cells are empty.\n\nRow 2 has \"n/a\" as its "
           "longitude: " + noNumber;
    // Of the seven rows, only "1|2" converts. The other six fail, so rows 1 to 5 are named with "1
    // more" standing for row 7, and the single example is row 1's decimal comma.
    QTest::newRow("cells that are not wholly a number, more than five")
        << geo
        << QStringList{"-74|40,7", "151.2E|33.9S", "-74|n/a", "74°00'W|40.7", "\u221274|40.7", "1|2", "-74|40.7.1"}
        << "6 rows were not converted (rows 1, 2, 3, 4, 5 and 1 more of the table); their computed cells are empty.\n\n"
           "Row 1 has \"40,7\" as its latitude: " + noNumber;
    QTest::newRow("no row converted") << geo << QStringList{"lon|lat", "x|y"}
                                      << "No row was converted: rows 1 and 2 of the table hold no point, and their "
                                         "computed cells are empty.\n\nRow 1 has \"lon\" as its longitude: " + noNumber;
    // Row 1 converts, and rows 2 to 7 fail. The message shows the easting reason first, then one
    // example for each zone reason, so row 4's "x" and row 6's empty zone cell get no example of
    // their own.
    QTest::newRow("zones refused, one example each")
        << utm
        << QStringList{"56H|334368.6|6247443.2", "56S|334368.6|6247443.2", "33.7N|500000|4500000", "x|500000|4500000",
                       "0|500000|4500000", "|500000|4500000", "33|n/a|4500000"}
        << "6 rows were not converted (rows 2, 3, 4, 5, 6 and 1 more of the table); their computed cells are empty.\n\n"
           "Row 7 has \"n/a\" as its easting: an easting and a northing are each one number written with a decimal "
           "point, such as 583960.5 (no degree signs, letters or decimal commas).\n\n"
           "Row 2: \"56S\" is not read as a UTM zone: S means the Southern Hemisphere to some and latitude band S "
           "(32 to 40 degrees north) to others. Write -56 for the Southern Hemisphere, 56 for the Northern.\n\n"
           "Row 3: \"33.7N\" is not a UTM zone. " + howToWrite + "\n\n"
           "Row 5: \"0\" is not a UTM zone: zones run from 1 to 61.";
    // A row with one coordinate cell empty is left out but named, by its line; one with neither (a
    // blank line, a note) goes without a word.
    const QString leftOut = "left out because its longitude or latitude cell is empty (line 3 of the file).";
    QTest::newRow("a row left out, every other converted")
        << geo << QStringList{"-74|40.7", "151.2|", "|", "10|50"} << "1 row was " + leftOut;
    // A note under the data, cut at commas, fills the first column only: it was never a point.
    QTest::newRow("a note under the data") << geo << QStringList{"-74|40.7", "Exported 2 points|", "|n/a"} << "";
    QTest::newRow("rows left out, none converted")
        << geo << QStringList{"n/a|40.7", "|40.7", "-74|"}
        << "No row was converted: row 1 of the table holds no point, and its computed cells are empty.\n\nRow 1 has "
           "\"n/a\" as its longitude: " + noNumber + "\n\n2 rows were left out because their longitude or latitude "
           "cell is empty (lines 3 and 4 of the file).";
    QTest::newRow("no row with both coordinates, one left out")
        << geo << QStringList{"", "|40.7"}
        << "No row was converted: no checked row from the first row with data on has both a longitude and a "
           "latitude. Check the first row with data and the columns assigned under \"Assign Columns\".\n\n1 row was "
           + leftOut;
    // -90 lies exactly at the pole and converts; 91 and -90.5 do not, and only row 1 is given as
    // the example.
    QTest::newRow("a latitude beyond the pole")
        << geo << QStringList{"10|91", "10|-90", "10|-90.5"}
        << "2 rows were not converted (rows 1 and 3 of the table); their computed cells are empty.\n\nRow 1 has the "
           "latitude \"91\", which lies beyond the pole.";
    // A northing of 20,000,000 m in zone 33 names no place. An easting of 3,500,000 m lies
    // 3,000,000 m from the central meridian's 500,000 m, which is too far. The third row converts.
    QTest::newRow("grid coordinates of no place, or far from the zone")
        << utm << QStringList{"33|500000|20000000", "33|3500000|4500000", "33|500000|4500000"}
        << "2 rows were not converted (rows 1 and 2 of the table); their computed cells are empty.\n\nRow 1 has the "
           "easting \"500000\" and the northing \"20000000\", which in zone \"33\" give no place on the Earth.\n\n"
           "Row 2 has the easting \"3500000\" and the northing \"4500000\", which in zone \"33\" would lie more "
           "than 30 degrees of longitude from the zone's central meridian, where UTM gives no grid coordinates.";
}

// Rows numbered 1, 2, 3... as the table numbers them after a header row, on lines 2, 3, 4... of
// the file; rows without a point keep their texts and get empty computed cells, and rows without
// both coordinates are left out.
void ParsedFileTableTest::closingMessage()
{
    QFETCH(LocationKind, kind);
    QFETCH(QStringList, rows);
    QFETCH(QString, message);
    MessageLog log; // the conversion's own messages for zone 0
    const bool geographicInput = kind == LocationKind::Geographic;
    // Geographic rows have 3 grid columns: the "9" and the two coordinates. UTM rows have 4, with
    // the zone in column 1.
    ParsedFileTable::RowBuilder builder(geographicInput ? geographic(1, 2) : utm(2, 3, 1), geographicInput ? 3 : 4,
                                        PointRow::OwnZone);
    std::int64_t number = 0;
    std::int64_t line = 1;
    for (const QString& row : rows) {
        // Every grid row starts with "9" in column 0, so the data cells begin at column 1. The
        // message must show the table's own numbering, not this "9".
        Cells grid{"9"};
        for (const QString& cell : row.split('|'))
            grid.push_back(cell.toStdString());
        ++line;
        if (!builder.hasCoordinates(grid)) {
            builder.leftOut(grid, line);
            continue;
        }
        // Only rows that reach dataRow get a table number, counted from 1.
        const auto cells = builder.dataRow(grid, ++number);
        // For geographic input, the computed easting, northing and zone are cells 3 to 5. For UTM
        // input only the longitude and latitude, cells 5 and 6, are checked, because cell 4 shows
        // the zone even for a row that fails, as the zone-0 test shows.
        const auto computed = cells.subspan(geographicInput ? 3 : 5, geographicInput ? 3 : 2);
        const auto empty = [](std::string_view cell) { return cell.empty(); };
        // A row converts wholly or not at all: its computed cells are either all filled or all
        // empty.
        QVERIFY(std::all_of(computed.begin(), computed.end(), empty)
                || std::none_of(computed.begin(), computed.end(), empty));
    }
    QCOMPARE(QString::fromStdString(builder.closingMessage()), message);
}

// FieldLimit sets the most fields a row is cut into. A header line with enough fields decides the
// limit alone; otherwise the field count most data rows share decides it, and a tie goes to the
// smaller count. Counts below 3 are too short to reach the latitude column and are not counted.
// With no rows there is no limit.
void ParsedFileTableTest::fieldLimit_data()
{
    QTest::addColumn<qint64>("header");        // the header line's fields, -1 for no header row
    QTest::addColumn<QList<qint64>>("rows");   // the data rows' fields
    QTest::addColumn<qint64>("limit");         // -1: none
    QTest::addColumn<bool>("fromHeader");
    // The coordinates in columns 2 and 3.
    QTest::newRow("the header line's") << qint64(3) << QList<qint64>{4, 4, 3} << qint64(3) << true;
    QTest::newRow("no header line: most rows'") << qint64(-1) << QList<qint64>{4, 3, 3, 4, 3} << qint64(3) << false;
    // 4 and 3 each occur once, so the smaller count, 3, wins.
    QTest::newRow("a tie goes to the fewer fields") << qint64(-1) << QList<qint64>{4, 3} << qint64(3) << false;
    QTest::newRow("a title line short of the coordinates is no header")
        << qint64(1) << QList<qint64>{3, 3, 4} << qint64(3) << false;
    // Only the last row, with 3 fields, reaches the latitude column, so that row alone decides.
    QTest::newRow("notes short of the coordinates have no say")
        << qint64(-1) << QList<qint64>{1, 1, 2, 1, 3} << qint64(3) << false;
    QTest::newRow("no rows") << qint64(-1) << QList<qint64>{} << qint64(-1) << false;
}

void ParsedFileTableTest::fieldLimit()
{
    QFETCH(qint64, header);
    QFETCH(QList<qint64>, rows);
    QFETCH(qint64, limit);
    QFETCH(bool, fromHeader);
    // The header line's count is given before any data row's count.
    ParsedFileTable::FieldLimit fields(geographic(2, 3));
    if (header >= 0)
        fields.header(header);
    for (const qint64 row : rows)
        fields.row(row);
    // A limit of -1 in the data stands for no limit, which limit() reports as the largest int64.
    QCOMPARE(fields.limit(), limit < 0 ? std::numeric_limits<std::int64_t>::max() : limit);
    QCOMPARE(fields.fromHeader(), fromHeader);
}

// Runs with a QCoreApplication only, so no window is made.
QTEST_GUILESS_MAIN(ParsedFileTableTest)
#include "tst_parsedfiletable.moc"

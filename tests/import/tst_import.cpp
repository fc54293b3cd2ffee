// File > Import Data Table through the main window: the chooser, the Parse Text File window and
// its grid, the window resized, the Okay that builds the parsed-file table and the one message
// that names the rows without a point, Cancel and the close box, files as spreadsheets and GIS
// programs write them, files that are odd or cannot be read, and the Save commands on an imported
// table.

#include "../TestApp.h"
#include "../pointfiles/FileSteps.h"
#include "import/ParseTextFileWindow.h"
#include "platform/Graphics.h"
#include "text/Text.h"

#include "platform/FileType.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <functional>

namespace testing = platform::testing;

namespace {

// The full name of the Parse Text File window, matched against every open window and against the
// window each queued modal script is handed.
constexpr char kWindowName[] = "ParseTextFileWindow.ParseTextFileWindow";

using Script = std::function<void(ParseTextFileWindow&)>;

// The messages captured by the test seam, in the order they were shown, as a QStringList so that
// QCOMPARE can print the difference.
QStringList messagesShown()
{
    QStringList shown;
    for (const std::string& message : testing::messages())
        shown << QString::fromStdString(message);
    return shown;
}

// cleanup uses this to require that every test leaves the import window closed.
bool importWindowOpen()
{
    for (const platform::Window* window : platform::openWindows())
        if (window->FullName() == kWindowName)
            return true;
    return false;
}

// A pop-up's items in list order, as the user sees them.
QStringList popupItems(const platform::PopupMenu& popup)
{
    QStringList items;
    for (int i = 0; i < popup.ListCount(); ++i)
        items << QString::fromStdString(popup.List(i));
    return items;
}

// Selects an item by its text, as the user sees the column numbers, so the test rows can name
// columns by those texts; an item that is missing fails the test and leaves the pop-up as it was.
void choose(platform::PopupMenu& popup, const QString& item)
{
    // indexOf gives -1 when the text is missing, which the check below turns into a failure with
    // the item named.
    const int index = static_cast<int>(popupItems(popup).indexOf(item));
    QVERIFY2(index >= 0, qPrintable("no item " + item));
    popup.SetListIndex(index);
}

// Picks the location kind as the user does, so that the window's Change handler runs.
void chooseLocations(ParseTextFileWindow& window, int kind)
{
    // Only the index is set here; the call below runs the Change handler explicitly so that the
    // labels and the UTM controls follow, as they do for a user.
    window.PopupMenu1().SetListIndex(kind);
    window.PopupMenu1_Change(window.PopupMenu1());
}

// Every column of one row, column 0 (the row number or check box) included.
QStringList rowOf(const platform::Listbox& listbox, std::int64_t row)
{
    QStringList cells;
    for (std::int64_t column = 0; column < listbox.ColumnCount(); ++column)
        cells << QString::fromStdString(listbox.Cell(row, column));
    return cells;
}

// One column down every row, the table's header row included.
QStringList columnOf(const platform::Listbox& listbox, std::int64_t column)
{
    QStringList cells;
    for (std::int64_t row = 0; row < listbox.ListCount(); ++row)
        cells << QString::fromStdString(listbox.Cell(row, column));
    return cells;
}

QStringList headings(const platform::Listbox& listbox)
{
    QStringList texts;
    for (std::int64_t column = 0; column < listbox.ColumnCount(); ++column)
        texts << QString::fromStdString(listbox.Heading(column));
    return texts;
}

// A copy of the main window's locColumns, which the tests expect in the order row, longitude,
// latitude, easting, northing, zone: {0, 2, 3, 4, 5, 6} for a file whose longitude is its second
// field.
QList<qint64> locColumns()
{
    const auto& loc = Window1::instance().locColumns;
    return QList<qint64>(loc.begin(), loc.end());
}

// The parsed-file table the import fills, not the main data table (Listbox1).
platform::Listbox& table() { return Window1::instance().Listbox2(); }

// A cell read as a number through the same parser the program uses.
double cellValue(std::int64_t row, std::int64_t column) { return platform::Val(table().Cell(row, column)); }

// Okay with the coordinate pop-ups on these columns.
Script okayWith(const QString& longitude, const QString& latitude, const QString& firstRow = "2")
{
    // Captures by value so that the column texts outlive the call that built the script, which
    // runs later inside the modal window.
    return [=](ParseTextFileWindow& window) {
        choose(window.PopupMenu2(), longitude);
        choose(window.PopupMenu3(), latitude);
        // The first row with data, as text, exactly as the user would type it; "2" leaves the
        // file's first line as the header row.
        window.TextField1().SetText(firstRow.toStdString());
        // Okay: the window either builds the table and closes, or reports a message and stays
        // open.
        window.PushButton1().Push();
    };
}

// Three named points with a height: San Francisco in zone 10, Sydney in zone -56 and Quito, just
// south of the equator, in zone -17.
const QByteArray kNamedPoints = "name,lon,lat,height\n"
                                "San Francisco,-122.5,37.8,16\n"
                                "Sydney,151.2,-33.9,3\n"
                                "Quito,-78.5,-0.2,2850\n";

} // namespace

// Drives File > Import Data Table through the test seam: each import queues the chooser's answer
// and a script that plays the user in the modal window, then runs the menu handler that consumes
// both.
class ImportTest : public QObject {
    Q_OBJECT

private slots:
    // A fresh main window for each test, so that the table, hasHeaderLine and the tab left by an
    // earlier test do not carry over.
    void init();
    void cleanup();

    void cancelledChooserCreatesNoWindow();
    void chooserListsColumnFilesTogether();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void windowAsDesigned();
    void gridOfACommaFile();
    void rowNumbersCountEveryLine();
    void columnLimit_data();
    void columnLimit();
    void locationKindRelabels();
    void locationPopupShowsItsWholeText();
    void resizedWindowKeepsColumnsChoosable_data();
    void resizedWindowKeepsColumnsChoosable();
    void gridStripes();
    void importsANamedCommaFile();
    void firstRowWithData_data();
    void firstRowWithData();
    void uncheckedAndEmptyRowsLeftOut();
    void utmInput_data();
    void utmInput();
    void emptyFile();
    void emptyGridWithFirstRowTwo();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void nextImportStartsFresh();
    void columnChoicesTheLayoutCannotHold();
    void refusedChoicesKeepTheWindow_data();
    void refusedChoicesKeepTheWindow();
    void rejectedZoneColumnCells();
    void oddFiles_data();
    void oddFiles();
    void savesTheImportedTable_data();
    void savesTheImportedTable();
    void spreadsheetFile();
    void quotedLineBreaks();
    void separatorOfMostLines_data();
    void separatorOfMostLines();
    void zoneLetters();
    void fileNotSplit_data();
    void fileNotSplit();
    void rowsThatAreNotPoints_data();
    void rowsThatAreNotPoints();
    void longCellInAMessage_data();
    void longCellInAMessage();
    void saveWiderThanTheImportReads_data();
    void saveWiderThanTheImportReads();

private:
    // Writes the contents under `name` in the temporary folder and returns the path; a later write
    // of the same name replaces the file.
    QString write(const QByteArray& contents, const QString& name = "points.csv");
    // Chooses `contents` as a file to import; `script` plays the user in the import window.
    bool import(const QByteArray& contents, Script script, const QString& name = "points.csv");

    // One temporary folder for the whole test object, deleted with it.
    QTemporaryDir dir_;
};

void ImportTest::init()
{
    testapp::freshMainWindow();
    QVERIFY(dir_.isValid());
}

void ImportTest::cleanup()
{
    // Every queued chooser answer and modal script must have been used: a script queued for a
    // window that never opened fails here.
    QVERIFY(testing::queuesEmpty());
    // Every test must leave the import window closed, whether Okay or Cancel ended it.
    QVERIFY(!importWindowOpen());
}

QString ImportTest::write(const QByteArray& contents, const QString& name)
{
    const QString path = dir_.filePath(name);
    // Without the file no test step can run, so the whole run stops rather than a single check
    // failing.
    if (!reference::writeFile(path, contents))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The order matters: the chooser answer and the modal script are queued before the menu handler
// runs, and it takes them in that order.
bool ImportTest::import(const QByteArray& contents, Script script, const QString& name)
{
    testing::queueChooser(write(contents, name).toStdString());
    testing::queueModal([script](platform::Window& window) {
        // QCOMPARE returns from the lambda when the names differ, so the cast below is only
        // reached for the import window.
        QCOMPARE(window.FullName(), kWindowName);
        script(static_cast<ParseTextFileWindow&>(window));
    });
    // Returns what the menu handler returns; the tests treat true as the import having run, even
    // when it ended in a message.
    return Window1::instance().RunMenuHandler("FileImportDataTable");
}

void ImportTest::cancelledChooserCreatesNoWindow()
{
    // An empty path is the chooser being cancelled: the handler returns false and nothing opens or
    // changes.
    testing::queueChooser("");
    QVERIFY(!Window1::instance().RunMenuHandler("FileImportDataTable"));
    QVERIFY(!importWindowOpen());
    QCOMPARE(table().ListCount(), 0);
    QVERIFY(messagesShown().isEmpty());
}

// Asked with no answer queued, the seam names the chooser call, and with it the file type whose
// filter the chooser shows first.
void ImportTest::chooserListsColumnFilesTogether()
{
    std::string asked;
    // With no answer queued, the seam calls this handler with a description of the call it could
    // not answer, which then holds the GetOpenFolderItem call and its file type argument.
    testing::setFailureHandler([&](const std::string& what) { asked = what; });
    const bool imported = Window1::instance().RunMenuHandler("FileImportDataTable");
    testing::setFailureHandler(nullptr);
    QVERIFY(!imported);
    // Pulls the quoted file type name out of the GetOpenFolderItem(...) call the seam describes.
    const QRegularExpressionMatch call =
        QRegularExpression(R"re(GetOpenFolderItem\("([^"]*)"\))re").match(QString::fromStdString(asked));
    QVERIFY2(call.hasMatch(), asked.c_str());
    // The filter string the chooser is built from; its sections are separated by ";;".
    const QString filter = QString::fromStdString(platform::ChooserFilter(call.captured(1).toStdString()));
    const QString shownFirst = filter.section(";;", 0, 0);
    // Column files of every kind share the first filter, so the user can see them all without
    // switching.
    for (const char* pattern : {"*.csv", "*.tsv", "*.txt"})
        QVERIFY2(shownFirst.contains(pattern), qPrintable(filter));
    QVERIFY(filter.endsWith(";;All files (*)"));
}

void ImportTest::unreadableFileIsReported_data()
{
    // A null array leaves the file unwritten, so its path names a file that does not exist.
    QTest::addColumn<QByteArray>("contents"); // written to the file unless null
    QTest::addColumn<QString>("message");     // after the file's name
    QTest::newRow("missing file") << QByteArray() << "could not be read: No such file or directory";
    // Its every other byte 0, nothing in it reads as a number: the message says why.
    const QString unicode = "lon,lat\n151.2,-33.9\n";
    // The two bytes of each UTF-16 unit written with no mark in front, so that half of the bytes
    // are 0.
    QTest::newRow("UTF-16 without its byte-order mark")
        << QByteArray(reinterpret_cast<const char*>(unicode.utf16()), unicode.size() * 2)
        << "looks like UTF-16 text without its byte-order mark (every other byte is 0), which Gridwell cannot read. "
           "Save it as UTF-8, or as UTF-16 with its byte-order mark (a spreadsheet's \"Unicode text\"), then import "
           "it again.";
}

void ImportTest::unreadableFileIsReported()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, message);
    // The missing-file row uses a name that is never written; the other row is written under its
    // own name.
    const QString path = contents.isNull() ? dir_.filePath("gone.csv") : write(contents, "unicode.csv");
    testing::queueChooser(path.toStdString());
    // The handler still returns true: the import ran, and it ended at the message.
    QVERIFY(Window1::instance().RunMenuHandler("FileImportDataTable"));
    QVERIFY(!importWindowOpen()); // no modal script was queued: the window was never shown
    // The message names the file by its path in the platform's own separators, followed by the
    // reason.
    QCOMPARE(messagesShown(), QStringList{"The file \"" + QDir::toNativeSeparators(path) + "\" " + message});
    // The main window stays on its first tab because no table was built.
    QCOMPARE(Window1::instance().TabPanel1().Value(), 0);
}

void ImportTest::windowAsDesigned()
{
    QVERIFY(import(kNamedPoints, [](ParseTextFileWindow& window) {
        QCOMPARE(window.Title(), "Parse Text File");
        QCOMPARE(window.DesignWidth(), 616);
        QCOMPARE(window.DesignHeight(), 395);
        QVERIFY(window.Resizable());
        QVERIFY(window.IsModalKind());
        QVERIFY(window.HasCloseButton());
        QVERIFY(!window.HasMaximizeButton());

        QStringList names;
        for (const platform::Control* control : window.Controls())
            names << QString::fromStdString(control->Name());
        // The controls in the order the window creates them.
        QCOMPARE(names, (QStringList{"Label1", "PushButton1", "PushButton2", "Listbox1", "Label3", "TextField1",
                                     "GroupBox1", "PopupMenu3", "PopupMenu2", "Label5", "Label4", "PopupMenu7",
                                     "Label9", "TextField2", "Label11", "PopupMenu1", "Label10"}));
        QCOMPARE(window.PushButton1().Caption(), "Okay");
        QVERIFY(window.PushButton1().Default());
        QCOMPARE(window.PushButton2().Caption(), "Cancel");
        QVERIFY(window.PushButton2().Cancel());
        QCOMPARE(window.GroupBox1().Caption(), "Assign Columns");
        QCOMPARE(window.Label4().Text(), "Longitude:");
        QCOMPARE(window.Label5().Text(), "Latitude:");
        QCOMPARE(window.Label3().Text(), "First row with data:");
        QCOMPARE(window.Label10().Text(), "Locations in this file are");
        QCOMPARE(popupItems(window.PopupMenu1()), (QStringList{"Latitude & Longitude", "UTM"}));
        QCOMPARE(window.PopupMenu1().ListIndex(), 0);
        // The UTM controls exist from the start but stay hidden until the location kind is set to
        // UTM.
        for (const platform::Control* hidden :
             std::initializer_list<const platform::Control*>{&window.Label9(), &window.PopupMenu7(),
                                                              &window.TextField2(), &window.Label11()})
            QVERIFY(!hidden->Visible());
        QCOMPARE(window.TextField2().CueText(), "enter UTM zone");
        QCOMPARE(window.Listbox1().Heading(0), "Row #");
        QCOMPARE(window.Listbox1().ColumnType(0), platform::Listbox::TypeCheckbox);
        // Each grid row has a check box in column 0; the Okay leaves unchecked rows out.
        QCOMPARE(window.Listbox1().SelectionType(), 1);
        // The first row with data, selected so that typing replaces it.
        QCOMPARE(window.TextField1().Text(), "2");
        // The first row is selected, so whatever the user types replaces it.
        QCOMPARE(window.TextField1().SelectedText(), "2");
        // Cancel closes the window, so that cleanup finds it closed.
        window.PushButton2().Push();
    }));
}

// A header of two words and two numbers a line, all cut at commas.
void ImportTest::gridOfACommaFile()
{
    QVERIFY(import("lon,lat\n-122.5,37.8\n151.2,-33.9\n", [](ParseTextFileWindow& window) {
        const platform::Listbox& grid = window.Listbox1();
        // nFields counts the row number column as well: 2 fields in the file and 1 row number
        // column make 3.
        QCOMPARE(window.nFields, 3);
        QCOMPARE(grid.ColumnCount(), 3);
        QCOMPARE(grid.ListCount(), 3);
        QCOMPARE(rowOf(grid, 0), (QStringList{"1", "lon", "lat"}));
        QCOMPARE(rowOf(grid, 1), (QStringList{"2", "-122.5", "37.8"}));
        // Every grid row, the header included, starts checked (state 1).
        for (std::int64_t row = 0; row < 3; ++row)
            QCOMPARE(grid.CellState(row, 0), 1);
        for (std::int64_t column = 0; column < 3; ++column)
            QCOMPARE(grid.HeaderType(column), 1);
        // The coordinate pop-ups offer the file's fields numbered from 1, without the row number
        // column; the zone pop-up puts N/A before them.
        QCOMPARE(popupItems(window.PopupMenu2()), (QStringList{"1", "2"}));
        QCOMPARE(popupItems(window.PopupMenu3()), (QStringList{"1", "2"}));
        QCOMPARE(popupItems(window.PopupMenu7()), (QStringList{"N/A", "1", "2"}));
        // Laid out "lon, lat": nothing more to choose.
        QCOMPARE(window.PopupMenu2().Text(), "1");
        QCOMPARE(window.PopupMenu3().Text(), "2");
        QCOMPARE(window.PopupMenu7().Text(), "N/A");
        // The window keeps the parsed file (ff) for the Okay to build from.
        QVERIFY(window.ff.has_value());
        window.PushButton1().Push();
    }));
    // The header row and both points.
    QCOMPARE(table().ListCount(), 3);
    // Sydney's zone in column 5: floor((151.2 + 180) / 6) + 1 = 56, negated for the southern
    // hemisphere.
    QCOMPARE(table().Cell(2, 5), "-56");
}

void ImportTest::rowNumbersCountEveryLine()
{
    // A title line, an empty line and one data line: every line gets its own row and number, the
    // empty one included.
    QVERIFY(import("Survey 2024\n\n1.5,2.5\n", [](ParseTextFileWindow& window) {
        const platform::Listbox& grid = window.Listbox1();
        QCOMPARE(columnOf(grid, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(rowOf(grid, 0), (QStringList{"1", "Survey 2024", ""}));
        QCOMPARE(rowOf(grid, 1), (QStringList{"2", "", ""}));
        // An empty line is a row like any other and starts checked.
        QCOMPARE(grid.CellState(1, 0), 1);
        QCOMPARE(rowOf(grid, 2), (QStringList{"3", "1.5", "2.5"}));
        window.PushButton2().Push();
    }));
}

void ImportTest::columnLimit_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<QStringList>("messages");
    // Shown when a line holds more than 60 fields; only the first 60 can be assigned.
    const QStringList tooMany{
        "Your text file has > 60 columns of data. You will only be able to import data from the first 60 columns."};
    QTest::newRow("60 fields") << 60 << QStringList{};
    QTest::newRow("61 fields") << 61 << tooMany;
    // However many fields there are past the limit, the message is shown only once.
    QTest::newRow("10,000 fields, one message") << 10000 << tooMany;
}

void ImportTest::columnLimit()
{
    QFETCH(int, fields);
    QFETCH(QStringList, messages);
    QByteArray line;
    // A line "1,2,...,n", so that each cell holds its own column number.
    for (int i = 1; i <= fields; ++i)
        line += (i > 1 ? "," : "") + QByteArray::number(i);
    QVERIFY(import(line + "\n" + line + "\n1,2\n", [](ParseTextFileWindow& window) {
        const platform::Listbox& grid = window.Listbox1();
        // 60 data columns plus the row number column: fields past the 60th are dropped.
        QCOMPARE(grid.ColumnCount(), 61);
        QCOMPARE(window.PopupMenu2().ListCount(), 60);
        QCOMPARE(window.PopupMenu2().List(59), "60");
        // N/A and the 60 columns.
        QCOMPARE(window.PopupMenu7().ListCount(), 61);
        QCOMPARE(grid.Cell(0, 60), "60");
        // The short third line is padded with empty cells out to the grid's width.
        QCOMPARE(rowOf(grid, 2).mid(0, 4), (QStringList{"3", "1", "2", ""}));
        window.PushButton2().Push();
    }));
    // Checked after the window has closed: messages shown while it was open were captured too.
    QCOMPARE(messagesShown(), messages);
}

void ImportTest::locationKindRelabels()
{
    QVERIFY(import(kNamedPoints, [](ParseTextFileWindow& window) {
        chooseLocations(window, 1);
        // In UTM the coordinate labels carry no colon, unlike the designed "Longitude:".
        QCOMPARE(window.Label4().Text(), "Eastings");
        QCOMPARE(window.Label5().Text(), "Northings");
        QCOMPARE(window.Label9().Text(), "UTM Zone");
        for (const platform::Control* shown :
             std::initializer_list<const platform::Control*>{&window.Label9(), &window.PopupMenu7(),
                                                              &window.TextField2(), &window.Label11()})
            QVERIFY(shown->Visible());
        // The typed zone starts empty.
        QCOMPARE(window.TextField2().Text(), "");
        window.TextField2().SetText("-33");
        choose(window.PopupMenu7(), "4");

        // Switching back to latitude and longitude hides the UTM controls again and relabels the
        // coordinates, this time without the colon.
        chooseLocations(window, 0);
        QCOMPARE(window.Label4().Text(), "Longitude");
        QCOMPARE(window.Label5().Text(), "Latitude");
        for (const platform::Control* hidden :
             std::initializer_list<const platform::Control*>{&window.Label9(), &window.PopupMenu7(),
                                                              &window.TextField2(), &window.Label11()})
            QVERIFY(!hidden->Visible());
        // Hidden with what they hold.
        QCOMPARE(window.TextField2().Text(), "-33");
        QCOMPARE(window.PopupMenu7().Text(), "4");
        // The longitude pop-up keeps its default, the first column.
        QCOMPARE(window.PopupMenu2().Text(), "1");
        window.PushButton2().Push();
    }));
}

void ImportTest::locationPopupShowsItsWholeText()
{
    QVERIFY(import(kNamedPoints, [](ParseTextFileWindow& window) {
        // The window has to be shown and its events run before its widgets have their laid-out
        // sizes.
        window.widget()->show();
        QCoreApplication::processEvents();
        auto* popup = qobject_cast<QComboBox*>(window.PopupMenu1().widget());
        QVERIFY(popup);
        QCOMPARE(popup->currentText(), "Latitude & Longitude");
        // At least the width the pop-up asks for, so that "Latitude & Longitude" is not cut short.
        QVERIFY2(popup->width() >= popup->sizeHint().width(),
                 qPrintable(QString("%1 px for %2").arg(popup->width()).arg(popup->sizeHint().width())));
        // It still ends left of the first-row caption.
        QVERIFY(popup->geometry().right() < window.Label3().widget()->geometry().left());
        window.PushButton2().Push();
    }));
}

void ImportTest::resizedWindowKeepsColumnsChoosable_data()
{
    QTest::addColumn<int>("taller");
    QTest::newRow("60 px taller") << 60;
    QTest::newRow("35 px shorter") << -35;
    QTest::newRow("60 px shorter") << -60;
}

// The user makes the window taller or shorter, then assigns a column with the mouse: every
// control of "Assign Columns" stays inside its box, and a click where the latitude pop-up shows
// reaches it.
void ImportTest::resizedWindowKeepsColumnsChoosable()
{
    QFETCH(int, taller);
    QVERIFY(import(kNamedPoints, [=](ParseTextFileWindow& window) {
        // UTM, so that every control of the box is shown: the test covers the box at its fullest.
        chooseLocations(window, 1); // every control of the box shown
        QWidget* host = window.widget();
        host->show();
        QCoreApplication::processEvents();
        // Only the height changes; the width stays as laid out.
        host->resize(host->width(), host->height() + taller);
        QCoreApplication::processEvents();
        // The window's own Height follows the widget's size.
        QCOMPARE(window.Height(), window.DesignHeight() + taller);

        const QWidget* box = window.GroupBox1().widget();
        for (const platform::Control* control : window.Controls()) {
            const QWidget* widget = control->widget();
            // Only the controls placed directly in the Assign Columns box are checked against it.
            if (widget->parentWidget() != box)
                continue;
            // The widget's geometry is in the box's coordinates, so it has to lie inside the box's
            // own rectangle.
            QVERIFY2(box->rect().contains(widget->geometry()),
                     qPrintable(QString("%1 at (%2, %3) %4 x %5 in a box of %6 x %7")
                                    .arg(QString::fromStdString(control->Name()))
                                    .arg(widget->x())
                                    .arg(widget->y())
                                    .arg(widget->width())
                                    .arg(widget->height())
                                    .arg(box->width())
                                    .arg(box->height())));
        }

        auto* latitude = qobject_cast<QComboBox*>(window.PopupMenu3().widget());
        QVERIFY(latitude);
        // The pop-up's centre in the window's coordinates: where it is drawn, not where it
        // believes itself to be.
        const QPoint seen = latitude->mapTo(host, latitude->rect().center());
        // childAt gives the topmost widget at that point, so a control overlapping the pop-up
        // would be the one hit.
        QWidget* hit = host->childAt(seen);
        // The hit may be a child widget of the combo box itself, which counts as the pop-up.
        QVERIFY2(hit == latitude || latitude->isAncestorOf(hit), "the click lands on another control");
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(host, seen));
        QAbstractItemView* list = latitude->view();
        // The list opens asynchronously; QTRY_VERIFY waits for it.
        QTRY_VERIFY(list->isVisible());
        // The list takes no release within a double-click time of opening, as it does for a user. The
        // timer that ends that time may come due in qWait's last sleep, which qWait then returns from
        // without running it (on a loaded machine the sleep overruns): run what is due once more.
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
        QCoreApplication::processEvents();
        // The third item, which is column "3".
        const QRect item = list->visualRect(latitude->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        // Clicking an item closes the list and sets the pop-up's text.
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(window.PopupMenu3().Text(), "3");
        window.PushButton2().Push();
    }));
}

void ImportTest::gridStripes()
{
    QVERIFY(import(kNamedPoints, [](ParseTextFileWindow& window) {
        // Paints one cell's background through the window's handler into an 8 by 8 image that
        // starts black and reads the corner pixel; a handler that returned true gives 0, which
        // matches no expected colour, so the checks also require it to return false.
        const auto colourOf = [&](std::int64_t row, std::int64_t column) {
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            platform::Graphics g(painter, 0, 0, 8, 8);
            const bool handled = window.Listbox1_CellBackgroundPaint(window.Listbox1(), g, row, column);
            painter.end();
            // The mask drops the alpha byte, keeping only the RGB colour.
            return handled ? 0u : image.pixel(7, 7) & 0xFFFFFF;
        };
        // The row number column and a data column get the same background.
        for (const std::int64_t column : {0, 3}) {
            // Rows alternate between the two colours, whatever the column.
            QCOMPARE(colourOf(0, column), 0xF3F6FAu);
            QCOMPARE(colourOf(1, column), 0xFFFFFFu);
            QCOMPARE(colourOf(2, column), 0xF3F6FAu);
        }
        window.PushButton2().Push();
    }));
}

// The example of a name, longitude, latitude and height: a table of 8 columns with the block in
// columns 2 to 6, the header row from the file's first line, and every point converted.
void ImportTest::importsANamedCommaFile()
{
    QVERIFY(import(kNamedPoints, okayWith("2", "3")));
    Window1& main = Window1::instance();
    QVERIFY(!importWindowOpen());
    // A successful import switches the main window to the parsed-file tab.
    QCOMPARE(main.TabPanel1().Value(), 1);
    // The row column, the four file fields and three computed columns: easting, northing and zone.
    QCOMPARE(table().ColumnCount(), 8);
    // Columns taken from the file keep no heading unless they are coordinates; the computed ones
    // get theirs.
    QCOMPARE(headings(table()), (QStringList{"Row", "", "Longitude", "Latitude", "Easting", "Northing", "Zone", ""}));
    // Row column 0, longitude in 2 and latitude in 3, then easting 4, northing 5 and zone 6: the
    // block of coordinate and computed columns starts where the file's longitude stood.
    QCOMPARE(locColumns(), (QList<qint64>{0, 2, 3, 4, 5, 6}));
    QVERIFY(main.hasHeaderLine);
    QCOMPARE(table().ListCount(), 4);
    // The header row holds the file's first line, with labels for the computed columns.
    QCOMPARE(rowOf(table(), 0),
             (QStringList{"1", "name", "lon", "lat", "Eastings", "Northings", "UTM Zone", "height"}));
    // The header row is numbered 1, and the data rows are numbered again from 1.
    QCOMPARE(columnOf(table(), 0), (QStringList{"1", "1", "2", "3"}));
    QCOMPARE(columnOf(table(), 1), (QStringList{"name", "San Francisco", "Sydney", "Quito"}));
    // San Francisco: floor(57.5 / 6) + 1 = 10; Quito: floor(101.5 / 6) + 1 = 17, which is south
    // and so -17.
    QCOMPARE(columnOf(table(), 6), (QStringList{"UTM Zone", "10", "-56", "-17"}));
    QCOMPARE(columnOf(table(), 7), (QStringList{"height", "16", "3", "2850"}));
    QCOMPARE(table().ColumnType(0), platform::Listbox::TypeCheckbox);
    for (std::int64_t row = 0; row < 4; ++row)
        QCOMPARE(table().CellState(row, 0), 1);
    const struct {
        double longitude, latitude;
        int zone;
    } points[] = {{-122.5, 37.8, 10}, {151.2, -33.9, -56}, {-78.5, -0.2, -17}};
    for (int i = 0; i < 3; ++i) {
        // The reference conversion takes the signed zone, the minus sign marking the southern
        // hemisphere.
        const auto expected = reference::forward(points[i].longitude, points[i].latitude, points[i].zone);
        // Eastings and northings must match the reference to 2 mm.
        QVERIFY(std::abs(cellValue(i + 1, 4) - expected.easting) < 0.002);
        QVERIFY(std::abs(cellValue(i + 1, 5) - expected.northing) < 0.002);
    }
    // The import leaves the data table and the program-wide conversion state alone.
    QCOMPARE(main.Listbox1().ListCount(), 0);
    QCOMPARE(GeoGrid::npts, 0);
    QCOMPARE(GeoGrid::utmZone, (GeoGrid::ZoneRecord{0, 0, 0}));
    QVERIFY(messagesShown().isEmpty());
}

void ImportTest::firstRowWithData_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("2: header row") << "2" << true << QStringList{"1", "1", "2", "3"}
                                   << QStringList{"name", "San Francisco", "Sydney", "Quito"};
    // A first row of 1 means no header: the file's first line becomes a data row, and the rows are
    // numbered from 0.
    QTest::newRow("1: the header converted like data")
        << "1" << false << QStringList{"0", "1", "2", "3"} << QStringList{"name", "San Francisco", "Sydney", "Quito"};
    // From the third line on, only Sydney and Quito remain.
    QTest::newRow("3: two lines left out") << "3" << false << QStringList{"0", "1"} << QStringList{"Sydney", "Quito"};
    // A first row of 0 or below is taken as 1.
    QTest::newRow("0") << "0" << false << QStringList{"0", "1", "2", "3"}
                       << QStringList{"name", "San Francisco", "Sydney", "Quito"};
    QTest::newRow("-4") << "-4" << false << QStringList{"0", "1", "2", "3"}
                        << QStringList{"name", "San Francisco", "Sydney", "Quito"};
    // A fraction is cut toward zero: 2.9 acts as 2, and 1.9 as 1.
    QTest::newRow("2.9: header row") << "2.9" << true << QStringList{"1", "1", "2", "3"}
                                     << QStringList{"name", "San Francisco", "Sydney", "Quito"};
    QTest::newRow("1.9") << "1.9" << false << QStringList{"0", "1", "2", "3"}
                         << QStringList{"name", "San Francisco", "Sydney", "Quito"};
    // Past the last line, nothing is imported, but the table is still built.
    QTest::newRow("past the last line") << "9" << false << QStringList{} << QStringList{};
}

void ImportTest::firstRowWithData()
{
    QFETCH(QString, typed);
    QFETCH(bool, header);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, names);
    QVERIFY(import(kNamedPoints, okayWith("2", "3", typed)));
    QCOMPARE(Window1::instance().hasHeaderLine, header);
    QCOMPARE(columnOf(table(), 0), numbers);
    QCOMPARE(columnOf(table(), 1), names);
    // The table gets the same columns whatever the first row, even when no row remains.
    QCOMPARE(table().ColumnCount(), 8);
    QCOMPARE(locColumns(), (QList<qint64>{0, 2, 3, 4, 5, 6}));
    QCOMPARE(Window1::instance().TabPanel1().Value(), 1);
}

void ImportTest::uncheckedAndEmptyRowsLeftOut()
{
    const QByteArray file = "name,lon,lat\nA,1,2\nB,,3\nC,5,6\nD,7,8\n\nE,9,10\n";
    QVERIFY(import(file, [](ParseTextFileWindow& window) {
        // Grid row 3 is C: row 0 is the header, then A and B.
        window.Listbox1().SetCellState(3, 0, 0); // C
        okayWith("2", "3")(window);
    }));
    // A, D and E remain, renumbered from 1.
    QCOMPARE(columnOf(table(), 0), (QStringList{"1", "1", "2", "3"}));
    QCOMPARE(columnOf(table(), 1), (QStringList{"name", "A", "D", "E"}));
    // B is named by its line; C was the user's choice, and the empty line holds nothing.
    QCOMPARE(messagesShown(), QStringList{"1 row was left out because its longitude or latitude cell is empty (line 3 "
                                          "of the file)."});
}

void ImportTest::utmInput_data()
{
    QTest::addColumn<QString>("zoneColumn");
    QTest::addColumn<QString>("typedZone");
    QTest::addColumn<QStringList>("zones");
    QTest::newRow("typed southern zone") << "N/A" << "-33" << QStringList{"-33", "-33"};
    QTest::newRow("typed northern zone") << "N/A" << "33" << QStringList{"33", "33"};
    // With a zone column chosen, each row's own cell is used and the typed zone is ignored.
    QTest::newRow("zone column, typed zone not read") << "1" << "-33" << QStringList{"33", "-56"};
}

// Zone, easting, northing: the zone pop-up or the typed zone says each row's zone.
void ImportTest::utmInput()
{
    QFETCH(QString, zoneColumn);
    QFETCH(QString, typedZone);
    QFETCH(QStringList, zones);
    // Tab-separated: a zone in the northern hemisphere and one written with a minus sign for the
    // southern.
    const QByteArray file = "zone\teast\tnorth\n33\t512345.5\t6200000\n-56\t334368.6\t6247443.2\n";
    QVERIFY(import(file, [=](ParseTextFileWindow& window) {
        chooseLocations(window, 1);
        choose(window.PopupMenu2(), "2");
        choose(window.PopupMenu3(), "3");
        choose(window.PopupMenu7(), zoneColumn);
        window.TextField2().SetText(typedZone.toStdString());
        window.PushButton1().Push();
    }));
    // The row column, the file's three fields, the zone used and the computed longitude and
    // latitude.
    QCOMPARE(table().ColumnCount(), 7);
    QCOMPARE(headings(table()), (QStringList{"Row", "", "Easting", "Northing", "Zone", "Longitude", "Latitude"}));
    // The same order as always, row, longitude, latitude, easting, northing, zone: here the
    // computed longitude and latitude sit in 5 and 6, and the file's easting and northing in 2 and
    // 3.
    QCOMPARE(locColumns(), (QList<qint64>{0, 5, 6, 2, 3, 4}));
    QCOMPARE(rowOf(table(), 0), (QStringList{"1", "zone", "east", "north", "UTM Zone", "Longitude", "Latitude"}));
    // The zone each row was converted in, from the header row down.
    QCOMPARE(columnOf(table(), 4).mid(1), zones);
    const double eastings[] = {512345.5, 334368.6};
    const double northings[] = {6200000, 6247443.2};
    for (int i = 0; i < 2; ++i) {
        // The zone's text read as a signed number gives the hemisphere the reference needs.
        const auto expected = reference::reverse(eastings[i], northings[i], zones[i].toInt());
        QVERIFY(std::abs(cellValue(i + 1, 5) - expected.longitude) < 1e-7);
        QVERIFY(std::abs(cellValue(i + 1, 6) - expected.latitude) < 1e-7);
    }
    QVERIFY(messagesShown().isEmpty());
}

// A file of no line shows one data column, which cannot be both coordinates.
void ImportTest::emptyFile()
{
    QVERIFY(import("", [](ParseTextFileWindow& window) {
        QCOMPARE(window.Listbox1().ListCount(), 0);
        QCOMPARE(window.Listbox1().ColumnCount(), 2);
        QCOMPARE(popupItems(window.PopupMenu2()), QStringList{"1"});
        QCOMPARE(popupItems(window.PopupMenu3()), QStringList{"1"});
        QCOMPARE(popupItems(window.PopupMenu7()), (QStringList{"N/A", "1"}));
        // Okay is refused, and the window stays open for the user to cancel.
        window.PushButton1().Push();
        QVERIFY(window.IsOpen());
        window.PushButton2().Push();
    }));
    QCOMPARE(messagesShown().size(), 1);
    QVERIFY(messagesShown().front().startsWith("The file was not split into columns"));
}

// A grid with columns but no row (only code can make one) and the first row 2: the table gets its
// columns, headings and block, but no header row.
void ImportTest::emptyGridWithFirstRowTwo()
{
    // Set beforehand, so that the test can see the import clear it.
    Window1::instance().hasHeaderLine = true;
    QVERIFY(import("lon,lat\n", [](ParseTextFileWindow& window) {
        // Only code can empty the grid while leaving its columns in place.
        window.Listbox1().DeleteAllRows();
        okayWith("1", "2", "2")(window);
    }));
    QCOMPARE(table().ListCount(), 0);
    // The row column, longitude, latitude and the three computed columns, and nothing else.
    QCOMPARE(table().ColumnCount(), 6);
    QCOMPARE(headings(table()), (QStringList{"Row", "Longitude", "Latitude", "Easting", "Northing", "Zone"}));
    QVERIFY(!Window1::instance().hasHeaderLine);
    QCOMPARE(locColumns(), (QList<qint64>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(Window1::instance().TabPanel1().Value(), 1);
    // With no row to convert, Okay still builds the table but says why it holds no point.
    QCOMPARE(messagesShown(),
             QStringList{"No row was converted: no checked row from the first row with data on has both a longitude "
                         "and a latitude. Check the first row with data and the columns assigned under \"Assign "
                         "Columns\"."});
}

void ImportTest::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

void ImportTest::cancelChangesNothing()
{
    QFETCH(bool, closeBox);
    QVERIFY(import(kNamedPoints, okayWith("2", "3")));
    Window1& main = Window1::instance();
    // Moved back to the first tab, so the test can see that a cancelled import does not switch it.
    main.TabPanel1().SetValue(0);
    // A snapshot of the computed eastings, to be compared once the second import has been
    // cancelled.
    const QStringList before = columnOf(table(), 4);
    QVERIFY(import("a,b,c,d,e\n1,2,3,4,5\n", [=](ParseTextFileWindow& window) {
        chooseLocations(window, 1);
        window.TextField1().SetText("1");
        window.TextField2().SetText("33");
        // Closing the window from its close box counts as Cancel.
        if (closeBox)
            window.widget()->close();
        else
            window.PushButton2().Push();
    }));
    // Nothing of the first import's table, layout, header or tab has changed.
    QCOMPARE(columnOf(table(), 4), before);
    QCOMPARE(table().ColumnCount(), 8);
    QCOMPARE(locColumns(), (QList<qint64>{0, 2, 3, 4, 5, 6}));
    QVERIFY(main.hasHeaderLine);
    QCOMPARE(main.TabPanel1().Value(), 0);
}

void ImportTest::nextImportStartsFresh()
{
    QVERIFY(import(kNamedPoints, [](ParseTextFileWindow& window) {
        chooseLocations(window, 1);
        window.TextField1().SetText("5");
        window.TextField2().SetText("12");
        // Changes made before a Cancel must not reach the next import.
        window.PushButton2().Push();
    }));
    QVERIFY(import("x\ty\n1\t2\n", [](ParseTextFileWindow& window) {
        QCOMPARE(window.Listbox1().ListCount(), 2);
        QCOMPARE(window.Listbox1().ColumnCount(), 3);
        QCOMPARE(popupItems(window.PopupMenu2()), (QStringList{"1", "2"}));
        QCOMPARE(popupItems(window.PopupMenu7()), (QStringList{"N/A", "1", "2"}));
        // The second window opens with the designed defaults: first row 2, latitude and longitude,
        // no typed zone, and the UTM controls hidden.
        QCOMPARE(window.TextField1().Text(), "2");
        QCOMPARE(window.PopupMenu1().ListIndex(), 0);
        QCOMPARE(window.TextField2().Text(), "");
        QVERIFY(!window.PopupMenu7().Visible());
        QCOMPARE(window.Label4().Text(), "Longitude:");
        // Okay with the default columns 1 and 2 converts the tab file.
        window.PushButton1().Push();
    }));
    // The header row and the one point.
    QCOMPARE(table().ListCount(), 2);
}

// Every grid column shows once, whatever the two coordinate columns are; the block stands where
// the leftmost of them stood.
void ImportTest::columnChoicesTheLayoutCannotHold()
{
    const QByteArray file = "lat,name,code,lon\n-33.9,Sydney,SYD,151.2\n";
    // Longitude in the fourth field and latitude in the first, the reverse of their order in the
    // file.
    QVERIFY(import(file, okayWith("4", "1")));
    QCOMPARE(table().ColumnCount(), 8);
    // Longitude then latitude stand where the leftmost of the two stood (column 1), followed by
    // the computed columns and then the remaining fields in file order.
    QCOMPARE(rowOf(table(), 0), (QStringList{"1", "lon", "lat", "Eastings", "Northings", "UTM Zone", "name", "code"}));
    QCOMPARE(rowOf(table(), 1).mid(0, 3), (QStringList{"1", "151.2", "-33.9"}));
    // mid(5) is the zone and then the two remaining fields.
    QCOMPARE(rowOf(table(), 1).mid(5), (QStringList{"-56", "Sydney", "SYD"}));
    QCOMPARE(locColumns(), (QList<qint64>{0, 1, 2, 3, 4, 5}));
    const auto expected = reference::forward(151.2, -33.9, -56);
    QVERIFY(std::abs(cellValue(1, 3) - expected.easting) < 0.002);
}

void ImportTest::refusedChoicesKeepTheWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("typedZone");
    QTest::addColumn<QString>("message");
    // Appended to every message about the typed zone.
    const QString choose = " Choose the column that holds the UTM zone of each row, or enter the UTM zone of every "
                           "row.";
    QTest::newRow("both on one column") << 0 << "2" << "2" << ""
                                        << "The Longitude and the Latitude are both assigned column 2. Choose a "
                                           "different column for each.";
    // An empty latitude is written as no selection at all (index -1).
    QTest::newRow("no latitude column") << 0 << "2" << "" << ""
                                        << "Choose the column that holds the Latitude under \"Assign Columns\".";
    QTest::newRow("typed zone 0") << 1 << "2" << "3" << "0"
                                  << "\"0\" is not a UTM zone: zones run from 1 to 61." + choose;
    QTest::newRow("no typed zone") << 1 << "2" << "3" << ""
                                   << "No UTM zone was given. Write a zone as a whole number from 1 to 61, with a "
                                      "minus sign (-) for the Southern Hemisphere, or the number followed by its "
                                      "latitude band letter C to X (56H)." + choose;
}

void ImportTest::refusedChoicesKeepTheWindow()
{
    QFETCH(int, kind);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(QString, typedZone);
    QFETCH(QString, message);
    // A first import, so there is a table that the refused second one must leave alone.
    QVERIFY(import(kNamedPoints, okayWith("2", "3")));
    Window1& main = Window1::instance();
    main.TabPanel1().SetValue(0);
    const QStringList before = columnOf(table(), 4);
    QVERIFY(import("a,b,c,d\n1,2,3,4\n", [=](ParseTextFileWindow& window) {
        chooseLocations(window, kind);
        choose(window.PopupMenu2(), longitude);
        if (latitude.isEmpty())
            window.PopupMenu3().SetListIndex(-1);
        else
            choose(window.PopupMenu3(), latitude);
        window.TextField1().SetText("1");
        window.TextField2().SetText(typedZone.toStdString());
        // Grid row 1 unchecked, so the test can see the check state kept after the refusal.
        window.Listbox1().SetCellState(1, 0, 0);
        window.PushButton1().Push();

        // The message is shown while the window is still open, and only that message.
        QCOMPARE(messagesShown(), QStringList{message});
        // Everything the user chose is kept for correcting, down to the unchecked row.
        QVERIFY(window.IsOpen());
        QCOMPARE(window.PopupMenu1().ListIndex(), kind);
        QCOMPARE(window.PopupMenu2().Text(), longitude.toStdString());
        QCOMPARE(window.PopupMenu3().Text(), latitude.toStdString());
        QCOMPARE(window.TextField1().Text(), "1");
        QCOMPARE(window.TextField2().Text(), typedZone.toStdString());
        QCOMPARE(window.Listbox1().CellState(1, 0), 0);
        window.PushButton2().Push();
    }));
    QCOMPARE(columnOf(table(), 4), before);
    QCOMPARE(locColumns(), (QList<qint64>{0, 2, 3, 4, 5, 6}));
    QVERIFY(main.hasHeaderLine);
    QCOMPARE(main.TabPanel1().Value(), 0);
}

// A zone the conversion rejects: that row holds no point (no made-up 0 and 0, never the row
// before's), and the two messages come once for the whole import.
void ImportTest::rejectedZoneColumnCells()
{
    // Space-separated, with no header: a valid zone, zone 0, zone 99, and a line that starts with
    // a space.
    const QByteArray file = "33 512345.5 6200000\n0 512345.5 6200000\n99 500000 4000000\n 500000 4000000\n";
    QVERIFY(import(file, [](ParseTextFileWindow& window) {
        chooseLocations(window, 1);
        choose(window.PopupMenu2(), "2");
        choose(window.PopupMenu3(), "3");
        choose(window.PopupMenu7(), "1");
        window.TextField1().SetText("1");
        window.PushButton1().Push();
    }));
    // The conversion's own two messages come once for the whole import, then the summary, which
    // gives the reason for zone 0.
    QCOMPARE(messagesShown(),
             (QStringList{"Invalid grid zone format", "Unable to translate UTM to LL",
                          "2 rows were not converted (rows 1 and 2 of the table); their computed cells are empty.\n\n"
                          "Row 1: \"0\" is not a UTM zone: zones run from 1 to 61.\n\n"
                          "1 row was left out because its easting or northing cell is empty (line 4 of the file)."}));
    // The last line's leading space makes no field: its two numbers stand in columns 1 and 2, its
    // northing column is empty, and the row is left out, by its line in the file.
    QCOMPARE(table().ListCount(), 3);
    // Zone 33 with an easting east of 500000 converts to a longitude east of 15: the first row is
    // a point.
    QVERIFY(cellValue(0, 5) > 14.0);
    // The zone column keeps the file's text, even for the zones that were rejected.
    QCOMPARE(columnOf(table(), 4), (QStringList{"33", "0", "99"}));
    for (std::int64_t row : {1, 2}) {
        QCOMPARE(table().Cell(row, 5), "");
        QCOMPARE(table().Cell(row, 6), "");
    }
}

void ImportTest::oddFiles_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("firstRow");

    // An empty file has no rows, and the row column plus one empty data column.
    QTest::newRow("empty file") << QByteArray() << 0 << 2 << QStringList{};
    // A single line end is one empty row.
    QTest::newRow("one line end") << QByteArray("\n") << 1 << 2 << QStringList{"1", ""};
    // Lone carriage returns end lines as well.
    QTest::newRow("CR-only lines") << QByteArray("1,2\r3,4\r") << 2 << 3 << QStringList{"1", "1", "2"};
    // The explicit length keeps the bytes after the first NUL, which the char pointer alone would
    // cut off; such bytes still split at the comma into two cells.
    QTest::newRow("NUL bytes and binary") << QByteArray("\x00\x01,\xff\xfe\n\x89PNG\r\n\x1a\n", 14) << 3 << 3
                                          << QStringList{"1", QString::fromLatin1("\x00\x01", 2),
                                                         QString::fromUtf8("\xff\xfe")};
    // The UTF-8 byte-order mark is not part of the first field.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFlon,lat\n1,2\n") << 2 << 3
                                     << QStringList{"1", "lon", "lat"};
    const QString utf16Text = QStringLiteral("Lon,Lat,Ort\n13.4,52.5,Köln\n");
    // A UTF-16 file with its mark is decoded, the non-ASCII name included.
    QTest::newRow("UTF-16 with its byte-order mark")
        << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2)
        << 2 << 4 << QStringList{"1", "Lon", "Lat", "Ort"};
    // One comma at index 10: the first field is the ten x's before it, and the rest of the line is
    // the second.
    QByteArray longLine(50 * 1024 * 1024, 'x');
    longLine[10] = ',';
    QTest::newRow("a 50 MB line") << longLine << 1 << 3 << QStringList{"1", "xxxxxxxxxx"};
}

void ImportTest::oddFiles()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, rows);
    QFETCH(int, columns);
    QFETCH(QStringList, firstRow);
    QVERIFY(import(contents, [=](ParseTextFileWindow& window) {
        const platform::Listbox& grid = window.Listbox1();
        QCOMPARE(grid.ListCount(), rows);
        QCOMPARE(grid.ColumnCount(), columns);
        if (rows > 0)
            QCOMPARE(rowOf(grid, 0).mid(0, firstRow.size()), firstRow);
        window.TextField1().SetText("1");
        // Two grid columns mean a single data column, which cannot hold both coordinates, so those
        // files are cancelled and the others accepted.
        if (columns == 2)
            window.PushButton2().Push();
        else
            window.PushButton1().Push();
    }));
    // The table has the grid's columns plus the three computed ones.
    if (columns > 2)
        QCOMPARE(table().ColumnCount(), columns + 3);
}

void ImportTest::savesTheImportedTable_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Save Table") << "FileSaveTable";
    QTest::newRow("Save UTM") << "FileSaveUTM";
    QTest::newRow("Save Long-Latitude") << "FileSaveLongLatitude";
}

// With "Parsed File" in front, each Save writes every row of the imported table without column 0
// and without a header of its own, unchecked rows included.
void ImportTest::savesTheImportedTable()
{
    QFETCH(QString, command);
    QVERIFY(import(kNamedPoints, okayWith("2", "3")));
    // Sydney unchecked in the table, to show that Save still writes it.
    table().SetCellState(2, 0, 0);
    const QString path = dir_.filePath("saved.txt");
    // The save chooser's answer: the file to write.
    testing::queueChooser(path.toStdString());
    QVERIFY(Window1::instance().RunMenuHandler(command.toStdString()));
    QVERIFY(messagesShown().isEmpty());

    // Splitting on line ends leaves one empty element after the last ended line.
    const QList<QByteArray> lines = reference::readFile(path).split('\n');
    QCOMPARE(lines.size(), 5); // four lines, each ended
    // The table's header row written as its first line, with tabs between cells.
    QCOMPARE(lines[0], "name\tlon\tlat\tEastings\tNorthings\tUTM Zone\theight");
    for (std::int64_t row = 1; row < 4; ++row)
        QCOMPARE(QString::fromUtf8(lines[row]), rowOf(table(), row).mid(1).join('\t'));
    QVERIFY(lines[2].startsWith("Sydney\t151.2\t-33.9\t"));
    // Sydney's line ends with its zone and then its height.
    QVERIFY(lines[2].endsWith("\t-56\t3"));
    QCOMPARE(lines[4], "");
}

// A spreadsheet's CSV: quoted names with commas, quoted numbers, cells that are not wholly a
// number, and a last line of two spaces. Quoted fields are one field each; a row whose coordinate
// cells hold no number keeps its texts, gets empty computed cells, and is named in the one
// message.
void ImportTest::spreadsheetFile()
{
    // GRIDWELL_TEST_DATA is the folder of test files given to the build.
    const QByteArray contents = reference::readFile(GRIDWELL_TEST_DATA "/import/data/spreadsheet.csv");
    QVERIFY(!contents.isEmpty());
    QVERIFY(import(contents, [](ParseTextFileWindow& window) {
        // The row column and the file's four fields.
        QCOMPARE(window.Listbox1().ColumnCount(), 5);
        QCOMPARE(rowOf(window.Listbox1(), 1), (QStringList{"2", "Mt. Rainier, summit", "-121.7603", "46.8529",
                                                            "The \"Mountain\""}));
        okayWith("2", "3")(window);
    }));
    QCOMPARE(columnOf(table(), 1), (QStringList{"Name", "Mt. Rainier, summit", "Sydney", "Nowhere", "Decimal comma",
                                                "Cape Town", "Degrees", "Smith, J."}));
    QCOMPARE(rowOf(table(), 2).mid(2, 2), (QStringList{"151.2", "-33.9"}));
    // Only the first two data rows convert; the others get an empty zone.
    QCOMPARE(columnOf(table(), 6).mid(1), (QStringList{"10", "-56", "", "", "", "", ""}));
    const auto rainier = reference::forward(-121.7603, 46.8529, 10);
    QVERIFY(std::abs(cellValue(1, 4) - rainier.easting) < 0.002);
    QVERIFY(std::abs(cellValue(1, 5) - rainier.northing) < 0.002);
    for (std::int64_t row = 3; row <= 7; ++row) {
        QCOMPARE(table().Cell(row, 4), "");
        QCOMPARE(table().Cell(row, 5), "");
    }
    // Cape Town's latitude is written with a minus sign character rather than a hyphen, and it is
    // kept as written.
    QCOMPARE(rowOf(table(), 5).mid(2, 2), (QStringList{"18.4", QString::fromUtf8("\u221233.9")}));
    // The message explains only row 3, its first failed row.
    QCOMPARE(messagesShown(),
             QStringList{"5 rows were not converted (rows 3, 4, 5, 6 and 7 of the table); their computed cells are "
                         "empty.\n\nRow 3 has \"n/a\" as its longitude: a longitude and a latitude are each one "
                         "number written with a decimal point, such as -121.7603 (no degree signs, letters or "
                         "decimal commas)."});
}

// A spreadsheet's cell of two lines is one field of one record, and the record one row: the point
// converts where it lies. A quote that never closes is text and holds its own line only, and the
// message names its line. Rows after the record
// are numbered one less than their lines, and a row left out is named by its line.
void ImportTest::quotedLineBreaks()
{
    const QByteArray file = "id,name,lon,lat,height\r\n"
                            "1,\"Harbour\r\nentrance\",151.2,-33.9,12\r\n"
                            "2,Lighthouse,151.3,,40\r\n"
                            "3,\"Stray quote,151.25,-33.85,3\r\n"
                            "4,Pier,151.22,-33.86,5\r\n";
    QVERIFY(import(file, [](ParseTextFileWindow& window) {
        const platform::Listbox& grid = window.Listbox1();
        // Six lines make five records: the line break inside quotes joins the harbour's two lines.
        QCOMPARE(grid.ListCount(), 5);
        QCOMPARE(grid.ColumnCount(), 6);
        // The record's CRLF inside quotes is kept as a plain line feed in the cell.
        QCOMPARE(rowOf(grid, 1), (QStringList{"2", "1", "Harbour\nentrance", "151.2", "-33.9", "12"}));
        // The unclosed quote takes the rest of its line as one cell, leaving the later cells
        // empty.
        QCOMPARE(rowOf(grid, 3), (QStringList{"4", "3", "\"Stray quote,151.25,-33.85,3", "", "", ""}));
        QCOMPARE(rowOf(grid, 4), (QStringList{"5", "4", "Pier", "151.22", "-33.86", "5"}));
        okayWith("3", "4")(window);
    }));
    // The Lighthouse (no latitude) and the stray-quote record are both missing from the table.
    QCOMPARE(columnOf(table(), 2), (QStringList{"name", "Harbour\nentrance", "Pier"}));
    const auto harbour = reference::forward(151.2, -33.9, -56);
    QVERIFY(std::abs(cellValue(1, 5) - harbour.easting) < 0.002);
    QVERIFY(std::abs(cellValue(1, 6) - harbour.northing) < 0.002);
    QCOMPARE(table().Cell(1, 7), "-56");
    // The Lighthouse is named by its file line, 4; the stray quote's line, 5, is named only in the
    // note about the quote.
    QCOMPARE(messagesShown(), QStringList{"1 row was left out because its longitude or latitude cell is empty (line 4 "
                                          "of the file).\n\nIn line 5 of the file, a field starts with a double quote "
                                          "that is not closed at the end of a field: the quote is read as text, and "
                                          "the rest of the line as one cell."});
}

void ImportTest::separatorOfMostLines_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("columns");
    // The trailing note has no tabs, yet the tabs of the other lines decide the cut: the row
    // column plus three fields.
    QTest::newRow("a tab file ending with a note") << QByteArray("Name\tLon\tLat\nA\t-74\t40.7\nB\t151.2\t-33.9\n"
                                                                 "Exported 2 points\n")
                                                   << 4;
    QTest::newRow("a CSV whose last line is two spaces") << QByteArray("Name,Lon,Lat\nA,-74,40.7\nB,151.2,-33.9\n  ")
                                                         << 4;
}

// One odd line no longer decides how every line is cut: both points convert, and the odd line,
// without coordinates, is left out.
void ImportTest::separatorOfMostLines()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, columns);
    QVERIFY(import(contents, [=](ParseTextFileWindow& window) {
        QCOMPARE(window.Listbox1().ColumnCount(), columns);
        // The header, the two points and the odd line.
        QCOMPARE(window.Listbox1().ListCount(), 4);
        okayWith("2", "3")(window);
    }));
    QCOMPARE(columnOf(table(), 1), (QStringList{"Name", "A", "B"}));
    // -74 gives floor(106 / 6) + 1 = 18, and Sydney -56.
    QCOMPARE(columnOf(table(), 6).mid(1), (QStringList{"18", "-56"}));
    // The odd line has no coordinates, so it is left out without a message.
    QVERIFY(messagesShown().isEmpty());
}

// Zone cells with letters: H is a southern band, N the northern hemisphere or band; S, which means
// either, is refused with the reason, and the zone cell keeps the file's text.
void ImportTest::zoneLetters()
{
    const QByteArray file = "zone,easting,northing\n56H,334368.6,6247443.2\n56S,334368.6,6247443.2\n"
                            "33N,500000,4500000\n";
    QVERIFY(import(file, [](ParseTextFileWindow& window) {
        chooseLocations(window, 1);
        choose(window.PopupMenu2(), "2");
        choose(window.PopupMenu3(), "3");
        choose(window.PopupMenu7(), "1");
        window.PushButton1().Push();
    }));
    // The zone column keeps what the file wrote.
    QCOMPARE(columnOf(table(), 4), (QStringList{"UTM Zone", "56H", "56S", "33N"}));
    // 56H is read as zone 56 in the southern hemisphere.
    const auto sydney = reference::reverse(334368.6, 6247443.2, -56);
    QVERIFY(std::abs(cellValue(1, 5) - sydney.longitude) < 1e-7);
    QVERIFY(std::abs(cellValue(1, 6) - sydney.latitude) < 1e-7);
    // 56S gives no point; its computed longitude and latitude stay empty.
    QCOMPARE(rowOf(table(), 2).mid(5), (QStringList{"", ""}));
    // 33N is northern, and an easting of 500000 lies on zone 33's meridian.
    const auto central = reference::reverse(500000, 4500000, 33);
    QVERIFY(std::abs(cellValue(3, 5) - central.longitude) < 1e-7);
    QVERIFY(std::abs(cellValue(3, 6) - central.latitude) < 1e-7);
    QCOMPARE(messagesShown(),
             QStringList{"1 row was not converted (row 2 of the table); its computed cells are empty.\n\nRow 2: "
                         "\"56S\" is not read as a UTM zone: S means the Southern Hemisphere to some and latitude band "
                         "S (32 to 40 degrees north) to others. Write -56 for the Southern Hemisphere, 56 for the "
                         "Northern."});
}

void ImportTest::fileNotSplit_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("one value a line") << QByteArray("-74\n40.7\n");
    // A semicolon is not a separator, so each line stays whole.
    QTest::newRow("semicolons") << QByteArray("lon;lat\n-74;40.7\n");
}

// Both pop-ups can offer only column 1: the message says why, and the window stays.
void ImportTest::fileNotSplit()
{
    QFETCH(QByteArray, contents);
    QVERIFY(import(contents, [](ParseTextFileWindow& window) {
        QCOMPARE(popupItems(window.PopupMenu2()), QStringList{"1"});
        // Okay is refused with the message, and the window stays open.
        window.PushButton1().Push();
        QVERIFY(window.IsOpen());
        window.PushButton2().Push();
    }));
    QCOMPARE(messagesShown(), QStringList{"The file was not split into columns: none of its lines holds two values "
                                          "separated by a tab, a comma or a space, the separators the import knows "
                                          "(a semicolon, for one, is not). Save the file with tabs or commas between "
                                          "its values, then import it again."});
}

void ImportTest::rowsThatAreNotPoints_data()
{
    QTest::addColumn<QString>("file");       // in tests/import/data
    QTest::addColumn<QString>("longitude");  // columns
    QTest::addColumn<QString>("latitude");
    // Each table row after the header: "lon lat" as the file writes them, or "" for a row without a point.
    QTest::addColumn<QStringList>("points");
    QTest::addColumn<QString>("message");
    // Shared by the messages for rows with more fields than the header.
    const QString shifted = " more fields than the header line (3): a value that holds the separator, such as a name "
                            "with spaces or a number with a thousands separator, is cut in two there and moves the "
                            "columns after it, so ";
    const QString quoteAgain = "Put such values in double quotes, then import the file again.";
    // Unquoted names with spaces: "Camp 7" would give longitude 7, latitude 13.4.
    QTest::newRow("a GPS file with names holding spaces")
        << "gps-names-with-spaces.txt" << "2" << "3" << QStringList{"15.5 45.5", "", "11.6 48.1", ""}
        << "2 rows were not converted (rows 2 and 4 of the table); their computed cells are empty.\n\nRows 2 and 4 "
           "have" + shifted + "their longitude and latitude cells hold other values. " + quoteAgain;
    // A thousands separator: "1,013.4" would give longitude 1, latitude 13.4.
    QTest::newRow("a CSV with a thousands separator")
        << "thousands-separators.csv" << "2" << "3" << QStringList{"13.4 52.52", "", "-74.006 40.7128"}
        << "1 row was not converted (row 2 of the table); its computed cells are empty.\n\nRow 2 has" + shifted
           + "its longitude and latitude cells hold other values. " + quoteAgain;
    // Each line's quote would close at the next line's: the lines paired up, every other point
    // inside a name cell.
    QTest::newRow("lines that open a quote and never close it")
        << "quotes-never-closed.csv" << "2" << "3" << QStringList{"-74.006 40.7128", "-121.7603 46.8529"}
        << "In lines 2, 3 and 6 of the file, a field starts with a double quote that is not closed at the end of a "
           "field: the quote is read as text, and the rest of each such line as one cell.";
    // A line with tabs in a file separated by spaces still converts; no message.
    QTest::newRow("a line written with tabs in a space file")
        << "tabs-in-space-file.txt" << "2" << "3" << QStringList{"15.5 45.5", "13.4 52.52", "-74.006 40.7128"} << "";
    // "Exported 2 points" stands in the longitude column, but holds nothing that was a point.
    QTest::newRow("a note under the data") << "note-under-the-data.csv" << "1" << "2"
                                           << QStringList{"-74.006 40.7128", "151.2 -33.9"} << "";
}

// Files whose rows do not all hold a point where the columns say: every row that converts is the
// point its line writes, and the message names the others.
void ImportTest::rowsThatAreNotPoints()
{
    QFETCH(QString, file);
    QFETCH(QString, longitude);
    QFETCH(QString, latitude);
    QFETCH(QStringList, points);
    QFETCH(QString, message);
    const QByteArray contents = reference::readFile(GRIDWELL_TEST_DATA "/import/data/" + file);
    QVERIFY(!contents.isEmpty());
    // The file is written under its own name.
    QVERIFY(import(contents, okayWith(longitude, latitude), file));
    // The header row plus one row for each expected entry.
    QCOMPARE(table().ListCount(), points.size() + 1);
    // The block starts at the leftmost coordinate column: with longitude 2 and latitude 3 it holds
    // longitude, latitude, easting, northing and zone in columns 2 to 6.
    const std::int64_t block = std::min(longitude.toInt(), latitude.toInt());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const std::int64_t row = i + 1;
        const QStringList cells = rowOf(table(), row);
        if (points[i].isEmpty()) {
            // A row without a point keeps its texts, but its easting, northing and zone are empty.
            QCOMPARE(cells.mid(block + 2, 3), (QStringList{"", "", ""}));
            continue;
        }
        QCOMPARE(cells.mid(block, 2).join(' '), points[i]);
        const double lon = points[i].section(' ', 0, 0).toDouble();
        const double lat = points[i].section(' ', 1, 1).toDouble();
        // The standard zone of the longitude: 15.5 gives floor(195.5 / 6) + 1 = 33.
        const int zone = static_cast<int>(std::floor((lon + 180) / 6)) + 1;
        const auto expected = reference::forward(lon, lat, lat < 0 ? -zone : zone);
        QVERIFY(std::abs(cellValue(row, block + 2) - expected.easting) < 0.002);
        QVERIFY(std::abs(cellValue(row, block + 3) - expected.northing) < 0.002);
        // The zone written with its sign.
        QCOMPARE(cells[block + 4], QString::number(lat < 0 ? -zone : zone));
    }
    QCOMPARE(messagesShown(), message.isEmpty() ? QStringList{} : QStringList{message});
}

void ImportTest::longCellInAMessage_data()
{
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("quoted");
    // A quoted cell of 300 lines.
    QByteArray note = "\"Field note 1";
    for (int line = 2; line <= 300; ++line)
        note += "\nField note " + QByteArray::number(line);
    note += '"';
    // Only the start of the first line is quoted, followed by an ellipsis.
    QTest::newRow("a field note of 300 lines") << note << "Field note 1\u2026";
    // A single line of a mebibyte: the message quotes its first 40 characters and an ellipsis.
    QTest::newRow("1 MB on one line") << QByteArray(1 << 20, 'x') << QString(40, 'x') + "\u2026";
}

// A note or a name in the longitude column: the message quotes the start of its first line only.
void ImportTest::longCellInAMessage()
{
    QFETCH(QByteArray, cell);
    QFETCH(QString, quoted);
    // The long cell is the longitude of the first data row; the second row is a point that
    // converts.
    QVERIFY(import("lon,lat\n" + cell + ",40.7\n15.5,45.5\n", okayWith("1", "2")));
    QCOMPARE(messagesShown(),
             QStringList{"1 row was not converted (row 1 of the table); its computed cells are empty.\n\nRow 1 has \""
                         + quoted
                         + "\" as its longitude: a longitude and a latitude are each one number written with a "
                           "decimal point, such as -121.7603 (no degree signs, letters or decimal commas)."});
}

void ImportTest::saveWiderThanTheImportReads_data()
{
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("message");
    // The table has three columns more than the file: 57 fields are written as 60 columns, still
    // within what the import reads.
    QTest::newRow("57 columns: 60 written") << 57 << "";
    // 58 fields are written as 61 columns, one more than the import's limit of 60.
    QTest::newRow("58 columns: 61 written")
        << 58 << "The file is written with 61 columns, more than the 60 that File > Import Data Table reads: imported "
                 "again, it loses its last column.";
    QTest::newRow("60 columns: 63 written")
        << 60 << "The file is written with 63 columns, more than the 60 that File > Import Data Table reads: imported "
                 "again, it loses its last 3 columns.";
}

// The parsed table has three columns more than the file: Save says when the import cannot read
// them all back.
void ImportTest::saveWiderThanTheImportReads()
{
    QFETCH(int, fields);
    QFETCH(QString, message);
    QByteArray header = "lon,lat";
    QByteArray point = "15.5,45.5";
    // Fields 3 and up have headings "c3", "c4" and so on, and cells holding their own numbers.
    for (int field = 3; field <= fields; ++field) {
        header += ",c" + QByteArray::number(field);
        point += "," + QByteArray::number(field);
    }
    QVERIFY(import(header + "\n" + point + "\n", okayWith("1", "2")));
    const QString path = dir_.filePath("saved.txt");
    testing::queueChooser(path.toStdString());
    QVERIFY(Window1::instance().RunMenuHandler("FileSaveTable"));
    QCOMPARE(messagesShown(), message.isEmpty() ? QStringList{} : QStringList{message});
    // The number of columns written: tabs in the first line plus one, which is the fields plus 3.
    QCOMPARE(reference::readFile(path).split('\n').first().count('\t') + 1, fields + 3);
}

QTEST_MAIN(ImportTest)
#include "tst_import.moc"

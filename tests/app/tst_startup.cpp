// Start-up, step by step as main() runs it: what each step leaves behind, the state the user meets
// once the program is up, the text file type the choosers filter on, and the version data and label,
// which follow project() in CMakeLists.txt.

#include "app/About.h"
#include "app/App.h"
#include "app/FileTypes1.h"
#include "app/MenuBar1.h"
#include "geodesy/GeoGrid.h"
#include "mainwindow/Window1.h"
#include "platform/FileType.h"
#include "platform/Testing.h"
#include "platform/Window.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

namespace {

std::vector<std::string> openWindowNames()
{
    std::vector<std::string> names;
    for (const platform::Window* window : platform::openWindows())
        names.push_back(window->FullName());
    return names;
}

const QStringList kExtensions = {".txt", ".asc", ".ascii", ".bas", ".c",  ".class", ".cp", ".cpp", ".h",
                                 ".hp",  ".hpp", ".i3",    ".java", ".m2", ".m3",    ".mak", ".text"};

// The version project() gives in the top-level CMakeLists.txt, read from that file itself: the one
// place the version is written. Empty when the file or the line cannot be read.
QStringList projectVersion()
{
    QFile file(QStringLiteral(GRIDWELL_TEST_DATA "/../CMakeLists.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression line(QStringLiteral(R"(project\(\s*Gridwell\s+VERSION\s+(\d+)\.(\d+)\.(\d+)\b)"));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readAll()));
    return match.hasMatch() ? QStringList{match.captured(1), match.captured(2), match.captured(3)} : QStringList{};
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: the later functions read the state it leaves.
    void startUpSteps();
    void stateTheUserMeets();
    void textFileType();
    void chooserOffersTextAndAllFiles();
    void versionData();
};

void StartupTest::startUpSteps()
{
    platform::testing::install();
    QVERIFY(FileTypes1::Text() == nullptr);
    QCOMPARE(GeoGrid::a, 0.0); // the ellipsoid is set by the open event, not before

    EarlyStartup();
    QVERIFY(platform::Application::SupportsHiDPI());
    QVERIFY(FileTypes1::Text() != nullptr);
    QVERIFY(App::instance().MenuBar() == &MenuBar1::instance());
    for (const char* command : {"WindowAbout", "WindowUTMZones", "WindowDataTable"})
        QVERIFY2(App::instance().HasMenuHandler(command), command);
    QVERIFY(openWindowNames().empty());

    LateStartup();
    QCOMPARE(openWindowNames(), std::vector<std::string>{"Window1.Window1"});
    QVERIFY(Window1::instance().widget()->isVisible()); // no code shows it: building it does
    QVERIFY(Window1::instance().MenuBar() == App::instance().MenuBar()); // the bar start-up installed
    QCOMPARE(GeoGrid::a, 0.0);

    App::instance().RaiseOpen();
    // The About window is opened last, so it stands in front of the main window.
    QCOMPARE(openWindowNames(), (std::vector<std::string>{"Window1.Window1", "About.About"}));
}

void StartupTest::stateTheUserMeets()
{
    QCOMPARE(GeoGrid::a, 6378137.0);
    QCOMPARE(GeoGrid::b, 6356752.31425);
    QVERIFY(!GeoGrid::FixedUTMZone);

    Window1& w = Window1::instance();
    QVERIFY(UTMZoneVariable().Checked());
    QVERIFY(!w.UTMZoneFixed().Checked());
    QVERIFY(!WindowDataTable().Checked());
    QVERIFY(!WindowUTMZones().Checked());

    QCOMPARE(w.Title(), std::string("Untitled"));
    QCOMPARE(w.TabPanel1().Value(), int(Window1::PageTable));
    QCOMPARE(w.TabPanel1().Caption(w.TabPanel1().Value()), std::string("Table"));
    QVERIFY(w.RadioButton1().Value());
    QVERIFY(!w.RadioButton2().Value());
    QCOMPARE(w.PopupMenu1().Text(), std::string("WGS 84"));
    QCOMPARE(w.Listbox1().ListCount(), std::int64_t(0));
    QCOMPARE(w.Listbox2().ListCount(), std::int64_t(0));
    QCOMPARE(GeoGrid::npts, std::int64_t(0));

    About& about = About::instance();
    QVERIFY(about.IsOpen());
    QVERIFY(about.widget()->isVisible());
    QCOMPARE(about.Label1().Text(), std::string("Gridwell"));
    // One version: the label shows project()'s, as the version data do.
    const QStringList version = projectVersion();
    QCOMPARE(version.size(), 3);
    const std::string label = about.Label2().Text();
    QVERIFY2(label.starts_with("v. " + version.join(QLatin1Char('.')).toStdString() + "\r\r"), label.c_str());
}

void StartupTest::textFileType()
{
    const platform::FileType* text = FileTypes1::Text();
    QVERIFY(text != nullptr);
    QCOMPARE(text->Name, std::string("text/plain"));
    QCOMPARE(QString::fromStdString(text->Extensions).split(QLatin1Char(';')), kExtensions);
    QCOMPARE(text->MacType, std::string("TEXT"));
    QCOMPARE(text->MacCreator, std::string("????"));
    QCOMPARE(text->MimeType, std::string());
    QVERIFY(text->Imported);
    QCOMPARE(text->ConformsTo, std::string());
    QCOMPARE(text->UTI, std::string("public.text"));

    QCOMPARE(FileTypes1::AllFileTypes().size(), std::size_t(1));
    QVERIFY(FileTypes1::AllFileTypes().front() == text);

    // Registered as it stands, under the name the choosers ask for.
    const auto registered = platform::FileType::Find("text/plain");
    QVERIFY(registered.has_value());
    QCOMPARE(registered->Extensions, text->Extensions);
    // How the windows, which know no app/, find it.
    const auto plainText = platform::FileType::FindByUTI("public.text");
    QVERIFY(plainText.has_value());
    QCOMPARE(plainText->Name, text->Name);
}

void StartupTest::chooserOffersTextAndAllFiles()
{
    // Users' point files are often .csv or .tsv: the choosers must let them pick those too.
    const QStringList filters = QString::fromStdString(platform::ChooserFilter("text/plain")).split(QStringLiteral(";;"));
    QCOMPARE(filters.size(), 2);
    for (const QString& extension : kExtensions)
        QVERIFY2(filters.front().contains(QLatin1Char('*') + extension), qPrintable(extension));
    QVERIFY2(filters.back().endsWith(QStringLiteral("(*)")), qPrintable(filters.back()));
}

void StartupTest::versionData()
{
    const App& app = App::instance();
    const QStringList version = projectVersion();
    QCOMPARE(version.size(), 3);
    QCOMPARE(app.MajorVersion, version[0].toInt());
    QCOMPARE(app.MinorVersion, version[1].toInt());
    QCOMPARE(app.BugVersion, version[2].toInt());
    QCOMPARE(app.ShortVersion, version.join(QLatin1Char('.')).toStdString());
    QCOMPARE(app.LongVersion, "Gridwell " + app.ShortVersion);
    QCOMPARE(app.StageCode, 3);
    QCOMPARE(app.NonReleaseVersion, 13);
    QVERIFY(platform::Application::Current() == &app);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

/*
 * Builds the About window: a floating window of fixed size with two centred labels above a
 * read-only text area that scrolls, and makes it close on a click, Return or Esc. Layout sets the
 * frame and size, and CreateControls0 adds each control under a name that the accessors Label1,
 * Label2 and TextArea1 use to look it up again. CreateControls adds the controls first and then
 * binds the mouse and key events to handlers that close the window.
 */
#include "app/About.h"

#include "app/Version.h"

#include <string>

About& About::instance() { return platform::ImplicitInstance<About>("About.About"); }

void About::Layout()
{
    SetTitle("About");
    // The size fits the controls with a 20 px margin: they span x 20 to 822 (20 + 802), and the
    // text area ends at y 459 (101 + 358), 20 px above the bottom edge of 479.
    SetSize(842, 479);
    SetMinSize(64, 64);
    SetMaxSize(32000, 32000);
    SetFrame(FrameFloating);
    SetHasCloseButton(true);
    SetHasMinimizeButton(false);
    SetHasMaximizeButton(false);
    SetResizable(false);
    SetVisible(true);
}

void About::CreateControls()
{
    CreateControls0();
    // The lambdas ignore the Window& they are given and capture this, so each event goes to this
    // object's handlers, and their bool is passed back to the platform.
    MouseDown = [this](platform::Window&, int x, int y) { return Event_MouseDown(x, y); };
    KeyDown = [this](platform::Window&, const std::string& key) { return Event_KeyDown(key); };
}

void About::CreateControls0()
{
    auto& name = AddControl<platform::Label>("Label1");
    // Label1 covers y 7 to 36, and Label2 starts right under it at y 36.
    name.SetBounds(20, 7, 802, 29);
    name.SetTabIndex(0);
    name.SetText("Gridwell");
    name.SetTextAlign(platform::Label::AlignCenter);
    name.SetTextSize(18);
    name.SetBold(true);

    auto& versionLabel = AddControl<platform::Label>("Label2");
    // Label2 covers y 36 to 89 (36 + 53), which leaves a 12 px gap above the text area at y 101.
    versionLabel.SetBounds(20, 36, 802, 53);
    versionLabel.SetTabIndex(1);
    // The version is project()'s, as the application object's version data are: one number to bump.
    versionLabel.SetText(std::string("v. ") + version::Short +
                         "\r\rFormulas after J. P. Snyder (USGS); zone map from Natural Earth data.");
    versionLabel.SetTextAlign(platform::Label::AlignCenter);
    versionLabel.SetMultiLine(true);

    auto& help = AddControl<platform::TextArea>("TextArea1");
    help.SetBounds(20, 101, 802, 358);
    help.SetTabIndex(2);
    // HelpText returns a pointer to one static literal, so every build of the window shows the
    // same text.
    help.SetText(HelpText());
    help.SetReadOnly(true);
    help.SetScrollBarVertical(true);
}

// Each accessor looks up its control by the name CreateControls0 gave it, so a control renamed in
// one place must be renamed in the other.
platform::Label& About::Label1() const { return ControlByName<platform::Label>("Label1"); }
platform::Label& About::Label2() const { return ControlByName<platform::Label>("Label2"); }
platform::TextArea& About::TextArea1() const { return ControlByName<platform::TextArea>("TextArea1"); }

bool About::Event_MouseDown(int, int)
{
    // x and y are ignored, so a click anywhere that reaches this handler closes the window; this
    // handler returns false after closing, while Event_KeyDown returns true.
    Close();
    return false;
}

bool About::Event_KeyDown(const std::string& key)
{
    // Only a carriage return or "\x1b" (Esc) closes the window. Any other key, for example "a",
    // returns false and leaves it open.
    if (key != "\r" && key != "\x1b")
        return false;
    Close();
    return true;
}

const char* About::HelpText()
{
    // The literal pieces are joined by the compiler into one string. Paragraphs are separated by
    // "\r\r", the same line break the version label uses.
    return "Gridwell converts a list of longitude-latitude values to UTM coordinates, and UTM coordinates back to "
           "longitude and latitude. It reads the list from a tab-separated text file, or you type one or more "
           "points in by hand. Several datums are supported.\r"
           "\r"
           "A point file starts with a header of one line. For geographic coordinates the header reads "
           "\"Longitude<tab>Latitude\". For UTM coordinates it reads either \"Zone<tab>Eastings<tab>Northings\" "
           "or just \"Eastings<tab>Northings\"; in the latter case Gridwell asks you for the zone of all the "
           "points.\r"
           "\r"
           "As an alternative, File > Import Data Table imports any column-oriented text file: Gridwell reads and "
           "parses all its columns and asks you which columns hold the latitude and longitude, or the UTM values. "
           "The whole table, with new columns for the computed values, is then shown on the \"Parsed File\" "
           "page.\r"
           "\r"
           "Data can be edited once entered, and every edited row is converted again at once. UTM values can be "
           "recalculated so that every point gets its coordinates in one single UTM zone, even points that lie "
           "in separate zones (UTM Zone > Fixed). The \"Zone Map\" page shows a map of the globe with the UTM "
           "zones.\r"
           "\r"
           "The conversions use the published transverse Mercator and polar stereographic series of J. P. "
           "Snyder, Map Projections - A Working Manual, USGS Professional Paper 1395, 1987.\r"
           "\r"
           "The zone map is drawn by Gridwell's own tool from the Natural Earth countries layer that Debian's "
           "qgis-common package ships. Natural Earth data is in the public domain.\r"
           "\r"
           "Gridwell comes with no warranty. Check its results before you rely on them. No datum shift is "
           "applied: choosing a datum only changes the ellipsoid the coordinates are computed on.";
}

/*
 * Measures the longitude span of the shown table's point rows, states the zones of its two ends
 * and proposes the zone of its middle, selected in the text field. Okay reads the entry with Val:
 * within minZone..maxZone its truncated value goes to SharedZone::setFixed and
 * GeoGrid::FixedUTMZone is set; otherwise a message is shown and the flag is cleared, as Cancel
 * does. Both buttons close the dialog, and the caller reads the flag afterwards. The bounds are
 * set in Event_Open, so Okay checks against the latest opening.
 */
#include "zonemodes/FixedUTMZoneDialog.h"

#include "geodesy/GeoGrid.h"
#include "mainwindow/SharedZone.h"
#include "mainwindow/Window1.h"
#include "platform/MsgBox.h"
#include "platform/SmallDialog.h"
#include "points/PointRow.h"
#include "text/Text.h"
#include "zonemodes/ShownPoints.h"

namespace {

// Smallest and largest longitude of a table column; both 0 when no row takes part.
struct Span {
    double min = 0.0;
    double max = 0.0;
    bool seen = false;

    void add(double longitude)
    {
        // The first longitude sets both ends; after that a value can move only one end, since it
        // cannot lie both below min and above max.
        if (!seen) {
            min = max = longitude;
            seen = true;
        } else if (longitude < min) {
            min = longitude;
        } else if (longitude > max) {
            max = longitude;
        }
    }
};

// The longitudes of the shown table from its first point on, checked or not, but the rows that
// hold no point. The zone map's page has none.
Span shownSpan()
{
    const zonemodes::ShownPoints shown = zonemodes::shownPoints(Window1::instance());
    // With no table, or no row holding a point, min and max stay 0, so all three zones are the
    // zone of longitude 0.
    Span span;
    if (!shown.table)
        return span;
    const platform::Listbox& table = *shown.table;
    // Starting at firstRow skips a parsed file's header row; rows count whether checked or not.
    for (std::int64_t row = shown.firstRow; row < table.ListCount(); ++row) {
        const std::string longitude = table.Cell(row, shown.at.longitude);
        // readCoordinate's result is dereferenced only for rows that holdsPoint accepts.
        if (PointRow::holdsPoint(longitude, table.Cell(row, shown.at.latitude), table.Cell(row, shown.at.zone)))
            span.add(*PointRow::readCoordinate(longitude));
    }
    return span;
}

} // namespace

FixedUTMZoneDialog& FixedUTMZoneDialog::instance()
{
    return platform::ImplicitInstance<FixedUTMZoneDialog>("FixedUTMZoneDialog.FixedUTMZoneDialog");
}

void FixedUTMZoneDialog::Layout() { SmallDialog::Layout(*this, "Specify UTM Zone"); }

void FixedUTMZoneDialog::CreateControls()
{
    CreateControls0();
    Open = [this](platform::Window&) { Event_Open(); };
}

void FixedUTMZoneDialog::CreateControls0()
{
    using platform::PushButton;
    SmallDialog::AddQuestion(*this, "The entered data span UTM zone x to y. Enter a value between those two:");
    SmallDialog::AddOkayCancel(
        *this, [this](PushButton& b) { PushButton1_Action(b); }, [this](PushButton& b) { PushButton2_Action(b); });
}

platform::Label& FixedUTMZoneDialog::Label1() const { return ControlByName<platform::Label>("Label1"); }
platform::TextField& FixedUTMZoneDialog::TextField1() const
{
    return ControlByName<platform::TextField>("TextField1");
}
platform::PushButton& FixedUTMZoneDialog::PushButton1() const
{
    return ControlByName<platform::PushButton>("PushButton1");
}
platform::PushButton& FixedUTMZoneDialog::PushButton2() const
{
    return ControlByName<platform::PushButton>("PushButton2");
}

void FixedUTMZoneDialog::Event_Open()
{
    using platform::Str;

    const Span span = shownSpan();
    minZone = GeoGrid::zoneOfLongitude(span.min);
    // The middle of the two ends, not the mean of all points: longitudes -10 and 20 propose the
    // zone of longitude 5.
    midZone = GeoGrid::zoneOfLongitude((span.min + span.max) * 0.5);
    maxZone = GeoGrid::zoneOfLongitude(span.max);

    Label1().SetText("The entered data span UTM zones " + Str(minZone) + " to " + Str(maxZone)
                     + ". Enter a value between those two:");
    TextField1().SetText(Str(midZone));
    TextField1().SetFocus();
    TextField1().SelectAll();
}

void FixedUTMZoneDialog::PushButton1_Action(platform::PushButton&)
{
    // The entry is compared before truncation: with bounds 30..31, "30.5" passes and becomes 30,
    // while "31.9" is refused. Text with no number reads as 0, and NaN fails both comparisons.
    const double entry = platform::Val(TextField1().Text());
    if (static_cast<double>(minZone) <= entry && entry <= static_cast<double>(maxZone)) {
        SharedZone::setFixed(platform::Trunc(entry));
        GeoGrid::FixedUTMZone = true;
    } else {
        platform::MsgBox("The entered UTM zone was not within the range of your data. Nothing was changed.");
        GeoGrid::FixedUTMZone = false;
    }
    Close();
}

void FixedUTMZoneDialog::PushButton2_Action(platform::PushButton&)
{
    // Cancel switches the mode off but leaves the shared zone as it was.
    GeoGrid::FixedUTMZone = false;
    Close();
}

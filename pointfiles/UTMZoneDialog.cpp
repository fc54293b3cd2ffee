#include "pointfiles/UTMZoneDialog.h"

#include "geodesy/GeoGrid.h"
#include "platform/SmallDialog.h"
#include "points/PointRow.h"
#include "text/Text.h"

UTMZoneDialog& UTMZoneDialog::instance()
{
    return platform::ImplicitInstance<UTMZoneDialog>("UTMZoneDialog.UTMZoneDialog");
}

void UTMZoneDialog::Layout() { SmallDialog::Layout(*this, "Specify UTM Zone"); }

void UTMZoneDialog::CreateControls()
{
    CreateControls0();
    Open = [this](platform::Window&) { Event_Open(); };
}

void UTMZoneDialog::CreateControls0()
{
    using namespace platform;

    auto& label = AddControl<Label>("Label1");
    label.SetBounds(20, 14, 281, 49);
    label.SetLocks(true, true, false, false);
    label.SetTabIndex(0);
    label.SetText("What is the UTM zone of the entered data? Use a minus sign (-) for the Southern Hemisphere.");
    label.SetMultiLine(true);
    label.SetTextAlign(0);

    auto& field = AddControl<TextField>("TextField1");
    field.SetBounds(120, 75, 80, 22);
    field.SetLocks(true, true, false, false);
    field.SetTabIndex(1);

    SmallDialog::AddOkayCancel(
        *this, [this](PushButton& b) { PushButton1_Action(b); }, [this](PushButton& b) { PushButton2_Action(b); });
}

platform::Label& UTMZoneDialog::Label1() const { return ControlByName<platform::Label>("Label1"); }
platform::TextField& UTMZoneDialog::TextField1() const { return ControlByName<platform::TextField>("TextField1"); }
platform::PushButton& UTMZoneDialog::PushButton1() const { return ControlByName<platform::PushButton>("PushButton1"); }
platform::PushButton& UTMZoneDialog::PushButton2() const { return ControlByName<platform::PushButton>("PushButton2"); }

void UTMZoneDialog::Event_Open()
{
    TextField1().SetText(platform::Str(GeoGrid::utmZone[GeoGrid::ZoneNumber]));
    TextField1().SetFocus();
    TextField1().SelectAll();
}

void UTMZoneDialog::PushButton1_Action(platform::PushButton&)
{
    // Kept as typed, sign included: File > Open reads the hemisphere from it.
    const std::int64_t zone = PointRow::readZone(TextField1().Text());
    GeoGrid::utmZone[GeoGrid::ZoneNumber] = zone;
    GeoGrid::utmZone[GeoGrid::BandIndex] = PointRow::hemisphereBand(zone);
    Close();
}

void UTMZoneDialog::PushButton2_Action(platform::PushButton&)
{
    GeoGrid::utmZone[GeoGrid::ZoneNumber] = 0;
    Close();
}

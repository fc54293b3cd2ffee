#include "pointfiles/UTMZoneDialog.h"

#include "mainwindow/SharedZone.h"
#include "platform/MsgBox.h"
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
    using platform::PushButton;
    SmallDialog::AddQuestion(
        *this, "What is the UTM zone of the entered data? Use a minus sign (-) for the Southern Hemisphere.");
    SmallDialog::AddOkayCancel(
        *this, [this](PushButton& b) { PushButton1_Action(b); }, [this](PushButton& b) { PushButton2_Action(b); });
}

platform::Label& UTMZoneDialog::Label1() const { return ControlByName<platform::Label>("Label1"); }
platform::TextField& UTMZoneDialog::TextField1() const { return ControlByName<platform::TextField>("TextField1"); }
platform::PushButton& UTMZoneDialog::PushButton1() const { return ControlByName<platform::PushButton>("PushButton1"); }
platform::PushButton& UTMZoneDialog::PushButton2() const { return ControlByName<platform::PushButton>("PushButton2"); }

void UTMZoneDialog::Event_Open()
{
    TextField1().SetText(platform::Str(SharedZone::proposal()));
    TextField1().SetFocus();
    TextField1().SelectAll();
}

void UTMZoneDialog::PushButton1_Action(platform::PushButton&)
{
    // Kept as typed, sign included: File > Open reads the hemisphere from it. An answer that is no
    // zone ("56S") says why and is asked again, selected so that typing replaces it: the user gave a
    // zone, just not one the program reads. An empty field, 0 and Cancel are no zone.
    const std::string text = TextField1().Text();
    if (PointRow::readZoneCell(text).reading != PointRow::ZoneReading::Zone && !platform::TrimmedView(text).empty()) {
        platform::MsgBox(PointRow::whyNotAZone(text));
        TextField1().SetFocus();
        TextField1().SelectAll();
        return;
    }
    SharedZone::answer(PointRow::readZone(text));
    Close();
}

void UTMZoneDialog::PushButton2_Action(platform::PushButton&)
{
    SharedZone::clear();
    Close();
}

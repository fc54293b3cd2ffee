#pragma once
// "Specify UTM Zone": the modal dialog File > Open shows when a UTM point file has no zone column.
// Its whole answer goes into GeoGrid::utmZone (mainwindow/SharedZone.h): Okay puts the typed zone
// (PointRow::readZoneCell: a number truncated toward zero, negative for the southern hemisphere, or
// a number and its band letter; 0, an empty field and out-of-range zones are taken) into element 1
// and 5 (element 1 <= -1) or 15 into element 2; Cancel and the close box put 0 into element 1 and
// leave element 2. A 0 tells the caller that no zone was given. An answer that is no zone ("56S",
// "x") is not taken: a message says why and the dialog asks again.

#include "platform/Controls.h"
#include "platform/Window.h"

class UTMZoneDialog : public platform::Window {
public:
    // The open dialog, or a new one; the caller shows it with ShowModal.
    static UTMZoneDialog& instance();

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    platform::Label& Label1() const;
    platform::TextField& TextField1() const;
    platform::PushButton& PushButton1() const;
    platform::PushButton& PushButton2() const;

    void PushButton1_Action(platform::PushButton& button);
    void PushButton2_Action(platform::PushButton& button);
    // Proposes element 1 of GeoGrid::utmZone, selected, with the keyboard focus.
    void Event_Open();
};

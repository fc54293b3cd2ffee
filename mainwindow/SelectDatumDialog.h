#pragma once
// "Select Datum": the modal dialog File > Open and File > New show to ask for the datum of the
// points about to come. Okay sets GeoGrid::a and GeoGrid::b and puts the main window's datum
// pop-up on the same datum; Cancel changes nothing.

#include "platform/Controls.h"
#include "platform/Window.h"

class SelectDatumDialog : public platform::Window {
public:
    // The open dialog, or a new one; the caller shows it with ShowModal.
    static SelectDatumDialog& instance();

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    platform::Label& Label1() const;
    platform::PushButton& PushButton1() const;
    platform::PushButton& PushButton2() const;
    platform::PopupMenu& PopupMenu1() const;

    void PushButton1_Action(platform::PushButton& button);
    void PushButton2_Action(platform::PushButton& button);
    void Event_Open();
};

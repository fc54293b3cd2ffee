/*
 * Asks for the datum of incoming points with a pop-up of every DatumTable entry, in table order.
 * Event_Open is attached in CreateControls and starts the pop-up on the main window's datum index.
 * Okay applies the chosen index through DatumTable::apply, moves the main window's datum pop-up to
 * the same index and closes. Cancel only closes. Both pop-ups are filled from DatumTable::entries
 * in the same order, so one index names the same datum in each, which is why the index can pass
 * straight between them.
 */
#include "mainwindow/SelectDatumDialog.h"

#include "mainwindow/Window1.h"
#include "platform/SmallDialog.h"
#include "points/DatumTable.h"

SelectDatumDialog& SelectDatumDialog::instance()
{
    return platform::ImplicitInstance<SelectDatumDialog>("SelectDatumDialog.SelectDatumDialog");
}

void SelectDatumDialog::Layout() { SmallDialog::Layout(*this, "Select Datum"); }

void SelectDatumDialog::CreateControls()
{
    CreateControls0();
    Open = [this](platform::Window&) { Event_Open(); };
}

void SelectDatumDialog::CreateControls0()
{
    using namespace platform;

    auto& label = AddControl<Label>("Label1");
    label.SetBounds(20, 14, 281, 49);
    label.SetTabIndex(0);
    label.SetText("Select the datum for the measurements in the input file:");
    label.SetMultiLine(true);

    SmallDialog::AddOkayCancel(
        *this, [this](PushButton& b) { PushButton1_Action(b); }, [this](PushButton& b) { PushButton2_Action(b); });

    auto& datum = AddControl<PopupMenu>("PopupMenu1");
    datum.SetBounds(72, 69, 176, 20);
    datum.SetTabIndex(4);
    for (const auto& entry : DatumTable::entries)
        datum.AddRow(entry.name);
    // Index 0 stands only until Open, when Event_Open copies in the main window's index.
    datum.SetListIndex(0);
}

platform::Label& SelectDatumDialog::Label1() const { return ControlByName<platform::Label>("Label1"); }
platform::PushButton& SelectDatumDialog::PushButton1() const { return ControlByName<platform::PushButton>("PushButton1"); }
platform::PushButton& SelectDatumDialog::PushButton2() const { return ControlByName<platform::PushButton>("PushButton2"); }
platform::PopupMenu& SelectDatumDialog::PopupMenu1() const { return ControlByName<platform::PopupMenu>("PopupMenu1"); }

void SelectDatumDialog::Event_Open() { PopupMenu1().SetListIndex(Window1::instance().PopupMenu1().ListIndex()); }

void SelectDatumDialog::PushButton1_Action(platform::PushButton&)
{
    const int index = PopupMenu1().ListIndex();
    DatumTable::apply(index);
    Window1::instance().PopupMenu1().SetListIndex(index);
    Close();
}

void SelectDatumDialog::PushButton2_Action(platform::PushButton&) { Close(); }

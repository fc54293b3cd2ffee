#pragma once
// "Specify UTM Zone" for UTM Zone > Fixed: tells the user which zones the longitudes of the shown
// table span and proposes the zone of their middle. Its whole answer goes into the GeoGrid state:
// an entry within the span (bounds included, the entry itself compared, not its whole part) puts
// its whole part into element 1 of GeoGrid::utmZone and switches fixed-zone mode on; an entry
// outside it is refused with a message and switches the mode off, as Cancel does; neither touches
// the zone record. The dialog converts no point and changes no table.

#include "platform/Controls.h"
#include "platform/Window.h"

#include <cstdint>
#include <string>

class FixedUTMZoneDialog : public platform::Window {
public:
    // The open dialog, or a new one; the caller shows it with ShowModal.
    static FixedUTMZoneDialog& instance();

    // Zones of the smallest, the middle and the largest longitude of the shown table (all 31 when
    // the table has no points or the zone map is shown); the entry must lie in minZone..maxZone.
    std::int64_t minZone = 0;
    std::int64_t midZone = 0;
    std::int64_t maxZone = 0;

    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    platform::Label& Label1() const;
    platform::TextField& TextField1() const;
    platform::PushButton& PushButton1() const;
    platform::PushButton& PushButton2() const;

    // Okay (also Return): takes the entry or refuses it. Cancel (also Esc): fixed-zone mode off.
    void PushButton1_Action(platform::PushButton& button);
    void PushButton2_Action(platform::PushButton& button);
    // Takes the span of the shown table and proposes its middle zone, selected, with the focus.
    void Event_Open();
};

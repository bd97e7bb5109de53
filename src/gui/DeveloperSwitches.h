#pragma once

namespace hl::gui {

// The process-wide switches of the developer tab. They start off, are set
// only by the tab's check boxes and are never stored.

bool IsShowBoundingBoxes();
void SetShowBoundingBoxes(bool on);
bool IsShowGraphicsDebugToolTip();
void SetShowGraphicsDebugToolTip(bool on);
// Whether the document hands out its simulated cloud site connection.
bool IsTruckMockInterface();
// Stores the switch; switching on says so in an information box.
void SetTruckMockInterface(bool on);
// Read by a cloud site connection when it is made.
bool IsForceProductionVeyra();
void SetForceProductionVeyra(bool on);

} // namespace hl::gui

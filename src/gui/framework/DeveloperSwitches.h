#pragma once

namespace hl::gui {

// The process-wide switches of the developer tab. They start off, are set
// only by the tab's check boxes and are never stored.

bool IsShowBoundingBoxes();
void SetShowBoundingBoxes(bool on);
bool IsShowGraphicsDebugToolTip();
void SetShowGraphicsDebugToolTip(bool on);
// Whether the document hands out its simulated cloud site connection.
bool IsCartivoMockEnabled();
// Stores the switch; switching on says so in an information box. The
// connection the open document hands out afterwards is signed off, so no
// caller goes on with a session of the other connection.
void SetCartivoMockEnabled(bool on);
// The same switch under its older names.
bool IsTruckMockInterface();
void SetTruckMockInterface(bool on);
// Read by a cloud site connection when it is made.
bool IsForceProductionVeyra();
void SetForceProductionVeyra(bool on);

} // namespace hl::gui

#pragma once

namespace VeskStartup {

// Fills the hook tables through which the camera sessions reach the windows
// (the camera task's event log so far). Start-up calls it once, before any
// camera is opened; SetHooks replaces a whole table, so no other place of
// the program calls it.
void installSessionHooks();

} // namespace VeskStartup

#pragma once

#include <functional>

// The one wait of the tests: polls a condition until it holds or the time is
// up. With events (the default) the calling thread's event loop runs
// meanwhile, so that queued notices reach it; without, the loop stays
// untouched and only the condition is polled.
namespace TestWait {

enum Events { WithEvents, WithoutEvents };

// False when the condition did not come true within timeoutMs. A condition
// that costs something (a round trip to the X server, say) is asked only
// every pollMs.
bool until(const std::function<bool()>& condition, int timeoutMs, Events events = WithEvents, int pollMs = 1);
// Runs the event loop for ms milliseconds.
void pumpFor(int ms);

} // namespace TestWait

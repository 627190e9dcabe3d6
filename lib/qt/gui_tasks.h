#pragma once
// Work on the GUI thread: posted functions and repeating timers, each
// reaching the program through one callback registration.

#include <cstdint>
#include <functional>

namespace qt {

// Runs f once on the GUI thread, in a later pass of the event loop, after
// everything posted before it (never inside the caller, even on the GUI
// thread). Any thread. A function posted after the loop has ended never
// runs.
void Schedule(std::function<void()> f);

// Calls f on the GUI thread every `milliseconds` until StopTimer; returns
// the timer's id. A negative period starts nothing and returns 0. GUI
// thread only, like StopTimer.
std::uint64_t StartTimer(int milliseconds, std::function<void()> f);

// Stops the timer and releases its registration; allowed inside the timer's
// own function, which then runs to its end. Only the low 32 bits count; an
// id that is not running changes nothing.
void StopTimer(std::uint64_t id);

}  // namespace qt

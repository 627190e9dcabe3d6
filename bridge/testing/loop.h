#pragma once
// Driving the event loop from a test, outside QtMain or inside it.

#include <functional>

namespace varnel_testing {

// Processes the events waiting now (posted ones and repaints included).
void processPendingEvents();

// Processes events for about `ms` milliseconds.
void runLoopFor(int ms);

// Processes events until `done` holds or `timeoutMs` have passed; returns
// whether it holds.
bool runLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs `f` once on the GUI thread after `ms` milliseconds of a running loop.
void callLater(int ms, std::function<void()> f);

// Deletes now what waits for deferred deletion.
void flushDeferredDeletions();

// Posts the desktop's request to quit to the application object.
void postQuitEvent();

}  // namespace varnel_testing

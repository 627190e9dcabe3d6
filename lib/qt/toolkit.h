#pragma once
// The toolkit's life cycle on the GUI thread: the thread that calls Init
// and later Main. The start-up code calls Init, builds its windows, runs
// Main, disposes its root scope and then calls Dispose.

#include <string>

namespace qt {

// Starts the toolkit with the program's own path, records the calling thread
// as the GUI thread and starts the interrupt watcher (an interrupt signal
// then ends the event loop). A second call does nothing.
void Init();

// Runs the event loop until Exit; returns Exit's code.
int Main();

// Asks the running loop to end with the code once the current event is
// handled. GUI thread only: other threads Schedule it.
void Exit(int code);

// Stops the interrupt watcher and deletes the toolkit's application object.
void Dispose();

// Whether the caller runs on the thread that called Init.
bool OnGuiThread();

// Whether one of the application's windows has the focus.
bool AppIsActive();

// The toolkit library's run-time version; a missing part reads 0.
struct ToolkitVersion {
  int Major = 0;
  int Minor = 0;
  int Patch = 0;
};
ToolkitVersion Version();
int MajorVersion();
// "major.minor.patch", for the About window.
std::string DescribeVersion();

}  // namespace qt

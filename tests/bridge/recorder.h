#pragma once
// The tests' end of the callback protocol: RecordCallback is the C function
// handed to the library; it logs every payload it is called with, notes
// whether it ran on the GUI thread, and runs the action set for that payload.

#include <cstdint>
#include <functional>
#include <vector>

extern "C" void RecordCallback(uint64_t payload);

namespace bridgetest {

class Recorder {
 public:
  // Forgets the log and every action; the calling thread becomes the GUI
  // thread that callbacks must run on.
  static void Reset();
  static void On(uint64_t payload, std::function<void()> action);
  static std::vector<uint64_t> Log();
  static int Count(uint64_t payload);
  // Appends a marker to the log, from inside an action.
  static void Note(uint64_t marker);
  // Whether every callback so far ran on the GUI thread.
  static bool AllOnGuiThread();
};

// Runs QtMain until an action calls QtExit, or for at most `ms` (then the
// result is -1).
int RunMain(int ms = 5000);

}  // namespace bridgetest

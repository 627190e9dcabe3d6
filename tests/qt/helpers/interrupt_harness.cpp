// A program that starts the toolkit, as the interrupt tests need a process
// of their own to signal.
//
//   qt_interrupt_harness quit READY_FD  runs the event loop; exits with
//                                       Main's code
//   qt_interrupt_harness hold READY_FD  holds the GUI thread in a handler
//                                       for good
//
// It writes one byte to READY_FD once the event loop runs (inside the held
// handler for "hold"), and nothing to its standard streams of its own.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "qt/gui_tasks.h"
#include "qt/toolkit.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string mode = argv[1];
  const int ready = std::atoi(argv[2]);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qt::Init();
  qt::Schedule([&] {
    const char byte = 'r';
    if (write(ready, &byte, 1) != 1) std::_Exit(3);
    if (mode == "hold") {
      for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  });
  const int code = qt::Main();
  qt::Dispose();
  return code;
}

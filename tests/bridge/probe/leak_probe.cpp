// Started by the leak report tests on an X display: shows a window, and
// after its first paint ends the loop and quits as the program does. With
// the argument "leak" the paint handler first loses a block of 48 bytes of
// its own, so LeakSanitizer must report it at exit.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bridge/varnel.h"

namespace {

bool leak = false;
void* volatile block = nullptr;
void* window = nullptr;
_QtEventListener* listener = nullptr;

__attribute__((noinline)) void LeakFromPaintHandler() {
  block = std::malloc(48);
  std::memset(block, 1, 48);
  block = nullptr;
}

void Quit(std::uint64_t) {
  QtExit(0);
}

// On the next pass of the loop: the window goes, then the loop ends.
void CloseWindow(std::uint64_t) {
  if (!window) return;
  QtUnlisten(window, listener);
  QtDeleteObjectLater(window);
  window = nullptr;
  QtSchedule(Quit, 0);
}

void Painted(std::uint64_t) {
  if (leak) LeakFromPaintHandler();
  leak = false;
  QtSchedule(CloseWindow, 0);
}

}  // namespace

int main(int argc, char** argv) {
  leak = argc > 1 && std::strcmp(argv[1], "leak") == 0;
  _QtString* path = QtNewStringUTF8(argv[0], -1);
  QtInit(path);
  QtDeleteString(path);
  window = QtCreateWindow(nullptr, nullptr, 200, 100, nullptr);
  listener = QtListen(window, QtEvent_Paint, 0, Painted, 0);
  QtWidgetShow(window);
  const int code = QtMain();
  QtDispose();
  return code;
}

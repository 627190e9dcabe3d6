// Started by the screen tests on an X display: starts the toolkit, shows
// a window, and prints what is left of QT_XCB_GL_INTEGRATION in the
// environment ("unset" when nothing) and whether an OpenGL integration of
// the X platform was loaded ("loaded" or "none").

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bridge/testing/loop.h"
#include "bridge/varnel.h"

namespace {

bool glIntegrationLoaded() {
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/xcbglintegrations/") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

int main(int, char** argv) {
  _QtString* path = QtNewStringUTF8(argv[0], -1);
  QtInit(path);
  QtDeleteString(path);
  void* window = QtCreateWindow(nullptr, nullptr, 100, 50, nullptr);
  QtWidgetShow(window);
  varnel_testing::processPendingEvents();
  const char* left = std::getenv("QT_XCB_GL_INTEGRATION");
  std::printf("%s\n%s\n", left ? left : "unset", glIntegrationLoaded() ? "loaded" : "none");
  std::fflush(stdout);
  // The system's OpenGL libraries keep memory to the end of the process,
  // which the leak checker of a sanitizer build would report.
  std::_Exit(0);
}

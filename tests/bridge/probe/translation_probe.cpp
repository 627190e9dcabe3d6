// Started by the start-up tests from a folder of its own: starts the
// toolkit, prints its text for "Cancel", runs the loop to QtExit(5) and
// prints the code QtMain returned.

#include <cstdio>
#include <cstring>

#include "bridge/testing/loop.h"
#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"

int main(int, char** argv) {
  _QtString* path = QtNewStringUTF8(argv[0], -1);
  QtInit(path);
  QtDeleteString(path);
  std::printf("%s\n", varnel_testing::translate("QPlatformTheme", "Cancel").c_str());
  varnel_testing::callLater(10, [] { QtExit(5); });
  std::printf("exit %d\n", QtMain());
  QtDispose();
  return 0;
}

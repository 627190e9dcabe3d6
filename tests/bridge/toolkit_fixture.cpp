#include "toolkit_fixture.h"

#include <cstdlib>

#include "bridge/testing/platform_log.h"
#include "bridge/varnel.h"
#include "native.h"

namespace bridgetest {

const StartUp& startToolkit() {
  static const StartUp record = [] {
    // As CTest runs them; the offscreen platform alone reports 100 DPI.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    StartUp r;
    varnel_testing::PlatformLog log;
    QtInit(String("test_bridge").get());
    r.platformLog = log.lines();
    r.font = varnel_testing::applicationFont();
    return r;
  }();
  return record;
}

}  // namespace bridgetest

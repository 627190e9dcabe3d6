// A real window on an X display (run under xvfb-run): painted by the
// program's listener, read back from the screen, and activated.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bridge/testing/images.h"
#include "bridge/testing/loop.h"
#include "bridge/varnel.h"
#include "recorder.h"

namespace {

using bridgetest::Recorder;
using varnel_testing::Pixel;
namespace vt = varnel_testing;

constexpr char kSquare[] = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="32">)"
                           R"(<rect width="16" height="32" fill="black"/></svg>)";

void* window = nullptr;
_QtSvgRenderer* square = nullptr;
int paints = 0;

// Red, with the black square at (20, 20) drawn in the pen colour.
void Paint() {
  ++paints;
  _QtPainter* p = QtCreatePainter(QtPaintDeviceFromWidget(window));
  QtPainterFill(p, 0, 0, 200, 100, 255, 0, 0, 255);
  QtPainterSetStrokeColor(p, 0, 128, 255, 255);
  QtPainterDrawSvg(p, 20, 20, 16, 32, square);
  QtDeletePainter(p);
}

TEST(ScreenTest, PaintedWindowOnTheScreen) {
  _QtString* path = QtNewStringUTF8("test_bridge_screen", -1);
  QtInit(path);
  QtDeleteString(path);
  Recorder::Reset();
  square = QtCreateSvgRenderer(kSquare, sizeof kSquare - 1);
  window = QtCreateWindow(nullptr, nullptr, 200, 100, nullptr);
  QtWidgetMove(window, 100, 100);
  Recorder::On(1, Paint);
  _QtEventListener* painter = QtListen(window, QtEvent_Paint, 1, RecordCallback, 1);
  QtWidgetShow(window);

  // Painted, and on the screen.
  const auto onScreen = [](const vt::Image& screen) {
    return screen.width > 300 && screen.at(150, 150) == Pixel{255, 0, 0, 255};
  };
  vt::Image screen;
  ASSERT_TRUE(vt::runLoopUntil([&] {
    if (paints == 0) return false;
    screen = vt::grabScreen();
    return onScreen(screen);
  }));
  EXPECT_EQ(screen.at(110, 110), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(screen.at(128, 136), (Pixel{0, 128, 255, 255}));
  EXPECT_EQ(screen.at(150, 150), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(screen.at(99, 99).red, 0);  // outside the window
  EXPECT_TRUE(screen.save(SCREENSHOT_DIR "/window.png"));

  QtWidgetActivateWindow(window);
  EXPECT_TRUE(vt::runLoopUntil([] { return QtWidgetIsActiveWindow(window) == 1; }));

  QtUnlisten(window, painter);
  QtDeleteObjectLater(window);
  vt::flushDeferredDeletions();
  QtDeleteSvgRenderer(square);
}

// The library paints nothing with OpenGL: it chooses no OpenGL integration
// of the X platform, unless the user's environment names one, and leaves
// the environment as the user had it for the programs it starts.
TEST(ScreenTest, OpenGlIntegrationOnlyWhenTheUserNamesOne) {
  struct Case {
    const char* environment;
    const char* left;
    const char* integration;
  };
  for (const Case& c : {Case{"env -u QT_XCB_GL_INTEGRATION", "unset", "none"},
                        Case{"env QT_XCB_GL_INTEGRATION=xcb_glx", "xcb_glx", "loaded"},
                        Case{"env QT_XCB_GL_INTEGRATION=none", "none", "none"}}) {
    const std::string command = std::string(c.environment) + " " + GL_PROBE;
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char left[64] = {}, integration[64] = {};
    const int read = std::fscanf(out, "%63s %63s", left, integration);
    EXPECT_EQ(pclose(out), 0) << c.environment;
    ASSERT_EQ(read, 2) << c.environment;
    EXPECT_STREQ(left, c.left) << c.environment;
    EXPECT_STREQ(integration, c.integration) << c.environment;
  }
}

}  // namespace

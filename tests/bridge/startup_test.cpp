// Start-up, the event loop and the application-wide services.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "bridge/testing/loop.h"
#include "bridge/testing/objects.h"
#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"
#include "native.h"
#include "toolkit_fixture.h"

namespace {

using bridgetest::String;
using bridgetest::TakeText;
namespace vt = varnel_testing;

// Drives start-up, the event loop and the application-wide services through the bridge's C calls,
// with the testing helpers as a second view of the same toolkit state. The base class starts the
// toolkit before the first test of the suite, so the tests share one application object and enter
// its loop again and again through RunMain. What a test sets on the application outlives that
// test, which is why a style sheet is emptied again before the test ends.
class StartupTest : public bridgetest::ToolkitTest {
 protected:
  // Runs QtMain with a watchdog that ends it with -1 after `ms`.
  // The watchdog outlives the call when the loop ends first, and may fire
  // in a later test's loop: it shares the flag rather than pointing into
  // this frame.
  static int RunMain(int ms = 5000) {
    const auto done = std::make_shared<bool>(false);
    // A loop that nothing else ends returns -1, a code no test here expects, so a hang becomes a
    // failed comparison.
    vt::callLater(ms, [done] {
      if (!*done) QtExit(-1);
    });
    const int code = QtMain();
    *done = true;
    return code;
  }
};

TEST_F(StartupTest, SecondInitKeepsOneApplicationAndOneTranslator) {
  void* app = QtApplication();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app, vt::applicationObject());
  // The repeated call must find the existing application; installing the translations a second
  // time would show as a count of 2.
  QtInit(String("again").get());
  EXPECT_EQ(QtApplication(), app);
  EXPECT_EQ(vt::translatorCount(), 1);
}

TEST_F(StartupTest, MainReturnsTheExitCode) {
  vt::callLater(10, [] { QtExit(3); });
  EXPECT_EQ(RunMain(), 3);
}

TEST_F(StartupTest, LoopOutlivesTheLastWindow) {
  void* window = vt::makeWidget("QWidget");
  vt::showWidget(window);
  bool ranAfterClose = false;
  // Qt by default quits when its last window closes. The window goes at 10 ms and the check runs
  // at 100 ms, so such a quit would end the loop before the flag is set and before code 7 is
  // given.
  vt::callLater(10, [window] { vt::deleteObject(window); });
  vt::callLater(100, [&ranAfterClose] {
    ranAfterClose = true;
    QtExit(7);
  });
  EXPECT_EQ(RunMain(), 7);
  EXPECT_TRUE(ranAfterClose);
}

TEST_F(StartupTest, QuitEventOnlyRequests) {
  vt::SignalCounter requests(QtApplication(), "quitRequested()");
  // The quit event at 10 ms must turn into one signal and nothing more; that the loop is still
  // alive at 100 ms shows the event ended nothing by itself.
  vt::callLater(10, [] { vt::postQuitEvent(); });
  bool stillRunning = false;
  vt::callLater(100, [&stillRunning] {
    stillRunning = true;
    QtExit(0);
  });
  EXPECT_EQ(RunMain(), 0);
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(requests.count(), 1);
}

TEST_F(StartupTest, StyleIsFusionWithTwoHintsOfItsOwn) {
  EXPECT_EQ(vt::baseStyleName(), "fusion");
  EXPECT_EQ(vt::styleHint(18), 0);  // Alt alone leaves the menu bar alone
  EXPECT_EQ(vt::styleHint(68), 1);  // dialog buttons in the accept-last layout
  QtSetGlobalStyleSheet(String("QLabel { color: red; }").get());
  EXPECT_EQ(vt::styleSheet(), "QLabel { color: red; }");
  // The sheet belongs to the application, so it is emptied for the tests that follow.
  QtSetGlobalStyleSheet(String("").get());
}

TEST_F(StartupTest, ToolkitTextsAreJapanese) {
  // Qt looks up the texts of its standard dialog buttons in the QPlatformTheme context.
  EXPECT_EQ(vt::translate("QPlatformTheme", "Cancel"), "キャンセル");
  EXPECT_EQ(vt::translate("QPlatformTheme", "&Yes"), "はい(&Y)");
}

TEST_F(StartupTest, FontSizeFollowsTheScreen) {
  // The log lines were kept while QtInit ran, so they can be compared here whichever test came
  // first.
  EXPECT_EQ(bridgetest::startToolkit().platformLog, std::vector<std::string>{"screen dpi 96"});
  // At 96 DPI, 16 pixels are 16 × 72 / 96 = 12 points.
  EXPECT_DOUBLE_EQ(QtAdjustFontSize(16), 12.0);
  EXPECT_DOUBLE_EQ(QtAdjustFontSize(0), 0.0);
}

TEST_F(StartupTest, VersionIsTheRunningToolkits) {
  // Starting from -1 shows that each output is written: an untouched patch number would fail the
  // last check.
  int major = -1, minor = -1, patch = -1;
  QtGetVersion(&major, &minor, &patch);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 15);
  EXPECT_GE(patch, 0);
}

TEST_F(StartupTest, ApplicationServices) {
  int w = -1, h = -1;
  QtGetScreenSize(&w, &h);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);

  int modifiers = -1;
  QtGetCurrentKeyboardModifiers(&modifiers);
  EXPECT_EQ(modifiers, 0);

  // The text mixes characters of one, two and three UTF-8 bytes.
  QtClipboardWriteText(String("x² + あ").get());
  EXPECT_EQ(TakeText(QtClipboardReadText()), "x² + あ");

  EXPECT_EQ(TakeText(QtDescribeKeySequence(String("ctrl+shift+s").get())), "Ctrl+Shift+S");
  EXPECT_EQ(TakeText(QtDescribeKeySequence(String("no such key").get())), "");
  EXPECT_EQ(QtNativeTextLayoutWorkaroundType(), 1);
  EXPECT_EQ(QtAccessibilityIsActive(), 0);
  // Nothing to compare: the call only has to return while accessibility is inactive.
  QtAnnounce(QtApplication(), String("text").get(), 1);
}

TEST_F(StartupTest, NullInputsDoNothing) {
  QtGetVersion(nullptr, nullptr, nullptr);
  QtGetScreenSize(nullptr, nullptr);
  QtGetCurrentKeyboardModifiers(nullptr);
  QtGetDefaultFont(nullptr, nullptr, nullptr, nullptr);
  int size = 0;
  // Outputs are optional one by one. The expected size is the one noted at start-up, so the
  // application font must still be unchanged when this runs.
  QtGetDefaultFont(nullptr, &size, nullptr, nullptr);
  EXPECT_EQ(size, bridgetest::startToolkit().font.pointSize);

  const vt::FontInfo before = vt::applicationFont();
  // Without a family the whole call is ignored, the valid size of 30 included.
  QtSetGlobalFont(nullptr, 30, 1, 900);
  EXPECT_EQ(vt::applicationFont().pointSize, before.pointSize);
  EXPECT_EQ(vt::applicationFont().family, before.family);

  QtSetGlobalStyleSheet(String("QLabel {}").get());
  // Null and empty differ: null keeps the current sheet, while an empty text replaces it.
  QtSetGlobalStyleSheet(nullptr);
  EXPECT_EQ(vt::styleSheet(), "QLabel {}");
  QtSetGlobalStyleSheet(String("").get());

  QtClipboardWriteText(String("kept").get());
  QtClipboardWriteText(nullptr);
  EXPECT_EQ(TakeText(QtClipboardReadText()), "kept");

  EXPECT_EQ(QtOpenUrl(nullptr), 0);
  EXPECT_EQ(TakeText(QtDescribeKeySequence(nullptr)), "");
  QtAnnounce(nullptr, nullptr, 0);
}

// A copy of a program in its own folder, whose qt.conf sends the toolkit to
// a translations folder without files, starts with English texts.
TEST_F(StartupTest, MissingTranslationLeavesEnglish) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that share the temporary folder apart.
  const fs::path dir = fs::path(testing::TempDir()) /
                      ("bridge_translation_probe_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "empty");
  fs::copy_file(BRIDGE_PROBE, dir / "probe");
  {
    // Qt reads qt.conf from the folder of the executable, hence the copied probe. Prefix and
    // Plugins repeat the running toolkit's paths so that the copy still finds its plugins. The
    // inner scope closes the stream, so the file is complete before the probe starts.
    std::ofstream conf(dir / "qt.conf");
    conf << "[Paths]\nPrefix=" << vt::libraryPath("Prefix")
         << "\nPlugins=" << vt::libraryPath("Plugins")
         << "\nTranslations=" << (dir / "empty").string() << "\n";
  }
  const fs::path out = dir / "out.txt";
  const std::string command = (dir / "probe").string() + " > " + out.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(out);
  std::string cancel, code;
  std::getline(in, cancel);
  std::getline(in, code);
  EXPECT_EQ(cancel, "Cancel");
  EXPECT_EQ(code, "exit 5");
  fs::remove_all(dir);
}

}  // namespace

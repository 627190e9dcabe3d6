// The toolkit is started once per test process, before the first test, and
// disposed after the last, as the program does; the window, font and painting
// tests need it.

#include <gtest/gtest.h>

#include <cstdlib>

#include "qt/toolkit.h"

namespace {

class ToolkitEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_FONT_DPI", "96", 0);
    qt::Init();
  }
  void TearDown() override { qt::Dispose(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

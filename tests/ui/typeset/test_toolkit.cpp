#include "ui/typeset/test_toolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "qt/toolkit.h"

namespace uitest {

namespace {

bool started = false;

class ToolkitEnvironment : public testing::Environment {
 public:
  void TearDown() override {
    if (started) qt::Dispose();
  }
};

[[maybe_unused]] testing::Environment* const environment =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

void StartToolkit() {
  if (started) return;
  // As CTest runs them, also when started by hand.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QT_FONT_DPI", "96", 0);
  qt::Init();
  started = true;
}

}  // namespace uitest

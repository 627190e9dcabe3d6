#pragma once
// Starts the toolkit once per test binary, at 96 DPI unless the environment
// says otherwise, and remembers what start-up logged and the application
// font it found.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/testing/toolkit.h"

namespace bridgetest {

struct StartUp {
  std::vector<std::string> platformLog;  // what QtInit logged
  varnel_testing::FontInfo font;         // the application font right after QtInit
};

// Starts the toolkit on the first call; later calls only return the record.
const StartUp& startToolkit();

class ToolkitTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { startToolkit(); }
};

}  // namespace bridgetest

// Run by CTest with QT_FONT_DPI=144: the DPI factor is read once, at
// start-up, so this needs a process of its own.

#include <gtest/gtest.h>

#include "bridge/testing/platform_log.h"
#include "bridge/varnel.h"

TEST(DpiTest, FontSizeAt144Dpi) {
  varnel_testing::PlatformLog log;
  QtInit(nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"screen dpi 144"});
  EXPECT_DOUBLE_EQ(QtAdjustFontSize(16), 8.0);
  QtDispose();
}

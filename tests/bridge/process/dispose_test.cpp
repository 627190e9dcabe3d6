// Shutdown, which ends the toolkit for the rest of the process.

#include <gtest/gtest.h>

#include "bridge/testing/platform_log.h"
#include "bridge/testing/toolkit.h"
#include "bridge/varnel.h"

TEST(DisposeTest, DisposeEndsTheToolkitForGood) {
  varnel_testing::PlatformLog log;
  QtDispose();  // before start-up: nothing
  EXPECT_TRUE(log.lines().empty());

  _QtString* path = QtNewStringUTF8("dispose_test", -1);
  QtInit(path);
  ASSERT_NE(QtApplication(), nullptr);
  log.clear();
  QtDispose();
  EXPECT_EQ(QtApplication(), nullptr);
  EXPECT_EQ(varnel_testing::applicationObject(), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"clipboard flush"});

  QtInit(path);  // does nothing now
  EXPECT_EQ(QtApplication(), nullptr);
  EXPECT_EQ(varnel_testing::applicationObject(), nullptr);
  QtDeleteString(path);
}

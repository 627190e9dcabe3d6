#pragma once
// Runs the toolkit's event loop inside a test, with a watchdog: a loop that
// nothing ends fails the test after the limit instead of hanging it.

#include <gtest/gtest.h>

#include <cstdint>

#include "qt/gui_tasks.h"
#include "qt/toolkit.h"

namespace qttest {

// The code returned by a loop the watchdog ended.
inline constexpr int kWatchdogCode = -77;

inline int RunMain(int limitMs = 10000) {
  const std::uint64_t watchdog = qt::StartTimer(limitMs, [] { qt::Exit(kWatchdogCode); });
  const int code = qt::Main();
  qt::StopTimer(watchdog);
  EXPECT_NE(code, kWatchdogCode) << "the event loop did not end by itself";
  return code;
}

}  // namespace qttest

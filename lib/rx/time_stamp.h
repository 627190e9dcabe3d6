#pragma once
// Time stamps: wall-clock time together with a monotonic reading. Stamps are
// compared only by their difference, taken on the monotonic reading, so that
// changes of the system clock do not disturb measured gaps.

#include <chrono>
#include <cstdint>
#include <functional>

namespace rx {

struct TimeStamp {
  std::chrono::system_clock::time_point Wall;
  std::chrono::steady_clock::time_point Monotonic;

  // Nanoseconds from earlier to this stamp.
  std::int64_t NanosSince(const TimeStamp& earlier) const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Monotonic - earlier.Monotonic)
        .count();
  }
};

using Clock = std::function<TimeStamp()>;

// The system's current time.
inline TimeStamp SystemTime() {
  return {std::chrono::system_clock::now(), std::chrono::steady_clock::now()};
}

}  // namespace rx

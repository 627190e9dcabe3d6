/*
 * Walks a fixed cycle of hue and saturation pairs at one lightness, from a random start.
 */
#include "util/color_seq.h"

#include <mutex>
#include <random>

namespace util {

namespace {

constexpr std::uint16_t kHues[6] = {50, 2450, 1050, 2700, 450, 3300};
constexpr std::uint16_t kSaturations[5] = {550, 700, 250, 850, 400};
constexpr int kLength = 30;

// The lock is needed because all callers share one generator.
int randomStart() {
  static std::mutex mu;
  static std::mt19937 source{std::random_device{}()};
  std::lock_guard lock(mu);
  return std::uniform_int_distribution<int>(0, kLength - 1)(source);
}

}  // namespace

Color ColorSeq::Next() {
  // Stays in range even when a caller stored a stray index.
  const int i = ((next % kLength) + kLength) % kLength;
  next = (i + 1) % kLength;
  // 6 and 5 share no factor, so 30 indices give 30 different pairs: 7 takes hue 2450 and
  // saturation 250.
  return Hsluv(kHues[i % 6], kSaturations[i % 5], l, 255);
}

ColorSeq Colors(std::uint16_t l) {
  return ColorSeq{randomStart(), l};
}

}  // namespace util
